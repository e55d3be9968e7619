/*
 * Serves scripted HTTP replies from a worker living in a QThread of its own. Each accepted socket
 * buffers bytes up to the blank line that ends the request head, parses the request line and asks
 * replyFor. replyFor records the request and picks a route, the fallback or a 404 under m_mutex,
 * and answer writes a normal reply or one of the hostile patterns. Routes, fallback and recorded
 * requests are shared with the test's thread through the mutex; the open-connection count is
 * atomic.
 */
#include "ScriptedHttpServer.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QSemaphore>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

QByteArray HttpRequest::header(const QByteArray& name) const
{
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

HttpReply HttpReply::ok(const QByteArray& body, const QByteArray& contentType)
{
    HttpReply r;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
    return r;
}

HttpReply HttpReply::redirect(int status, const QByteArray& location)
{
    HttpReply r;
    r.status = status;
    // Every status other than 301 gets the reason Found, so 307 or 308 goes out with that reason
    // too.
    r.reason = status == 301 ? "Moved Permanently" : "Found";
    r.headers.append(qMakePair(QByteArray("Location"), location));
    r.body = "moved";
    return r;
}

HttpReply HttpReply::raw(const QByteArray& bytes)
{
    HttpReply r;
    r.body = bytes;
    r.mode = Mode::Raw;
    return r;
}

HttpReply HttpReply::withStatus(int status, const QByteArray& reason, const QByteArray& body)
{
    HttpReply r;
    r.status = status;
    r.reason = reason;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
    return r;
}

class ScriptedHttpServer::Worker : public QObject {
public:
    Worker(ScriptedHttpServer* owner) : m_owner(owner) {}

    void start(QSemaphore* ready, quint16* port)
    {
        // Runs in the worker thread, so the server and its sockets belong to that thread.
        // m_address and m_tls are read here while start() is still blocked on ready.
        if (m_owner->m_secure) {
            auto* tls = new QSslServer(this);
            tls->setSslConfiguration(m_owner->m_tls);
            m_server = tls;
        } else {
            m_server = new QTcpServer(this);
        }
        // Port 0 lets the system pick a free port; it is stored before ready is released, so
        // start() sees it once acquire returns.
        m_server->listen(m_owner->m_address, 0);
        *port = m_server->serverPort();
        // A TLS connection is pending only once its handshake is done.
        const auto drain = [this] {
            while (QTcpSocket* s = m_server->nextPendingConnection())
                serve(s);
        };
        // Draining in a loop means a signal that finds the queue already emptied by the other one
        // does nothing.
        QObject::connect(m_server, &QTcpServer::newConnection, this, drain);
        QObject::connect(m_server, &QTcpServer::pendingConnectionAvailable, this, drain);
        ready->release();
    }

    void pauseFor(int ms)
    {
        m_server->pauseAccepting();
        // The timer is parented to the server, so deleting the server before it fires drops the
        // resume too.
        QTimer::singleShot(ms, m_server, [server = m_server] { server->resumeAccepting(); });
    }

    void stop()
    {
        delete m_server;
        m_server = nullptr;
    }

private:
    void serve(QTcpSocket* socket)
    {
        // Shared with the readyRead handler, so the bytes collected persist across reads for as
        // long as the connection lives.
        auto buffer = std::make_shared<QByteArray>();
        ++m_owner->m_open;
        // Counted closed once, whichever side closed it and however.
        const auto closed = [this, socket] {
            if (socket->property("closed").toBool())
                return;
            socket->setProperty("closed", true);
            --m_owner->m_open;
            socket->deleteLater();
        };
        QObject::connect(socket, &QTcpSocket::disconnected, socket, closed);
        QObject::connect(socket, &QTcpSocket::errorOccurred, socket, closed);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            // The "answered" property gives each connection exactly one reply; bytes after the
            // first head, such as a second request, are ignored.
            if (end < 0 || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            HttpRequest req;
            req.head = buffer->left(end + 4);
            // "GET /a?b HTTP/1.1" splits into method "GET" and target "/a?b"; value() gives empty
            // for a missing part.
            const QList<QByteArray> first = req.head.left(req.head.indexOf("\r\n")).split(' ');
            req.method = first.value(0);
            req.target = first.value(1);
            const HttpReply reply = m_owner->replyFor(req);
            if (reply.delayMs > 0)
                QTimer::singleShot(reply.delayMs, socket, [this, socket, reply] { answer(socket, reply); });
            else
                answer(socket, reply);
        });
    }

    void answer(QTcpSocket* socket, const HttpReply& reply)
    {
        switch (reply.mode) {
        case HttpReply::Mode::Silent:
            return;
        case HttpReply::Mode::CloseNoReply:
            socket->disconnectFromHost();
            return;
        case HttpReply::Mode::Normal:
        case HttpReply::Mode::HeadersOnly:
        case HttpReply::Mode::CutShort:
            break;
        case HttpReply::Mode::EndlessHeaderLine:
            flood(socket, "HTTP/1.1 200 OK\r\nX-Flood: ", QByteArray(16 * 1024, 'a'));
            return;
        case HttpReply::Mode::EndlessHeaderLines:
            flood(socket, "HTTP/1.1 200 OK\r\n", QByteArray("X-Flood: aaaaaaaaaaaaaaaaaaaaaa\r\n").repeated(512));
            return;
        case HttpReply::Mode::EndlessContinue:
            flood(socket, QByteArray(), QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(512));
            return;
        case HttpReply::Mode::EndlessStatusLine:
            flood(socket, "HTTP/1.1 200 ", QByteArray(16 * 1024, 'O'));
            return;
        case HttpReply::Mode::TrickledHeaders:
            trickle(socket, "HTTP/1.1 200 OK\r\n", "X-Slow: 1\r\n");
            return;
        case HttpReply::Mode::Raw:
            socket->write(reply.body);
            socket->disconnectFromHost();
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason + "\r\n";
        for (const auto& h : reply.headers)
            out += h.first + ": " + h.second + "\r\n";
        // The other modes announce 1000 bytes more than they send: a 5-byte body goes out with
        // Content-Length 1005, so the client waits for bytes that never come.
        const qsizetype length = reply.mode == HttpReply::Mode::Normal ? reply.body.size() : reply.body.size() + 1000;
        out += "Content-Length: " + QByteArray::number(length) + "\r\n";
        out += "Connection: close\r\n\r\n";
        out += reply.body;
        socket->write(out);
        // HeadersOnly keeps the connection open so the client keeps waiting; CutShort closes after
        // the short body.
        if (reply.mode != HttpReply::Mode::HeadersOnly)
            socket->disconnectFromHost();
    }

    // Writes `head`, then `piece` over and over, as fast as the client takes it:
    // never more than a little ahead of what the system has accepted.
    static void flood(QTcpSocket* socket, const QByteArray& head, const QByteArray& piece)
    {
        const auto refill = [socket, piece] {
            // Tops the queue up to 256 KiB on each bytesWritten, so memory stays bounded however
            // slowly the client reads.
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024)
                socket->write(piece);
        };
        socket->write(head);
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, refill);
        refill();
    }

    // Writes `head`, then `piece` over and over, one byte every 20 ms.
    static void trickle(QTcpSocket* socket, const QByteArray& head, const QByteArray& piece)
    {
        socket->write(head);
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, piece, at = qsizetype(0)]() mutable {
            if (socket->state() != QAbstractSocket::ConnectedState)
                return;
            socket->write(piece.mid(at, 1));
            // at wraps around the piece, so "X-Slow: 1\r\n" goes out one character per tick and
            // then starts again.
            at = (at + 1) % piece.size();
        });
        timer->start(20);
    }

    ScriptedHttpServer* m_owner;
    QTcpServer* m_server = nullptr;
};

