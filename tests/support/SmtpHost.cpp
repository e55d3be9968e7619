/*
 * Stands in for the window that owns a plain socket, a TLS socket and a timer, and routes each of
 * their signals to the matching static clsSMTP handler along with the object that fired. Every
 * client from newClient is lent these same three objects, plus a transcript list that the host
 * owns. Tests read that list through transcript or rows, and block on waitForOutcome until the
 * client reports it has finished.
 */
#include "SmtpHost.h"

#include <QSslConfiguration>
#include <QTest>

SmtpHost::SmtpHost(int tickMs)
{
    timer.setInterval(tickMs);

    // The handlers are static and take the firing object as an argument; because `this` is the
    // connection context, these lambdas stop being called once the host is gone.
    connect(&tcp, &QTcpSocket::connected, this, [this] { clsSMTP::SocketConnected(&tcp); });
    connect(&tcp, &QTcpSocket::readyRead, this, [this] { clsSMTP::SocketDataAvailable(&tcp); });
    connect(&tcp, &QTcpSocket::bytesWritten, this, [this] { clsSMTP::SocketSendComplete(&tcp); });
    connect(&tcp, &QTcpSocket::errorOccurred, this, [this] { clsSMTP::SocketError(&tcp); });
    connect(&tcp, &QTcpSocket::disconnected, this, [this] { clsSMTP::SocketDisconnected(&tcp); });

    connect(&ssl, &QSslSocket::connected, this, [this] { clsSMTP::SocketConnected(&ssl); });
    connect(&ssl, &QSslSocket::encrypted, this, [this] { clsSMTP::SocketEncrypted(&ssl); });
    connect(&ssl, &QSslSocket::readyRead, this, [this] { clsSMTP::SocketDataAvailable(&ssl); });
    connect(&ssl, &QSslSocket::bytesWritten, this, [this] { clsSMTP::SocketSendComplete(&ssl); });
    connect(&ssl, &QSslSocket::errorOccurred, this, [this] { clsSMTP::SocketError(&ssl); });
    connect(&ssl, &QSslSocket::disconnected, this, [this] { clsSMTP::SocketDisconnected(&ssl); });

    // The tick length comes from the constructor, so a small tickMs makes the client's time-outs
    // expire quickly.
    connect(&timer, &QTimer::timeout, this, [this] { clsSMTP::TimerAction(&timer); });
}

SmtpHost::~SmtpHost()
{
    // Aborting while the connections still exist lets any closing signal reach a client now, while
    // the members are whole.
    ssl.abort();
    tcp.abort();
    timer.stop();
    // Only after the aborts are the connections to this host cut, so signals the members emit as
    // they are destroyed reach no handler.
    for (QObject* lent : std::initializer_list<QObject*>{&ssl, &tcp, &timer})
        lent->disconnect(this);
}

void SmtpHost::trust(const QList<QSslCertificate>& authority)
{
    // The configuration is a copy, so it must be set back; the authorities are added to those
    // already trusted, not put in their place.
    QSslConfiguration config = ssl.sslConfiguration();
    config.addCaCertificates(authority);
    ssl.setSslConfiguration(config);
}

std::shared_ptr<clsSMTP> SmtpHost::newClient()
{
    auto client = std::make_shared<clsSMTP>();
    client->myTCPSocket = &tcp;
    client->mySSLSocket = &ssl;
    client->myTimer = &timer;
    // The host keeps the list alive, so a transcript stays readable after its client is released,
    // until the host itself goes.
    m_lists.append(std::make_shared<QListWidget>());
    client->myListbox = m_lists.last().get();
    return client;
}

QStringList SmtpHost::transcript(const clsSMTP& client)
{
    return rows(client.myListbox.data());
}

QStringList SmtpHost::rows(const QListWidget* list)
{
    QStringList out;
    // A null list gives an empty result.
    if (list)
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
    return out;
}

bool SmtpHost::waitForOutcome(const clsSMTP& client, int timeoutMs)
{
    // qWaitFor keeps processing events while it polls, and returns false if the client has not
    // finished within timeoutMs.
    return QTest::qWaitFor([&client] { return client.HasFinished(); }, timeoutMs);
}
