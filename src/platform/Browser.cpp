/*
 * Checks an address strictly, then hands it to the installed opener, or to the desktop when no
 * opener is installed.
 */
#include "platform/Browser.h"

#include <QDesktopServices>

namespace platform {

namespace {
BrowserOpener g_opener;
}

bool ShowURL(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Rejects unparsable text, addresses without a host such as mailto:, and every other scheme;
    // the scheme matches whatever its case.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return g_opener ? g_opener(url) : QDesktopServices::openUrl(url);
}

BrowserOpener setBrowserOpener(BrowserOpener opener)
{
    BrowserOpener previous = std::move(g_opener);
    g_opener = std::move(opener);
    return previous;
}

} // namespace platform
