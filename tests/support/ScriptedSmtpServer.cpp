/*
 * Runs a scripted SMTP exchange in the test's own thread. Each accepted socket gets a buffer that
 * splits input on LF and hands each line to onLine. onLine records the line, picks a reply and
 * passes it to sendPieces, which writes one piece and schedules the rest on a timer. m_inData is
 * shared by every connection and is reset when one is accepted.
 */
#include "ScriptedSmtpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

namespace {
// Long enough for the client to read each piece on its own.
constexpr int kPieceGapMs = 40;

// Every connection on a TLS-capable socket, so that one can be encrypted
// from its first byte or later, on STARTTLS.
class Listener : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        if (socket->setSocketDescriptor(descriptor))
            addPendingConnection(socket);
        else
            delete socket;
    }
};
} // namespace

ScriptedSmtpServer::ScriptedSmtpServer() : m_server(new Listener(this))
{
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (auto* socket = static_cast<QSslSocket*>(m_server->nextPendingConnection())) {
            ++connections;
            // A new connection starts outside message mode, even if the previous client dropped in
            // the middle of DATA.
            m_inData = false;
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                qsizetype nl;
                while ((nl = buffer->indexOf('\n')) >= 0) {
                    QByteArray line = buffer->left(nl);
                    buffer->remove(0, nl + 1);
                    // CRLF and a bare LF both end a line; the CR is dropped before the line is
                    // handled.
                    if (line.endsWith('\r'))
                        line.chop(1);
                    onLine(socket, line);
                }
            });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                clientClosed = true;
                socket->deleteLater();
            });
            connect(socket, &QSslSocket::encrypted, this, [this] { encrypted = true; });
            socket->setSslConfiguration(m_tlsConfiguration);
            if (m_tls == Tls::Implicit) {
                // Under implicit TLS the greeting waits for the handshake, so its first byte goes
                // out encrypted.
                connect(socket, &QSslSocket::encrypted, this, [this, socket] { sendPieces(socket, greeting); });
                socket->startServerEncryption();
            } else {
                sendPieces(socket, greeting);
            }
        }
    });
}

quint16 ScriptedSmtpServer::port() const
{
    return m_server->serverPort();
}

void ScriptedSmtpServer::reply(const QByteArray& command, const Pieces& pieces)
{
    m_replies.insert(command.toUpper(), pieces);
}

void ScriptedSmtpServer::replyOnce(const QByteArray& command, const Pieces& pieces)
{
    m_once.insert(command.toUpper(), pieces);
}

void ScriptedSmtpServer::useTls(Tls mode, const QSslConfiguration& configuration)
{
    m_tls = mode;
    m_tlsConfiguration = configuration;
}

void ScriptedSmtpServer::onLine(QTcpSocket* socket, const QByteArray& line)
{
    QByteArray key;
    if (m_inData) {
        if (line != ".") {
            messageLines.append(line);
            return;
        }
        m_inData = false;
        key = ".";
    } else {
        commands.append(line);
        // The key is the first word, cut at a colon and upper-cased: "mail FROM:<x>" gives MAIL,
        // and a line such as "x:y" gives X.
        key = line.split(' ').first().split(':').first().toUpper();
    }
    // take removes the one-shot reply, so only the first matching command uses it; an empty result
    // falls through to reply(), then anyCommand, then the defaults.
    Pieces pieces = m_once.take(key);
    if (pieces.isEmpty())
        pieces = m_replies.value(key);
    if (pieces.isEmpty())
        pieces = anyCommand;
    if (pieces.isEmpty()) {
        if (key == "DATA")
            pieces = {"354 End data with <CR><LF>.<CR><LF>\r\n"};
        else if (key == "QUIT")
            pieces = {"221 Bye\r\n"};
        else if (key == "STARTTLS" && m_tls == Tls::StartTls)
            pieces = {"220 Ready to start TLS\r\n"};
        else
            pieces = {"250 OK\r\n"};
    }
    // Message mode starts only when the chosen reply begins with 354, so a scripted refusal of
    // DATA leaves the server reading commands.
    if (key == "DATA" && pieces.first().startsWith("354")) {
        m_inData = true;
        if (!readsMessage) {
            // The read buffer is capped at 64 KiB and readyRead is disconnected, so nothing more
            // is taken from the socket.
            socket->setReadBufferSize(64 * 1024);
            disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        }
    }
    auto* tls = static_cast<QSslSocket*>(socket);
    // Only a 220 answer on a StartTls server that is not yet encrypted starts the handshake; any
    // other reply is sent as pieces and the link stays in clear.
    if (key == "STARTTLS" && m_tls == Tls::StartTls && !tls->isEncrypted() && pieces.first().startsWith("220")) {
        // The agreement goes out in clear, everything after it encrypted.
        socket->write(pieces.first());
        socket->flush();
        tls->startServerEncryption();
        return;
    }
    sendPieces(socket, pieces, key == "QUIT");
}

void ScriptedSmtpServer::sendPieces(QTcpSocket* socket, Pieces pieces, bool closeAfter)
{
    if (pieces.isEmpty())
        return;
    QPointer<QTcpSocket> guard(socket);
    if (pieces.first() == HangUp) {
        socket->disconnectFromHost();
        return;
    }
    int gapMs = kPieceGapMs;
    const QByteArray piece = pieces.takeFirst();
    if (piece.startsWith("<silence ") && piece.endsWith('>')) {
        // "<silence 500>" writes nothing and sets the gap to 500 ms: mid(9, size - 10) takes the
        // digits between the tag and the closing bracket.
        gapMs = piece.mid(9, piece.size() - 10).toInt();
    } else {
        socket->write(piece);
        socket->flush();
    }
    if (pieces.isEmpty()) {
        // A QUIT reply closes only after its last piece has been written.
        if (closeAfter)
            socket->disconnectFromHost();
        return;
    }
    QTimer::singleShot(gapMs, this, [this, guard, pieces, closeAfter] {
        if (guard)
            sendPieces(guard, pieces, closeAfter);
    });
}
