#include "platform/HttpGet.h"

#include "platform/Connection.h"

#include <QApplication>
#include <QEventLoop>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <limits>
#include <memory>

// A small HTTP/1.1 client of our own on Qt's sockets. Qt's network manager was
// used here before, but a server that never ends the head of its reply (one
// endless header line, endless header lines, endless "100 Continue") kept its
// HTTP thread parsing for as long as bytes came: an abort from the time-out did
// not take hold, the fetch returned seconds late, and the thread went on reading
// into memory until the program ended. Here every byte passes through a parser
// with hard bounds, the socket never reads ahead more than one slice, and the
// event loop runs between slices, so the deadline always fires and the socket is
// closed before the fetch returns.

namespace platform {

namespace {

// What a server may make us hold before its body, over all the heads of one
// reply (interim "1xx" replies and the trailers of a chunked body included).
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
constexpr int kMaxHeadLines = 256;
constexpr int kMaxInterimReplies = 8;
// A chunk-size line: a hex number and perhaps extensions we ignore.
constexpr qsizetype kMaxChunkLine = 1024;
// The most the socket reads ahead of us, and so the most handled before the
// event loop (and with it the deadline) gets its turn again.
constexpr qint64 kReadSlice = 64 * 1024;

// Reads one HTTP/1.x reply from the bytes as they arrive.
class ReplyParser {
public:
    enum class State { Reading, Done, Failed };

    // For a proxy's answer to CONNECT: a 2xx reply ends with its head, the
    // tunnel's bytes follow it.
    explicit ReplyParser(bool tunnel = false) : m_tunnel(tunnel) {}

    State state() const { return m_state; }
    int status() const { return m_status; }
    const QByteArray& location() const { return m_location; }
    QByteArray takeBody() { return std::move(m_body); }

    // Takes what arrived; returns how many bytes it used (fewer only once done).
    qsizetype feed(const char* data, qsizetype size)
    {
        qsizetype at = 0;
        while (at < size && m_state == State::Reading) {
            switch (m_stage) {
            case Stage::StatusLine:
            case Stage::Headers:
            case Stage::ChunkSize:
            case Stage::ChunkEnd:
            case Stage::Trailers:
                at += takeLine(data + at, size - at);
                break;
            case Stage::Sized:
            case Stage::ChunkData: {
                const qsizetype n = qsizetype(qMin(m_left, qint64(size - at)));
                m_body.append(data + at, n);
                at += n;
                m_left -= n;
                if (m_left == 0) {
                    if (m_stage == Stage::Sized)
                        m_state = State::Done;
                    else
                        m_stage = Stage::ChunkEnd;
                }
                break;
            }
            case Stage::UntilClose:
                if (m_body.size() + (size - at) > kHttpGetMaxBody)
                    return fail(size);
                m_body.append(data + at, size - at);
                at = size;
                break;
            }
        }
        return at;
    }

    // The server closed the connection: that ends a body that runs to the close;
    // anything else unfinished, an empty reply included, is a failed connection.
    void closed()
    {
        if (m_state == State::Reading)
            m_state = m_stage == Stage::UntilClose ? State::Done : State::Failed;
    }

private:
    enum class Stage { StatusLine, Headers, Sized, UntilClose, ChunkSize, ChunkData, ChunkEnd, Trailers };

    qsizetype fail(qsizetype used)
    {
        m_state = State::Failed;
        return used;
    }

    // Gathers one line (LF or CR LF) within its bound and hands it on whole.
    qsizetype takeLine(const char* data, qsizetype size)
    {
        const char* lf = static_cast<const char*>(memchr(data, '\n', size_t(size)));
        const qsizetype n = lf ? qsizetype(lf - data) + 1 : size;
        const bool chunkLine = m_stage == Stage::ChunkSize || m_stage == Stage::ChunkEnd;
        if (chunkLine) {
            if (m_line.size() + n > kMaxChunkLine)
                return fail(n);
        } else {
            m_headBytes += n;
            if (m_headBytes > kMaxHeadBytes)
                return fail(n);
        }
        m_line.append(data, lf ? n - 1 : n);
        if (!lf)
            return n;
        if (m_line.endsWith('\r'))
            m_line.chop(1);
        const QByteArray line = std::move(m_line);
        m_line = QByteArray();
        if (!chunkLine && ++m_headLines > kMaxHeadLines)
            return fail(n);
        onLine(line);
        return n;
    }

