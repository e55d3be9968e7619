/*
 * Writes each debug line to the korvane logging category, then hands it to the sink when one is
 * set.
 */
#include "platform/DebugLog.h"

#include <QLoggingCategory>

// Off unless asked for (QT_LOGGING_RULES="korvane.debug=true").
Q_LOGGING_CATEGORY(lcKorvane, "korvane", QtInfoMsg)

namespace platform {

namespace {
DebugLogSink& sinkSlot()
{
    // A function-local static, so the sink exists before any caller's first use.
    static DebugLogSink sink;
    return sink;
}
} // namespace

void setDebugLogSink(DebugLogSink sink)
{
    sinkSlot() = std::move(sink);
}

void DebugLog(const QString& line)
{
    qCDebug(lcKorvane).noquote() << line;
    if (sinkSlot())
        sinkSlot()(line);
}

} // namespace platform
