#pragma once
// The computer's network interfaces, as the address monitor sees them.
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

// True when the text, as it stands, is an address that inet_pton takes: an IPv4
// address in dotted-decimal form or an IPv6 address in text form. Nothing around it.
bool isIpAddress(const QString& text);

} // namespace platform
