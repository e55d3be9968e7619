#pragma once
// Opening a web address in the user's default browser. Only http and https
// addresses with a host are handed over; anything else (file:, javascript:, a
// bare word) is refused, so no text from a file or the network can make the
// program open a local file or run something through the browser.
#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// True when the address is an http or https address with a host.
bool isWebAddress(const QString& address);

// Hands the address to the default browser; false when it is refused or the
// desktop could not open it. Nothing else is learnt of the outcome.
bool ShowURL(const QString& address);

// How an accepted address reaches the browser. Tests install their own to see what
// would be opened; an empty opener restores the desktop's. Returns the previous one.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener setUrlOpener(UrlOpener opener);

} // namespace platform
