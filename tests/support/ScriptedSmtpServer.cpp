#include "ScriptedSmtpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// Long enough for the client to read each piece on its own.
constexpr int kPieceGapMs = 40;
} // namespace

ScriptedSmtpServer::ScriptedSmtpServer() : m_server(new QTcpServer(this))
{
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            ++connections;
            m_inData = false;
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                qsizetype nl;
                while ((nl = buffer->indexOf('\n')) >= 0) {
                    QByteArray line = buffer->left(nl);
                    buffer->remove(0, nl + 1);
                    if (line.endsWith('\r'))
                        line.chop(1);
                    onLine(socket, line);
                }
            });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                clientClosed = true;
                socket->deleteLater();
            });
            sendPieces(socket, greeting);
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
        key = line.split(' ').first().split(':').first().toUpper();
    }
    Pieces pieces = m_replies.value(key);
    if (pieces.isEmpty()) {
        if (key == "DATA")
            pieces = {"354 End data with <CR><LF>.<CR><LF>\r\n"};
        else if (key == "QUIT")
            pieces = {"221 Bye\r\n"};
        else
            pieces = {"250 OK\r\n"};
    }
    if (key == "DATA" && pieces.first().startsWith("354"))
        m_inData = true;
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
    socket->write(pieces.takeFirst());
    socket->flush();
    if (pieces.isEmpty()) {
        if (closeAfter)
            socket->disconnectFromHost();
        return;
    }
    QTimer::singleShot(kPieceGapMs, this, [this, guard, pieces, closeAfter] {
        if (guard)
            sendPieces(guard, pieces, closeAfter);
    });
}
