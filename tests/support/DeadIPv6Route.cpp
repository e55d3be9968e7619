#include "DeadIPv6Route.h"

#include "platform/Connection.h"

#include <QFile>
#include <QHostAddress>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in6 loopback6(quint16 port)
{
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(port);
    address.sin6_addr = in6addr_loopback;
    return address;
}

QString systemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// True when a connection attempt to ::1 on the port gets no answer at all for a
// while: neither taken nor refused.
bool attemptIsSwallowed(quint16 port)
{
    const int probe = ::socket(AF_INET6, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    const sockaddr_in6 address = loopback6(port);
    bool swallowed = false;
    if (::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0 && errno == EINPROGRESS) {
        pollfd waiting{probe, POLLOUT, 0};
        swallowed = ::poll(&waiting, 1, 300) == 0;
    }
    ::close(probe);
    return swallowed;
}

} // namespace

DeadIPv6Route::DeadIPv6Route(quint16 port) : m_port(port)
{
    m_listener = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) {
        noIPv6 = errno == EAFNOSUPPORT;
        error = systemError("socket");
        return;
    }
    const int on = 1;
    ::setsockopt(m_listener, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    // The port was picked free at 127.0.0.1 only. At ::1 it may still be the local
    // end of a connection that closed a moment ago (tests running beside this one
    // talk over ::1 and leave such ends waiting out their time), which keeps a
    // plain bind out; only a listener there should.
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in6 address = loopback6(port);
    if (::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0) {
        noIPv6 = errno == EADDRNOTAVAIL;
        error = systemError("bind [::1]");
        return;
    }
    // A queue of one that is never taken from: once one connection waits in it,
    // the system drops every further attempt, as a dead route does.
    if (::listen(m_listener, 0) < 0) {
        error = systemError("listen");
        return;
    }
    m_held = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_held < 0 || ::connect(m_held, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0) {
        error = systemError("connect [::1]");
        return;
    }
    if (!attemptIsSwallowed(port)) {
        error = QStringLiteral("a connection attempt to [::1]:%1 was answered").arg(port);
        return;
    }
    platform::setHostAddressesOverride(QHash<QString, QList<QHostAddress>>{
        {kName, {QHostAddress(QHostAddress::LocalHostIPv6), QHostAddress(QHostAddress::LocalHost)}}});
}

DeadIPv6Route::~DeadIPv6Route()
{
    platform::setHostAddressesOverride(std::nullopt);
    if (m_held >= 0)
        ::close(m_held);
    if (m_listener >= 0)
        ::close(m_listener);
}

void DeadIPv6Route::revive()
{
    const int waiting = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (waiting >= 0)
        ::close(waiting);
    ::fcntl(m_listener, F_SETFL, ::fcntl(m_listener, F_GETFL) | O_NONBLOCK);
}

int DeadIPv6Route::attemptsUnderWay() const
{
    QFile table(QStringLiteral("/proc/net/tcp6"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    // The table writes an address as four 32-bit words in the machine's byte
    // order, the port in hex, and the state "02" for an attempt still waiting
    // for its answer (SYN_SENT).
    QByteArray peer;
    for (int word = 0; word < 4; ++word) {
        quint32 value;
        std::memcpy(&value, in6addr_loopback.s6_addr + 4 * word, sizeof value);
        peer += QByteArray::number(value, 16).rightJustified(8, '0').toUpper();
    }
    peer += ':' + QByteArray::number(m_port, 16).rightJustified(4, '0').toUpper();
    int n = 0;
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() > 3 && fields[2] == peer && fields[3] == "02")
            ++n;
    }
    return n;
}

QString DeadIPv6Route::url(const QString& scheme, const QString& path) const
{
    return QStringLiteral("%1://%2:%3%4").arg(scheme, kName).arg(m_port).arg(path);
}