    void onLine(const QByteArray& line)
    {
        switch (m_stage) {
        case Stage::StatusLine:
            return onStatusLine(line);
        case Stage::Headers:
            return line.isEmpty() ? onHeadEnd() : onHeader(line);
        case Stage::ChunkSize:
            return onChunkSize(line);
        case Stage::ChunkEnd:
            if (line.isEmpty())
                m_stage = Stage::ChunkSize;
            else
                m_state = State::Failed;
            return;
        case Stage::Trailers:
            if (line.isEmpty())
                m_state = State::Done;
            return;
        case Stage::Sized:
        case Stage::UntilClose:
        case Stage::ChunkData:
            return;
        }
    }

    // "HTTP/1.x 200 reason": the reason may be missing, nothing else may.
    void onStatusLine(const QByteArray& line)
    {
        const bool wellFormed = line.size() >= 12 && line.startsWith("HTTP/1.") && isDigit(line[7]) && line[8] == ' '
                                && isDigit(line[9]) && isDigit(line[10]) && isDigit(line[11])
                                && (line.size() == 12 || line[12] == ' ');
        if (!wellFormed) {
            m_state = State::Failed;
            return;
        }
        m_status = line.mid(9, 3).toInt();
        m_location.clear();
        m_length = -1;
        m_chunked = false;
        m_encoded = false;
        m_stage = Stage::Headers;
    }

    void onHeader(const QByteArray& line)
    {
        if (line.front() == ' ' || line.front() == '\t')
            return;  // a folded continuation: of no header we read
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return;  // not a header; nothing we need
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "location") {
            if (m_location.isEmpty())
                m_location = value;
        } else if (name == "content-length") {
            // Only digits, and one length however often it is given.
            bool ok = !value.isEmpty() && value.size() <= 18;
            for (char c : value)
                ok = ok && isDigit(c);
            const qint64 length = ok ? value.toLongLong() : -1;
            if (!ok || (m_length >= 0 && m_length != length))
                m_state = State::Failed;
            m_length = length;
        } else if (name == "transfer-encoding") {
            // The last coding decides how the body ends: chunked, or at the close.
            m_encoded = true;
            const QList<QByteArray> codings = value.split(',');
            m_chunked = codings.last().trimmed().toLower() == "chunked";
        }
    }

    void onHeadEnd()
    {
        if (m_status >= 100 && m_status < 200) {
            // An interim reply ("100 Continue" and the like); the real one follows.
            // We never ask to switch protocols.
            if (m_status == 101 || ++m_interim > kMaxInterimReplies)
                m_state = State::Failed;
            m_stage = Stage::StatusLine;
            return;
        }
        if ((m_tunnel && m_status >= 200 && m_status < 300) || m_status == 204 || m_status == 304) {
            m_state = State::Done;
        } else if (m_encoded) {
            m_stage = m_chunked ? Stage::ChunkSize : Stage::UntilClose;
        } else if (m_length > kHttpGetMaxBody) {
            m_state = State::Failed;
        } else if (m_length >= 0) {
            m_left = m_length;
            m_stage = Stage::Sized;
            if (m_left == 0)
                m_state = State::Done;
        } else {
            m_stage = Stage::UntilClose;
        }
    }

