#include "platform/Browser.h"

#include <QDesktopServices>

namespace platform {

namespace {
UrlOpener g_opener;

QUrl webUrl(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    return url;
}
} // namespace

bool isWebAddress(const QString& address)
{
    return !webUrl(address).isEmpty();
}

bool ShowURL(const QString& address)
{
    const QUrl url = webUrl(address);
    if (url.isEmpty())
        return false;
    return g_opener ? g_opener(url) : QDesktopServices::openUrl(url);
}

UrlOpener setUrlOpener(UrlOpener opener)
{
    UrlOpener previous = std::move(g_opener);
    g_opener = std::move(opener);
    return previous;
}

} // namespace platform
