/*
 * Returns the fixed time while an override is set, otherwise the system's current time.
 */
#include "platform/Clock.h"

namespace platform {

namespace {
std::optional<QDateTime> g_fixed;
}

QDateTime currentDateTime()
{
    return g_fixed ? *g_fixed : QDateTime::currentDateTime();
}

void setClockOverride(std::optional<QDateTime> fixed)
{
    g_fixed = std::move(fixed);
}

} // namespace platform