ScriptedHttpServer::ScriptedHttpServer(const QHostAddress& address) : m_address(address)
{
    start();
}

ScriptedHttpServer::ScriptedHttpServer(const QSslConfiguration& tls) : m_tls(tls), m_secure(true)
{
    start();
}

void ScriptedHttpServer::start()
{
    m_thread = new QThread();
    m_worker = new Worker(this);
    m_worker->moveToThread(m_thread);
    m_thread->start();
    QSemaphore ready;
    QMetaObject::invokeMethod(m_worker, [this, &ready] { m_worker->start(&ready, &m_port); });
    // Blocks until Worker::start has listened and stored the port, so port() and url() are valid
    // once the constructor returns.
    ready.acquire();
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    // The stop runs in the worker thread and blocks until done, so the server is deleted by the
    // thread that owns it before that thread quits.
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->stop(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
    delete m_thread;
}

QString ScriptedHttpServer::url(const QString& path) const
{
    const QString host = m_address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + m_address.toString() + QLatin1Char(']')
                             : m_address.toString();
    return QStringLiteral("%1://%2:%3%4")
        .arg(m_secure ? QStringLiteral("https") : QStringLiteral("http"), host)
        .arg(m_port)
        .arg(path);
}

void ScriptedHttpServer::acceptNothingFor(int ms)
{
    // Blocks until the pause is in place, so a connection made right after this call is already
    // held back.
    QMetaObject::invokeMethod(m_worker, [this, ms] { m_worker->pauseFor(ms); }, Qt::BlockingQueuedConnection);
}

void ScriptedHttpServer::route(const QByteArray& target, const HttpReply& reply)
{
    QMutexLocker lock(&m_mutex);
    // A target routed again replaces its earlier reply instead of adding a second route.
    for (auto& r : m_routes) {
        if (r.first == target) {
            r.second = reply;
            return;
        }
    }
    m_routes.append({target, reply});
}

void ScriptedHttpServer::setFallback(std::function<HttpReply(const HttpRequest&)> fallback)
{
    QMutexLocker lock(&m_mutex);
    m_fallback = std::move(fallback);
}

QList<HttpRequest> ScriptedHttpServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

int ScriptedHttpServer::openConnections() const
{
    return m_open;
}

void ScriptedHttpServer::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

HttpReply ScriptedHttpServer::replyFor(const HttpRequest& request)
{
    std::function<HttpReply(const HttpRequest&)> fallback;
    {
        QMutexLocker lock(&m_mutex);
        // Every request is recorded before matching, including those answered by the fallback or
        // the 404.
        m_requests.append(request);
        for (const auto& r : m_routes)
            if (r.first == request.target)
                return r.second;
        // The fallback is copied and called after the lock is released, so it may itself call
        // route() or requests() without deadlocking.
        fallback = m_fallback;
    }
    if (fallback)
        return fallback(request);
    return HttpReply::withStatus(404, "Not Found", "not found");
}
