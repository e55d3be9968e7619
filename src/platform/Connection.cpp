#include "platform/Connection.h"

#include "platform/Text.h"

#include <QHostInfo>
#include <QMutex>
#include <QNetworkProxy>
#include <QSignalBlocker>
#include <QSslSocket>
#include <QTcpSocket>

#include <atomic>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

QMutex g_overrideLock;
std::optional<QHash<QString, QList<QHostAddress>>> g_override;
// The head start each attempt has; races run in the fetch's worker threads too.
std::atomic<int> g_nextAttemptDelayMs{kNextAttemptDelayMs};

// What the test table says the name resolves to; nullopt when it has no word on it.
std::optional<QList<QHostAddress>> overriddenAddresses(const QString& host)
{
    QMutexLocker lock(&g_overrideLock);
    if (!g_override)
        return std::nullopt;
    for (auto it = g_override->cbegin(); it != g_override->cend(); ++it)
        if (textEquals(it.key(), host))
            return it.value();
    return std::nullopt;
}

// A TLS socket keeps the state of its last connection (encrypted, its buffers)
// until it is next asked to connect, and taking over a connection does not ask;
// the SMTP client's sockets serve one message after another. Asking for a
// connection through a proxy that cannot carry one starts the socket afresh, and
// the request is refused there and then: no lookup, no packet, and with the
// socket's signals held back nobody hears of it. A fresh socket for each message
// would not do: the client is lent the main window's own TLS socket, whose events
// the window handles, and Qt offers no other call that clears a used one.
void startAfresh(QSslSocket* tls)
{
    const QSignalBlocker quiet(tls);
    const QNetworkProxy proxy = tls->proxy();
    tls->setProxy(QNetworkProxy(QNetworkProxy::HttpCachingProxy));
    tls->connectToHost(QString(), 0);
    tls->setProxy(proxy);
}

} // namespace

void setHostAddressesOverride(std::optional<QHash<QString, QList<QHostAddress>>> table)
{
    QMutexLocker lock(&g_overrideLock);
    g_override = std::move(table);
}

void setNextAttemptDelayOverride(std::optional<int> ms)
{
    g_nextAttemptDelayMs = ms.value_or(kNextAttemptDelayMs);
}

QList<QHostAddress> ConnectionRace::attemptOrder(const QList<QHostAddress>& resolved)
{
    if (resolved.isEmpty())
        return {};
    const auto family = resolved.first().protocol();
    QList<QHostAddress> first, other;
    for (const QHostAddress& a : resolved)
        (a.protocol() == family ? first : other).append(a);
    QList<QHostAddress> out;
    for (qsizetype i = 0; i < qMax(first.size(), other.size()); ++i) {
        if (i < first.size())
            out.append(first[i]);
        if (i < other.size())
            out.append(other[i]);
    }
    return out;
}

ConnectionRace::ConnectionRace(QAbstractSocket* socket, const QString& host, quint16 port, QObject* parent)
    : QObject(parent), m_socket(socket), m_host(host), m_port(port)
{
    m_nextTimer.setSingleShot(true);
    connect(&m_nextTimer, &QTimer::timeout, this, &ConnectionRace::startNext);

    // An IPv6 address as written in an address ("[::1]"): the address alone is
    // what is connected to and what a certificate is checked against.
    if (m_host.startsWith(QLatin1Char('[')) && m_host.endsWith(QLatin1Char(']')))
        m_host = m_host.mid(1, m_host.size() - 2);
    // Results arrive from the event loop, never from inside the constructor: the
    // caller has connected to the signals by then.
    const QHostAddress literal(m_host);
    std::optional<QList<QHostAddress>> known;
    if (!literal.isNull())
        known = QList<QHostAddress>{literal};
    else
        known = overriddenAddresses(m_host);
    if (known) {
        QMetaObject::invokeMethod(this, [this, addresses = *known] { onResolved(addresses); }, Qt::QueuedConnection);
        return;
    }
    m_lookupId = QHostInfo::lookupHost(m_host, this, [this](const QHostInfo& info) {
        m_lookupId = -1;
        onResolved(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>{});
    });
}

