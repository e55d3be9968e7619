#pragma once
// One blocking HTTP GET. The request runs on a short-lived worker thread with its
// own socket and event loop, while the calling (GUI) thread waits for it without
// running an event loop of its own: no timer, socket or window handler of the
// program runs until the reply is complete, the connection failed or the time-out
// passed, so two fetches never overlap and nothing re-enters. When it returns, its
// connection is closed and its thread is gone, whatever the server still sends.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QtGlobal>

namespace platform {

struct HttpGetRequest {
    QString address;           // absolute http or https address; anything else fails
    QString proxyHost;         // empty: a direct connection, whatever the system's proxy
    qint32 proxyPort = 0;      // 0: port 80; outside 0..65535 the connection fails
    bool proxyAuth = false;    // send Basic credentials to the proxy (never elsewhere)
    QString proxyUser;
    QString proxyPassword;
    // When the request gives up, whatever it is doing (resolving, connecting,
    // waiting for the reply or reading it). A fetch that follows redirects hands the
    // same deadline to every hop. Forever: no limit.
    QDeadlineTimer deadline{QDeadlineTimer::Forever};
};

struct HttpGetResult {
    bool complete = false;     // false: connection failed, time-out, malformed or oversized reply
    int status = 0;            // the reply's status when complete
    QByteArray location;       // the "Location" header as received; empty when missing
    QByteArray body;           // the body as received, undecoded
};

// A reply body larger than this counts as a failed connection instead of filling
// memory; so does a head beyond 64 KiB or 256 lines (interim replies included).
inline constexpr qint64 kHttpGetMaxBody = 64 * 1024 * 1024;

HttpGetResult httpGet(const HttpGetRequest& request);

// "Basic " + base64 of user ":" password, on one line.
QByteArray basicCredentials(const QString& user, const QString& password);

// Paints every visible window now, so what a caller just wrote (a status line, a
// log) shows while the GUI thread waits.
void repaintWindows();

} // namespace platform
