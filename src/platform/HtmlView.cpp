#include "platform/HtmlView.h"

#include <QStringDecoder>
#include <QTextDocument>
#include <QUrl>

namespace platform {

namespace {
// The document asks for every picture and style sheet here; none is given. A
// non-null empty answer also keeps the document from reading local files itself.
class NoResourceDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return QVariant(QByteArray()); }
};
} // namespace

HtmlView::HtmlView(QWidget* parent) : QTextBrowser(parent)
{
    setDocument(new NoResourceDocument(this));
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
}

void HtmlView::setPage(const QByteArray& html)
{
    QStringDecoder decoder = QStringDecoder::decoderForHtml(html);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(html);
    setHtml(text);
}

QVariant HtmlView::loadResource(int /*type*/, const QUrl& /*name*/)
{
    return QVariant(QByteArray());
}

} // namespace platform