ConnectionRace::~ConnectionRace()
{
    cancel();
}

void ConnectionRace::cancel()
{
    m_done = true;
    if (m_lookupId != -1)
        QHostInfo::abortHostLookup(m_lookupId);
    m_lookupId = -1;
    abandonAttempts();
}

void ConnectionRace::onResolved(const QList<QHostAddress>& addresses)
{
    if (m_done)
        return;
    m_addresses = attemptOrder(addresses);
    if (m_addresses.isEmpty()) {
        // Whatever the resolver's reason, as the socket itself tells it.
        giveUp(QAbstractSocket::HostNotFoundError, QStringLiteral("Host not found"));
        return;
    }
    startNext();
}

void ConnectionRace::startNext()
{
    if (m_done || m_next >= m_addresses.size())
        return;
    const QHostAddress address = m_addresses[m_next++];
    auto* attempt = new QTcpSocket(this);
    attempt->setProxy(QNetworkProxy::NoProxy);
    m_attempts.append(attempt);
    connect(attempt, &QAbstractSocket::connected, this, [this, attempt] { onAttemptConnected(attempt); });
    connect(attempt, &QAbstractSocket::errorOccurred, this, [this, attempt] { onAttemptFailed(attempt); });
    if (m_next < m_addresses.size())
        m_nextTimer.start(g_nextAttemptDelayMs.load());
    attempt->connectToHost(address, m_port);
}

void ConnectionRace::onAttemptConnected(QAbstractSocket* attempt)
{
    if (m_done)
        return;
    // Handled here and now, before the attempt's socket reads a byte: what the
    // server says first (a mail server's greeting) waits in the connection for
    // the caller's socket. The connection outlives the attempt's descriptor on a
    // copy of it.
    const int copy = ::fcntl(int(attempt->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    abandonAttempts();
    auto* tls = qobject_cast<QSslSocket*>(m_socket.data());
    if (tls)
        startAfresh(tls);
    if (copy < 0 || !m_socket || !m_socket->setSocketDescriptor(copy, QAbstractSocket::ConnectedState)) {
        if (copy >= 0)
            ::close(copy);
        giveUp(QAbstractSocket::UnknownSocketError,
               m_socket ? m_socket->errorString() : QStringLiteral("The connection has no socket to go to"));
        return;
    }
    if (tls)
        tls->setPeerVerifyName(m_host);
    m_done = true;
    // Whoever listens to the socket hears of the connection as if the socket had
    // made it itself; then the race's caller.
    QPointer<ConnectionRace> alive(this);
    emit m_socket->connected();
    if (alive)
        emit connected();
}

void ConnectionRace::onAttemptFailed(QAbstractSocket* attempt)
{
    if (m_done)
        return;
    const QAbstractSocket::SocketError error = attempt->error();
    const QString reason = attempt->errorString();
    m_attempts.removeAll(attempt);
    drop(attempt);
    if (m_next < m_addresses.size()) {
        // No need to wait out the delay: the next address takes its place now.
        m_nextTimer.stop();
        startNext();
    } else if (m_attempts.isEmpty()) {
        giveUp(error, reason);
    }
}

void ConnectionRace::abandonAttempts()
{
    m_nextTimer.stop();
    for (QAbstractSocket* attempt : std::exchange(m_attempts, {}))
        drop(attempt);
}

// Let go from inside its own signals too: it goes once they are done.
void ConnectionRace::drop(QAbstractSocket* attempt)
{
    attempt->disconnect(this);
    attempt->abort();
    attempt->deleteLater();
}

void ConnectionRace::giveUp(QAbstractSocket::SocketError error, const QString& reason)
{
    abandonAttempts();
    m_done = true;
    emit failed(error, reason);
}

} // namespace platform
