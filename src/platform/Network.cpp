#include "platform/Network.h"

#include <QByteArray>
#include <QNetworkInterface>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace platform {

namespace {
std::optional<QStringList> g_override;
std::optional<QHash<quint16, quint16>> g_portOverride;
}

quint16 connectionPort(quint16 port)
{
    return g_portOverride ? g_portOverride->value(port, port) : port;
}

void setConnectionPortOverride(std::optional<QHash<quint16, quint16>> redirects)
{
    g_portOverride = std::move(redirects);
}

QStringList interfaceAddresses()
{
    if (g_override)
        return *g_override;
    QStringList out;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& nic : interfaces) {
        const auto flags = nic.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        QString address = QStringLiteral("0.0.0.0");
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                address = entry.ip().toString();
                break;
            }
        }
        out.append(address);
    }
    return out;
}

void setInterfaceAddressesOverride(std::optional<QStringList> addresses)
{
    g_override = std::move(addresses);
}

bool isIpAddress(const QString& text)
{
    // Exactly what the system's own address parser takes, and nothing around it:
    // a blank or a line end would travel on into the change log's lines, and looser
    // readers take forms no lookup page sends ("+0::1", "::0x1", nine groups, "10.1").
    // Only ASCII goes to it, so no character is lost or changed on the way (an
    // embedded NUL would end the C string early).
    for (const QChar c : text)
        if (c.unicode() == 0 || c.unicode() >= 0x80)
            return false;
    const QByteArray bytes = text.toLatin1();
    in_addr v4{};
    if (::inet_pton(AF_INET, bytes.constData(), &v4) == 1)
        return true;
    in6_addr v6{};
    return ::inet_pton(AF_INET6, bytes.constData(), &v6) == 1;
}

} // namespace platform
