#pragma once
// The HTML view: shows a page the program made or fetched. It is read-only, loads no
// resource from disk or network (pictures, style sheets) and follows no link by
// itself, so a fetched page can neither read local files nor call out.
#include <QByteArray>
#include <QString>
#include <QTextBrowser>

namespace platform {

class HtmlView : public QTextBrowser {
    Q_OBJECT
public:
    explicit HtmlView(QWidget* parent = nullptr);

    // Shows the page held in the bytes, decoded by the charset the page declares
    // (UTF-8 when it declares none or one this build cannot read).
    void setPage(const QByteArray& html);

    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace platform
