#include "platform/HttpGet.h"

#include <QApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <limits>

namespace platform {

namespace {

bool isTransportFailure(QNetworkReply::NetworkError error)
{
    // Below 100: the connection itself (refused, closed, time-out, TLS...); 101 to 199:
    // reaching the proxy, except its demand for credentials, which is an answer.
    const int code = int(error);
    if (code > 0 && code < 200)
        return error != QNetworkReply::ProxyAuthenticationRequiredError;
    return error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure;
}

class GetThread : public QThread {
public:
    explicit GetThread(const HttpGetRequest& request) : m_request(request) {}
    HttpGetResult result;

protected:
    void run() override
    {
        // A deadline already passed (the earlier hops of a redirect chain used it
        // up) fails at once, without a connection.
        const bool limited = !m_request.deadline.isForever();
        if (limited && m_request.deadline.hasExpired())
            return;

        const QUrl url(m_request.address, QUrl::TolerantMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || url.host().isEmpty()
            || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            return;
        const bool secure = scheme == QLatin1String("https");

        // Set explicitly in both cases, so neither the system's nor the environment's
        // proxy ever applies: the user's choice is the only one.
        QNetworkProxy proxy(QNetworkProxy::NoProxy);
        const bool proxied = !m_request.proxyHost.isEmpty();
        if (proxied) {
            if (m_request.proxyPort < 0 || m_request.proxyPort > 65535)
                return;
            proxy = QNetworkProxy(QNetworkProxy::HttpProxy, m_request.proxyHost,
                                  quint16(m_request.proxyPort == 0 ? 80 : m_request.proxyPort));
            // Through a tunnel the request itself goes to the destination: there the
            // credentials may only travel on the proxy's own CONNECT. They go there
            // as the same header a plain request carries (UTF-8, from the first
            // CONNECT on), so one stored password works for both kinds of address.
            if (m_request.proxyAuth && secure)
                proxy.setRawHeader("Proxy-Authorization",
                                   basicCredentials(m_request.proxyUser, m_request.proxyPassword));
        }

        QNetworkAccessManager manager;
        manager.setProxy(proxy);
        manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);

        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        // The body is kept as the server sent it; no transparent decompression.
        request.setRawHeader("Accept-Encoding", "identity");
        if (proxied && m_request.proxyAuth && !secure)
            request.setRawHeader("Proxy-Authorization",
                                 basicCredentials(m_request.proxyUser, m_request.proxyPassword));

        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        bool timedOut = false;
        bool tooLarge = false;
        QByteArray body;

        QNetworkReply* reply = manager.get(request);
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
            body += reply->readAll();
            if (body.size() > kHttpGetMaxBody) {
                tooLarge = true;
                reply->abort();
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // One bound for everything: the connection being made does not start the
        // clock again, so a slow server cannot stretch the wait.
        QObject::connect(&timer, &QTimer::timeout, reply, [&] {
            timedOut = true;
            reply->abort();
        });
        if (limited) {
            const qint64 left = m_request.deadline.remainingTime();
            timer.start(int(qBound(qint64(0), left, qint64(std::numeric_limits<int>::max()))));
        }
        if (!reply->isFinished())
            loop.exec();
        timer.stop();

        if (!timedOut && !tooLarge)
            body += reply->readAll();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = reply->error();
        const bool proxyWantsCredentials =
            error == QNetworkReply::ProxyAuthenticationRequiredError || status.toInt() == 407;

        if (timedOut || tooLarge || body.size() > kHttpGetMaxBody) {
            // failed
        } else if (proxyWantsCredentials) {
            result.complete = true;
            result.status = 407;
            result.body = body;
        } else if (status.isValid() && !isTransportFailure(error)) {
            result.complete = true;
            result.status = status.toInt();
            result.location = reply->rawHeader("Location");
            result.body = body;
        }
        delete reply;
    }

private:
    HttpGetRequest m_request;
};

} // namespace

HttpGetResult httpGet(const HttpGetRequest& request)
{
    GetThread worker(request);
    worker.start();
    // Waiting here runs no event loop on this thread: nothing else of the program
    // is handled until the worker is done.
    worker.wait();
    return worker.result;
}

QByteArray basicCredentials(const QString& user, const QString& password)
{
    return QByteArrayLiteral("Basic ") + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

void repaintWindows()
{
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (w->isVisible())
            w->repaint();
}

} // namespace platform
