#include "core/frmSplash.h"

#include "core/modLivery.h"
#include "monitor/frmMain.h"
#include "platform/Controls.h"
#include "platform/Resources.h"
#include "platform/Window.h"

#include <QCloseEvent>

frmSplash* frmSplash::get()
{
    static frmSplash* instance = nullptr;
    if (!instance) {
        instance = new frmSplash();
        instance->Event_Open();
        instance->show();
    }
    return instance;
}

frmSplash::frmSplash()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setFixedSize(480, 320);
    platform::centreOnMainScreen(this);

    imgSplash = platform::addControl(this, new platform::ImageWell(this), QStringLiteral("imgSplash"));
    imgSplash->setPixmap(platform::resourcePicture(QStringLiteral("programsplash.jpg")));
    imgSplash->setGeometry(0, 0, 480, 320);

    // The three seconds count from here, not from the first paint.
    timSplash = platform::addControl(this, new QTimer(this), QStringLiteral("timSplash"));
    timSplash->setSingleShot(true);
    timSplash->setInterval(3000);
    connect(timSplash, &QTimer::timeout, this, &frmSplash::timSplash_Action);
    timSplash->start();
}

void frmSplash::Event_Open()
{
    setWindowTitle(modLivery::lvProgName);
}

void frmSplash::timSplash_Action()
{
    // Hidden, never closed: the window stays for the run. The main window opens
    // only once the splash has gone.
    get()->hide();
    timSplash->stop();
    platform::showWindow(frmMain::get());
}

void frmSplash::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
