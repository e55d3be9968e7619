#include "platform/Network.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QRegularExpression>

namespace platform {

namespace {
std::optional<QStringList> g_override;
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
    // Nothing but the address: a blank or a line break around it would travel on
    // into the change log's lines.
    for (const QChar c : text)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    // Four decimal parts of 0 to 255: the shorthand forms QHostAddress also takes
    // ("10.1", "127.1") are not what a lookup page sends.
    static const QRegularExpression v4(QStringLiteral(
        "^((25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)\\.){3}(25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)$"));
    if (v4.match(text).hasMatch())
        return true;
    if (!text.contains(QLatin1Char(':')) || text.contains(QLatin1Char('%')))
        return false;
    QHostAddress address;
    return address.setAddress(text) && address.protocol() == QAbstractSocket::IPv6Protocol;
}

} // namespace platform
