// The shared HTTP fetch: every web request of the program goes through here. It
// applies the stored proxy settings afresh on each call, follows redirects up to a
// depth of 10, answers a proxy's demand for credentials by telling the user and
// opening the connection settings, and reports every failure in place of the
// result. It blocks its caller until the reply is complete, the connection failed
// or the time-out passed; the time-out bounds the whole fetch, every redirect
// included, so it is the longest the window ever waits for one fetch.
#include "core/modUsefulFunctions.h"

#include "core/modPalisade.h"
#include "localization/modLanguages.h"
#include "platform/HttpGet.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "platform/Window.h"
#include "settings_windows/frmProxy.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QUrl>
#include <optional>

namespace modUsefulFunctions {

namespace {

// The log is shown on screen and copied into requests for help; the encoded
// credentials are the password in clear, so they never appear there.
const QString kCredentialsMask = QStringLiteral("********");

const QByteArray kConnectionError = QByteArrayLiteral("Connection Error");

// True while a fetch waits on the user at the proxy's box. That box runs an event
// loop of its own, in which the program's timers go on: a fetch they start then
// fails at once instead of running behind the box and stacking boxes on it.
bool g_askingUser = false;

// Reads the proxy settings, logs them, and runs one GET. The log area may go away
// while a message box is open, hence the guarded pointer.
platform::HttpGetResult requestLogged(const QString& address, QPlainTextEdit* log, const QDeadlineTimer& deadline)
{
    bool useProxy = false;
    QString server;
    qint32 port = 0;
    bool authenticate = false;
    QString user;
    QString password;
    getProxySettings(useProxy, server, port, authenticate, user, password);

    platform::HttpGetRequest request;
    request.address = address;
    request.deadline = deadline;
    if (!useProxy) {
        outputToTextarea(QStringLiteral("Proxy: None"), log);
    } else {
        request.proxyHost = server;
        outputToTextarea(QStringLiteral("Proxy Server: ") + server, log);
        request.proxyPort = port;
        outputToTextarea(QStringLiteral("Proxy Port: ") + QString::number(port), log);
        if (authenticate) {
            request.proxyAuth = true;
            request.proxyUser = user;
            request.proxyPassword = password;
            outputToTextarea(QStringLiteral("Proxy Authorization: Basic ") + kCredentialsMask, log);
        }
    }
    if (g_askingUser)
        return {};
    // The user sees what was written so far while the program waits.
    platform::repaintWindows();
    return platform::httpGet(request);
}

// Where a 301 or 302 points: a relative Location taken from the address just
// requested; a missing or empty one stays empty (and then fails as an address).
QString redirectTarget(const QString& requested, const platform::HttpGetResult& reply)
{
    const QString location = QString::fromUtf8(reply.location).trimmed();
    if (location.isEmpty())
        return {};
    return QUrl(requested, QUrl::TolerantMode)
        .resolved(QUrl(location, QUrl::TolerantMode))
        .toString(QUrl::FullyEncoded);
}

// Compared as addresses: scheme and host ignore letter case, the path does not, so
// a server that moves "/Page" to "/page" is followed rather than called a loop.
bool sameAddress(const QString& a, const QString& b)
{
    return QUrl(a, QUrl::TolerantMode) == QUrl(b, QUrl::TolerantMode);
}

// The proxy wants credentials: tell the user, then open the connection settings.
QString proxyWantsCredentials()
{
    g_askingUser = true;
    platform::MsgBox(modLanguages::getCaption(QStringLiteral("MSG_CONNECTION03")));
    g_askingUser = false;
    const QString result = modLanguages::getCaption(QStringLiteral("MSG_CONNECTION04"));
    platform::showWindow(frmProxy::get());
    return result;
}

void logResult(const QString& result, QPlainTextEdit* log)
{
    outputToTextarea(QString(), log);
    outputToTextarea(QString(), log);
    outputToTextarea(result, log);
}

// The time-out given to a fetch bounds all of it, every redirect included: the
// window waits at most that long for one fetch. Below 1 second: no limit.
QDeadlineTimer deadlineFor(qint32 timeoutSeconds)
{
    if (timeoutSeconds < 1)
        return QDeadlineTimer(QDeadlineTimer::Forever);
    return QDeadlineTimer(qint64(timeoutSeconds) * 1000, Qt::PreciseTimer);
}

// What one reply comes to: a redirect to follow, or the text it gives in place of
// a body (the body itself or an error text) with the status behind it (0 when the
// connection failed or the redirects gave out).
struct Outcome {
    std::optional<QString> follow;
    QByteArray text;
    qint32 status = 0;
};

Outcome outcomeOf(const QString& requested, const platform::HttpGetResult& reply, qint32 depth)
{
    Outcome o;
    if (!reply.complete) {
        o.text = kConnectionError;
    } else if (reply.status == 301 || reply.status == 302) {
        const QString next = redirectTarget(requested, reply);
        if (sameAddress(next, requested))
            o.text = modLanguages::getCaption(QStringLiteral("MSG_CONNECTION02")).toUtf8();
        else if (depth < 10)
            o.follow = next;
        else
            o.text = modLanguages::getCaption(QStringLiteral("MSG_CONNECTION01")).toUtf8();
    } else if (reply.status == 407) {
        o.status = reply.status;
        o.text = proxyWantsCredentials().toUtf8();
    } else {
        o.status = reply.status;
        o.text = reply.body;
    }
    return o;
}

QByteArray fetchBytes(const QString& address, QPlainTextEdit* logArea, qint32 depth, const QDeadlineTimer& deadline,
                      qint32* status)
{
    const QPointer<QPlainTextEdit> log(logArea);
    const QString requested = platform::textReplace(address, QStringLiteral(" "), QStringLiteral("%20"));
    const Outcome o = outcomeOf(requested, requestLogged(requested, log, deadline), depth);

    qint32 resultStatus = o.status;
    const QByteArray result = o.follow ? fetchBytes(*o.follow, log, depth + 1, deadline, &resultStatus) : o.text;
    if (status)
        *status = resultStatus;
    logResult(QString::fromUtf8(result), log);
    return result;
}

QPixmap fetchPicture(const QString& address, QPlainTextEdit* logArea, qint32 depth, const QDeadlineTimer& deadline)
{
    const QPointer<QPlainTextEdit> log(logArea);
    const platform::HttpGetResult reply = requestLogged(address, log, deadline);
    const Outcome o = outcomeOf(address, reply, depth);

    QPixmap picture;
    if (o.follow) {
        picture = fetchPicture(*o.follow, log, depth + 1, deadline);
    } else if (reply.complete) {
        // Whatever the status, the body may be a picture; a half-arrived one is not.
        const QImage image = QImage::fromData(reply.body);
        if (!image.isNull())
            picture = QPixmap::fromImage(image);
    }
    logResult(QString::fromUtf8(o.text), log);
    return picture;
}

} // namespace

QByteArray getURLSourceBytes(const QString& address, QPlainTextEdit* logArea, qint32 depth, qint32 timeoutSeconds,
                             qint32* status)
{
    return fetchBytes(address, logArea, depth, deadlineFor(timeoutSeconds), status);
}

QString getURLSource(const QString& address, QPlainTextEdit* logArea, qint32 depth, qint32 timeoutSeconds)
{
    return QString::fromUtf8(getURLSourceBytes(address, logArea, depth, timeoutSeconds));
}

QPixmap getPictureSource(const QString& address, QPlainTextEdit* logArea, qint32 depth, qint32 timeoutSeconds)
{
    return fetchPicture(address, logArea, depth, deadlineFor(timeoutSeconds));
}

void getProxySettings(bool& useProxy, QString& server, qint32& port, bool& authenticate, QString& user,
                      QString& password)
{
    // One read serves both readings of the flag: strict outside the manual mode,
    // lenient within it.
    const QString auth = modPalisade::getPrefsData(QStringLiteral("bProxyAuth"), QStringLiteral("False"));
    authenticate = platform::textEquals(auth, QStringLiteral("True"));
    user = modPalisade::getPrefsData(QStringLiteral("sProxyUser"), QString());
    password = modPalisade::getPrefsData(QStringLiteral("sProxyPass"), QString());
    const QString mode = modPalisade::getPrefsData(QStringLiteral("iProxy"), QStringLiteral("1"));
    if (mode == QLatin1String("0") || mode == QLatin1String("1")) {
        // "1" is the automatic setting; nothing is detected, it goes direct.
        useProxy = false;
    } else if (mode == QLatin1String("3")) {
        useProxy = true;
        server = modPalisade::getPrefsData(QStringLiteral("sProxyServer"), QString());
        port = cInt(modPalisade::getPrefsData(QStringLiteral("iProxyPort"), QStringLiteral("80")));
        authenticate = cBool(auth);
    }
    // Any other mode leaves the caller's values as they were.
}

void outputToTextarea(const QString& text, QPlainTextEdit* area)
{
    if (!area)
        return;
    QTextCursor end(area->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text + QLatin1Char('\n'));
}

} // namespace modUsefulFunctions