    void onChunkSize(const QByteArray& line)
    {
        qsizetype end = 0;
        while (end < line.size() && isHexDigit(line[end]))
            ++end;
        const char after = end < line.size() ? line[end] : ';';
        if (end == 0 || end > 15 || (after != ';' && after != ' ' && after != '\t')) {
            m_state = State::Failed;
            return;
        }
        const qint64 size = line.left(end).toLongLong(nullptr, 16);
        if (size == 0) {
            m_stage = Stage::Trailers;
        } else if (m_body.size() + size > kHttpGetMaxBody) {
            m_state = State::Failed;
        } else {
            m_left = size;
            m_stage = Stage::ChunkData;
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    bool m_tunnel;
    State m_state = State::Reading;
    Stage m_stage = Stage::StatusLine;
    QByteArray m_line;
    qsizetype m_headBytes = 0;
    int m_headLines = 0;
    int m_interim = 0;
    int m_status = 0;
    QByteArray m_location;
    qint64 m_length = -1;
    bool m_chunked = false;
    bool m_encoded = false;
    qint64 m_left = 0;
    QByteArray m_body;
};

// The host as it goes into a Host header or a CONNECT: an IPv6 address in brackets.
QByteArray hostForHeader(const QUrl& url)
{
    const QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    return host.contains(':') ? '[' + host + ']' : host;
}

// One GET, from the connection to the last byte, run by an event loop of the
// worker thread. Its socket lives and dies in that thread.
class Exchange : public QObject {
public:
    explicit Exchange(const HttpGetRequest& request) : m_request(request) {}

    HttpGetResult run()
    {
        // A deadline already passed (the earlier hops of a redirect chain used it
        // up) fails at once, without a connection.
        const bool limited = !m_request.deadline.isForever();
        if (limited && m_request.deadline.hasExpired())
            return {};

        m_url = QUrl(m_request.address, QUrl::TolerantMode);
        const QString scheme = m_url.scheme().toLower();
        if (!m_url.isValid() || m_url.host().isEmpty()
            || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            return {};
        m_secure = scheme == QLatin1String("https");
        m_proxied = !m_request.proxyHost.isEmpty();
        if (m_proxied && (m_request.proxyPort < 0 || m_request.proxyPort > 65535))
            return {};

        std::unique_ptr<QTcpSocket> socket;
        if (m_secure)
            socket = std::make_unique<QSslSocket>();
        else
            socket = std::make_unique<QTcpSocket>();
        m_socket = socket.get();
        m_socket->setReadBufferSize(kReadSlice);
        connect(m_socket, &QTcpSocket::readyRead, this, &Exchange::onReadyRead);
        connect(m_socket, &QTcpSocket::disconnected, this, &Exchange::onClosed);
        connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            if (error == QAbstractSocket::RemoteHostClosedError)
                onClosed();
            else
                finish(false);
        });

        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        // One bound for everything: the connection being made does not start the
        // clock again, so a slow server cannot stretch the wait.
        connect(&timer, &QTimer::timeout, this, [this] { finish(false); });
        if (limited) {
            const qint64 left = m_request.deadline.remainingTime();
            timer.start(int(qBound(qint64(0), left, qint64(std::numeric_limits<int>::max()))));
        }

        // Straight to the destination, or to the proxy: whichever of the host's
        // addresses answers first.
        if (m_proxied) {
            const quint16 proxyPort = quint16(m_request.proxyPort == 0 ? 80 : m_request.proxyPort);
            m_race = std::make_unique<ConnectionRace>(m_socket, m_request.proxyHost, proxyPort);
        } else {
            m_race = std::make_unique<ConnectionRace>(m_socket, m_url.host(QUrl::FullyEncoded),
                                                      quint16(m_url.port(m_secure ? 443 : 80)));
        }
        connect(m_race.get(), &ConnectionRace::connected, this, &Exchange::onConnected);
        connect(m_race.get(), &ConnectionRace::failed, this, [this] { finish(false); });

        // Only finish() ends the loop, and it closes the socket there and then:
        // nothing goes on reading once the fetch returns.
        if (!m_finished)
            m_loop.exec();
        timer.stop();
        m_race.reset();
        m_socket = nullptr;
        return m_result;
    }

private:
    QSslSocket* tls() const { return static_cast<QSslSocket*>(m_socket); }

    void onConnected()
    {
        if (m_proxied && m_secure) {
            openTunnel();
        } else if (m_proxied || !m_secure) {
            sendRequest();
        } else {
            // TLS on the connection that won, verified against the host's name,
            // which also goes out as the server name.
            connect(tls(), &QSslSocket::encrypted, this, &Exchange::sendRequest);
            tls()->startClientEncryption();
        }
    }

    QByteArray credentials() const { return basicCredentials(m_request.proxyUser, m_request.proxyPassword); }

    // Through the proxy's tunnel the request itself goes to the destination: the
    // credentials travel on the proxy's own CONNECT only.
    void openTunnel()
    {
        const QByteArray authority = hostForHeader(m_url) + ':' + QByteArray::number(m_url.port(443));
        QByteArray connectRequest = "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n";
        if (m_request.proxyAuth)
            connectRequest += "Proxy-Authorization: " + credentials() + "\r\n";
        connectRequest += "\r\n";
        m_tunnel = true;
        m_parser = ReplyParser(true);
        m_socket->write(connectRequest);
    }

    // The tunnel stands: TLS with the destination, its name checked, not the proxy's.
    void startTls()
    {
        m_tunnel = false;
        m_parser = ReplyParser();
        connect(tls(), &QSslSocket::encrypted, this, &Exchange::sendRequest);
        tls()->setPeerVerifyName(m_url.host(QUrl::FullyEncoded));
        tls()->startClientEncryption();
    }

    void sendRequest()
    {
        QUrl target = m_url;
        if (target.path().isEmpty())
            target.setPath(QStringLiteral("/"));
        // Through a proxy (plain http only; https went through the tunnel) the
        // request names the whole address.
        const QByteArray path = m_proxied && !m_secure
                                    ? target.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment)
                                    : target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
        QByteArray host = hostForHeader(m_url);
        if (m_url.port() != -1)
            host += ':' + QByteArray::number(m_url.port());
        QByteArray request = "GET " + path + " HTTP/1.1\r\n"
                             "Host: " + host + "\r\n"
                             "User-Agent: Mozilla/5.0\r\n"
                             // Never an answer kept by a cache on the way: a lookup must be fresh.
                             "Cache-Control: no-cache\r\n"
                             "Pragma: no-cache\r\n"
                             // The body is kept as the server sent it; nothing to decompress.
                             "Accept-Encoding: identity\r\n";
        // A user name and password written into the address (as dynamic-DNS update
        // addresses have them) are for the destination alone, never for a proxy.
        if (!m_url.userName().isEmpty())
            request += "Authorization: "
                       + basicCredentials(m_url.userName(QUrl::FullyDecoded), m_url.password(QUrl::FullyDecoded))
                       + "\r\n";
        if (m_proxied && !m_secure && m_request.proxyAuth)
            request += "Proxy-Authorization: " + credentials() + "\r\n";
        request += "Connection: close\r\n\r\n";
        m_socket->write(request);
    }

