#pragma once
// A scripted SMTP server on 127.0.0.1, for what a real server will not do on
// demand: stay silent, refuse at a chosen step, or cut its replies into pieces
// that arrive in separate reads. It lives in the test's own thread: the SMTP
// client never blocks it.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>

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

    // The reply to a command, by its first word (HELO, EHLO, MAIL, RCPT, DATA,
    // QUIT...) or "." for the end of the message. Unset commands get a plain
    // success; QUIT is answered with 221 and the connection closed.
    void reply(const QByteArray& command, const Pieces& pieces);

    // The command lines received (message lines left out), in order.
    QList<QByteArray> commands;
    // The message lines received between DATA and the end of data, as sent.
    QList<QByteArray> messageLines;
    int connections = 0;
    // The client closed its end.
    bool clientClosed = false;

private:
    void onLine(QTcpSocket* socket, const QByteArray& line);
    void sendPieces(QTcpSocket* socket, Pieces pieces, bool closeAfter = false);

    QTcpServer* m_server;
    QHash<QByteArray, Pieces> m_replies;
    bool m_inData = false;
};
