#include "core/App.h"

#include "core/frmStartup.h"
#include "core/modLivery.h"
#include "localization/modLanguages.h"
#include "monitor/MyStatusItem.h"
#include "platform/DebugLog.h"
#include "platform/Quit.h"
#include "platform/Resources.h"

#include <QApplication>

App& App::get()
{
    static App* instance = new App();
    return *instance;
}

App::App() = default;
App::~App() = default;

int App::run()
{
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setOrganizationName(QStringLiteral("Ostrell"));
    // The program lives on in its status-bar item and quits only through its own
    // quit routine, whichever windows are closed.
    QApplication::setQuitOnLastWindowClosed(false);

    Event_Open();
    // A quit asked for while the program was opening (from inside a message box,
    // before the loop runs) would be lost on a loop that has not started: it ends
    // the run here instead.
    const int code = platform::quitRequested() ? platform::quitExitCode() : QApplication::exec();
    Event_Close();
    return code;
}

void App::Event_Open()
{
    platform::DebugLog(QStringLiteral("start: status item"));
    m_statusItem = std::make_unique<MyStatusItem>();
    mStatusItem = m_statusItem.get();
    // The picture first: a tray item shown without one is an empty slot (and Qt
    // says so on every start).
    mStatusItem->setImage(platform::PlugImage(platform::resourcePicture(QStringLiteral("icon16bw.png")),
                                              platform::resourcePicture(QStringLiteral("icon16bwMask.png"))));
    mStatusItem->CreateMenuRight(-1.0);
    mStatusItem->setHighlightMode(true);
    mStatusItem->SendActionOn(6);

    modLivery::eventAppOpen();

    // The item's title: the program name (in the current language for the brand
    // that asks for it), now that both are known.
    if (modLivery::lvCustID == 6 && !modLanguages::lvCaptionLocal.isEmpty())
        mStatusItem->setTitle(modLanguages::lvCaptionLocal);
    else
        mStatusItem->setTitle(modLivery::lvProgName);

    platform::DebugLog(QStringLiteral("start: first window"));
    frmStartup::get()->doOpen();
}

void App::Event_Close() {}