    void onReadyRead()
    {
        char buffer[16 * 1024];
        while (!m_finished && m_socket->bytesAvailable() > 0) {
            // Checked between slices too, not only when the timer gets its turn.
            if (m_request.deadline.hasExpired())
                return finish(false);
            const qint64 n = m_socket->read(buffer, sizeof buffer);
            if (n <= 0)
                return;
            const qsizetype used = m_parser.feed(buffer, qsizetype(n));
            if (m_parser.state() == ReplyParser::State::Reading)
                continue;
            if (m_tunnel && m_parser.state() == ReplyParser::State::Done && isSuccess(m_parser.status())) {
                // Nothing of the destination may come before we speak TLS to it.
                if (used < n || m_socket->bytesAvailable() > 0)
                    return finish(false);
                return startTls();
            }
            return finish(m_parser.state() == ReplyParser::State::Done);
        }
    }

    void onClosed()
    {
        if (m_finished)
            return;
        onReadyRead();
        if (m_finished)
            return;
        m_parser.closed();
        finish(m_parser.state() == ReplyParser::State::Done);
    }

    void finish(bool complete)
    {
        if (m_finished)
            return;
        m_finished = true;
        // Nothing the race still has under way may reach the socket now.
        if (m_race)
            m_race->cancel();
        // A proxy that refuses the tunnel has answered for the destination only
        // when it asks for credentials; any other refusal is a failed connection.
        if (complete && (!m_tunnel || m_parser.status() == 407)) {
            m_result.complete = true;
            m_result.status = m_parser.status();
            m_result.location = m_parser.location();
            m_result.body = m_parser.takeBody();
        }
        m_socket->disconnect(this);
        m_socket->abort();
        m_loop.quit();
    }

    static bool isSuccess(int status) { return status >= 200 && status < 300; }

    const HttpGetRequest m_request;
    QUrl m_url;
    bool m_secure = false;
    bool m_proxied = false;
    QTcpSocket* m_socket = nullptr;
    std::unique_ptr<ConnectionRace> m_race;  // while the connection is being made
    bool m_tunnel = false;  // reading the proxy's answer to CONNECT
    ReplyParser m_parser;
    bool m_finished = false;
    QEventLoop m_loop;
    HttpGetResult m_result;
};

class GetThread : public QThread {
public:
    explicit GetThread(const HttpGetRequest& request) : m_request(request) {}
    HttpGetResult result;

protected:
    void run() override
    {
        Exchange exchange(m_request);
        result = exchange.run();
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
