#pragma once
// A scripted SMTP server on 127.0.0.1, for what a real server will not do on
// demand: stay silent, refuse at a chosen step, answer out of turn, or cut its
// replies into pieces that arrive in separate reads; in clear, over TLS from the
// first byte or after STARTTLS. It lives in the test's own thread: the SMTP
// client never blocks it.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslConfiguration>

class QTcpServer;
class QTcpSocket;

class ScriptedSmtpServer : public QObject {
public:
    ScriptedSmtpServer();

    quint16 port() const;

    // A reply as pieces written one after another with a pause between, so that
    // each piece reaches the client in a read of its own.
    using Pieces = QList<QByteArray>;

    // The greeting; no pieces: the server accepts and never says a word.
    Pieces greeting = {"220 scripted ESMTP\r\n"};
    // A piece that closes the connection in place of writing anything.
    static inline const QByteArray HangUp = QByteArrayLiteral("<hang up>");
    // A piece that writes nothing and holds the pieces after it back for this
    // long, as a server does while it checks a message.
    static QByteArray Silence(int ms) { return "<silence " + QByteArray::number(ms) + '>'; }

    // The reply to a command, by its first word (HELO, EHLO, MAIL, RCPT, DATA,
    // QUIT...) or "." for the end of the message. Unset commands get a plain
    // success; QUIT is answered with 221 and the connection closed.
    void reply(const QByteArray& command, const Pieces& pieces);
    // The reply to the next such command only; later ones get reply()'s again.
    void replyOnce(const QByteArray& command, const Pieces& pieces);
    // The reply to every command that has none of its own (reply(), replyOnce());
    // empty: the plain success, 354 to DATA, 221 to QUIT.
    Pieces anyCommand;

    // Speaks TLS with this configuration: from the first byte, or once the
    // client's STARTTLS has been answered.
    enum class Tls { None, Implicit, StartTls };
    void useTls(Tls mode, const QSslConfiguration& configuration);

    // False: once DATA is answered the server reads no more, as one whose disk or
    // checks hang; what the client sends piles up on the way.
    bool readsMessage = true;

    // The command lines received (message lines left out), in order.
    QList<QByteArray> commands;
    // The message lines received between DATA and the end of data, as sent.
    QList<QByteArray> messageLines;
    int connections = 0;
    // The client closed its end.
    bool clientClosed = false;
    // The connection has been encrypted.
    bool encrypted = false;

private:
    void onLine(QTcpSocket* socket, const QByteArray& line);
    void sendPieces(QTcpSocket* socket, Pieces pieces, bool closeAfter = false);

    QTcpServer* m_server;
    QHash<QByteArray, Pieces> m_replies;
    QHash<QByteArray, Pieces> m_once;
    Tls m_tls = Tls::None;
    QSslConfiguration m_tlsConfiguration;
    bool m_inData = false;
};
