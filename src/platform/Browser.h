#pragma once
// Opening a web address in the user's browser.
#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// Asks the desktop to open the address in the default browser. Only http and
// https addresses are opened; returns whether the address was handed over.
bool ShowURL(const QString& address);

// How an address reaches the browser. Tests install their own to see what would
// open; an empty opener restores the desktop's. Returns the previous one.
using BrowserOpener = std::function<bool(const QUrl&)>;
BrowserOpener setBrowserOpener(BrowserOpener opener);

} // namespace platform
