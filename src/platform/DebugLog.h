#pragma once
// The system debug log: one line at a time. Tests can listen in to follow the
// order in which the program did things.
#include <QString>
#include <functional>

namespace platform {

void DebugLog(const QString& line);

using DebugLogSink = std::function<void(const QString&)>;
// Sends every further line to the sink as well (an empty sink stops it).
void setDebugLogSink(DebugLogSink sink);

} // namespace platform
