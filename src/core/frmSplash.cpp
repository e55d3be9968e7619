// Stand-in splash window: no picture yet, but the same 3000 ms road to the main window.
#include "core/frmSplash.h"

#include "core/modLivery.h"
#include "monitor/frmMain.h"
#include "platform/Window.h"

frmSplash* frmSplash::get()
{
    static frmSplash* instance = nullptr;
    if (!instance)
        instance = new frmSplash();
    return instance;
}

frmSplash::frmSplash()
{
    setFixedSize(480, 320);
    setWindowTitle(modLivery::lvProgName);
    timSplash = new QTimer(this);
    timSplash->setSingleShot(true);
    timSplash->setInterval(3000);
    connect(timSplash, &QTimer::timeout, this, &frmSplash::timSplash_Action);
    timSplash->start();
}

void frmSplash::timSplash_Action()
{
    get()->hide();
    timSplash->stop();
    platform::showWindow(frmMain::get());
}
