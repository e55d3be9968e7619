#include "core/App.h"
#include "platform/Quit.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setOrganizationName(QStringLiteral("Ostrell"));
    // The program lives on in its status-bar item and quits only through its own
    // quit routine, whichever windows are closed.
    QApplication::setQuitOnLastWindowClosed(false);

    App::get().Event_Open();
    const int code = platform::quitRequested() ? platform::quitExitCode() : app.exec();
    App::get().Event_Close();
    return code;
}
