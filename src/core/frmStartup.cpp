/*
 * Decides the first window of a run. App-store builds go straight to the main window. Otherwise
 * the agreement window is shown until it is accepted, either in the settings store or this run.
 * After that, modDoLivery::launchFull continues the start.
 */
#include "core/frmStartup.h"

#include "core/frmAgreement.h"
#include "core/modDoLivery.h"
#include "core/modPalisade.h"
#include "core/modSocial.h"
#include "localization/modLanguages.h"
#include "monitor/MenuBarEmpty.h"
#include "monitor/frmMain.h"
#include "platform/Window.h"

frmStartup* frmStartup::get()
{
    static frmStartup* instance = nullptr;
    if (!instance) {
        instance = new frmStartup();
        // Runs only on first creation, so only the first get() opens a window; later starts go
        // through doOpen.
        instance->Event_Open();
    }
    return instance;
}

frmStartup::frmStartup()
{
    setWindowTitle(QStringLiteral("Untitled"));
    resize(600, 400);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
}

void frmStartup::Event_Open()
{
    setVisible(false);
    doOpen();
}

void frmStartup::doOpen()
{
    modLanguages::bChoseLang = true;
    if (modSocial::lvAppStore) {
        platform::showWindow(frmMain::get());
        return;
    }
    // bAcceptedThisRun is checked first, so an acceptance the settings store failed to save still
    // gets past this point.
    if (!bAcceptedThisRun && modPalisade::getPrefsData(QStringLiteral("UserAgreement2"), QString()).isEmpty()) {
        platform::showWindow(frmAgreement::get());
        return;
    }
    modLanguages::bChoseLang = true;
    continueLoad();
}

void frmStartup::continueLoad()
{
    modDoLivery::launchFull();
}
