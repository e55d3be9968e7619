#pragma once
// The one way the program ends. Every quit path (main window closed, agreement
// declined, status-bar menu) comes here.
#include <functional>

namespace platform {

void Quit(int exitCode = 0);

// True once Quit has been asked for; the exit code asked for.
bool quitRequested();
int quitExitCode();

// Tests record the quit instead of ending the test program. Returns the previous handler.
using QuitHandler = std::function<void(int)>;
QuitHandler setQuitHandler(QuitHandler handler);

} // namespace platform
