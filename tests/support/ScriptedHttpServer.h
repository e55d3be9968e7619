#pragma once
// A scripted HTTP server on loopback (127.0.0.1, or ::1), in a thread of its own:
// the program's fetch blocks the GUI thread while it waits, so the server must not
// live there.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

struct HttpRequest {
    QByteArray method;
    QByteArray target;  // as sent on the request line (a full address through a proxy)
    QByteArray head;    // the request line and headers, as received
    QByteArray header(const QByteArray& name) const;  // first header of that name, or empty
};

struct HttpReply {
    enum class Mode {
        Normal,        // status, headers, body, then close
        Silent,        // accept and never answer
        CloseNoReply,  // close without a byte
        HeadersOnly,   // status and headers announcing a body that never comes
        CutShort,      // status and headers announcing a longer body, the body, then close
        // Hostile servers that never end the head of their reply, each writing as
        // fast as the client reads and never closing by themselves:
        EndlessHeaderLine,   // a status line, then one header line that never ends
        EndlessHeaderLines,  // a status line, then header lines without end
        EndlessContinue,     // "HTTP/1.1 100 Continue" replies without end
        EndlessStatusLine,   // a status line that never ends
        TrickledHeaders,     // header lines without end, one byte every few milliseconds
        Raw,                 // the body's bytes exactly as they stand, then close
    };
    int status = 200;
    QByteArray reason = "OK";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Mode mode = Mode::Normal;
    int delayMs = 0;  // how long the server waits after the request before it answers

    static HttpReply ok(const QByteArray& body, const QByteArray& contentType = "text/html");
    static HttpReply redirect(int status, const QByteArray& location);
    static HttpReply withStatus(int status, const QByteArray& reason, const QByteArray& body);
    static HttpReply raw(const QByteArray& bytes);
};

class ScriptedHttpServer {
public:
    // Listening on 127.0.0.1, or on the given loopback address (::1 for IPv6).
    explicit ScriptedHttpServer(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
    // The same server over TLS from the first byte, presenting the configuration's certificate.
    explicit ScriptedHttpServer(const QSslConfiguration& tls);
    ~ScriptedHttpServer();

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" (https for a TLS server, "[::1]" on IPv6) followed by the path.
    QString url(const QString& path) const;

    // Accepts no connection for that long from now (the system still completes the
    // handshake: a client connects, sends its request and waits for the answer).
    void acceptNothingFor(int ms);

    // The reply for one request target (path with query, exactly as requested).
    void route(const QByteArray& target, const HttpReply& reply);
    // The reply for every target without a route of its own (default: 404).
    void setFallback(std::function<HttpReply(const HttpRequest&)> fallback);

    QList<HttpRequest> requests() const;
    void clearRequests();

    // Connections accepted and not yet closed by either side.
    int openConnections() const;

    class Worker;

private:
    HttpReply replyFor(const HttpRequest& request);
    void start();

    QHostAddress m_address{QHostAddress::LocalHost};
    QSslConfiguration m_tls;
    bool m_secure = false;

    QThread* m_thread = nullptr;
    Worker* m_worker = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QList<QPair<QByteArray, HttpReply>> m_routes;
    std::function<HttpReply(const HttpRequest&)> m_fallback;
    QList<HttpRequest> m_requests;
    std::atomic<int> m_open{0};
};
