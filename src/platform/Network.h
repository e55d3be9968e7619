#pragma once
// The computer's network interfaces, as the address monitor sees them, and the
// port an outgoing connection is opened on.
#include <QHash>
#include <QStringList>
#include <optional>

namespace platform {

// One address per interface that is up and is not the loopback, in the system's
// order: the interface's first IPv4 address, or "0.0.0.0" when it has none.
// Temporary IPv6 addresses change by design every day and loopback never changes,
// so neither tells the user anything.
QStringList interfaceAddresses();

// Tests decide the interfaces the program sees (nullopt: the real ones again).
void setInterfaceAddressesOverride(std::optional<QStringList> addresses);

// The port the SMTP client's connection meant for `port` is opened on: always
// `port` itself in the program. Tests point a port that only the superuser may
// listen on (465, say) at a loopback server of their own, so the program's own
// choice of port and of how to speak on it is what they hold (nullopt: no
// redirection).
quint16 connectionPort(quint16 port);
void setConnectionPortOverride(std::optional<QHash<quint16, quint16>> redirects);

// True when the text, as it stands, is an address that inet_pton takes: an IPv4
// address in dotted-decimal form or an IPv6 address in text form. Nothing around it.
bool isIpAddress(const QString& text);

} // namespace platform
