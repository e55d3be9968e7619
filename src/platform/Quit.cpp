#include "platform/Quit.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace platform {

namespace {
QuitHandler& handlerSlot()
{
    static QuitHandler handler;
    return handler;
}
bool g_requested = false;
int g_code = 0;
} // namespace

QuitHandler setQuitHandler(QuitHandler handler)
{
    QuitHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

bool quitRequested() { return g_requested; }
int quitExitCode() { return g_code; }

void Quit(int exitCode)
{
    g_requested = true;
    g_code = exitCode;
    if (handlerSlot()) {
        handlerSlot()(exitCode);
        return;
    }
    // exit() only ends a running event loop; main() checks quitRequested() for a
    // quit asked for before the loop started.
    QCoreApplication::exit(exitCode);
}

} // namespace platform
