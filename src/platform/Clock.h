#pragma once
// The computer's clock. Tests may fix the time the program sees.
#include <QDateTime>
#include <optional>

namespace platform {

QDateTime currentDateTime();
void setClockOverride(std::optional<QDateTime> fixed);

} // namespace platform
