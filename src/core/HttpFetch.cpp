// The shared HTTP fetch. Placeholder until the fetch with proxy and redirects is in:
// every fetch fails the way an unreachable server does.
#include "core/modUsefulFunctions.h"

#include <QPixmap>
#include <QPlainTextEdit>

namespace modUsefulFunctions {

QString getURLSource(const QString& /*address*/, QPlainTextEdit* /*logArea*/, qint32 /*depth*/,
                     qint32 /*timeoutSeconds*/)
{
    return QStringLiteral("Connection Error");
}

QPixmap getPictureSource(const QString& /*address*/, QPlainTextEdit* /*logArea*/, qint32 /*depth*/,
                         qint32 /*timeoutSeconds*/)
{
    return {};
}

void getProxySettings(bool& /*useProxy*/, QString& /*server*/, qint32& /*port*/, bool& /*authenticate*/,
                      QString& /*user*/, QString& /*password*/)
{
}

void outputToTextarea(const QString& text, QPlainTextEdit* area)
{
    if (area)
        area->appendPlainText(text);
}

} // namespace modUsefulFunctions
