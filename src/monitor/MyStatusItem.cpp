#include "monitor/MyStatusItem.h"

#include "core/App.h"
#include "monitor/frmMain.h"
#include "monitor/modMainForm.h"
#include "platform/DebugLog.h"
#include "platform/Window.h"

#include <QClipboard>
#include <QGuiApplication>

void MyStatusItem::Event_Action()
{
    platform::DebugLog(QStringLiteral("Statusitem.Action"));
    run();
}

void MyStatusItem::Event_DoubleAction()
{
    // The debug log only: a box here would interrupt the user for nothing.
    platform::DebugLog(QStringLiteral("Statusitem.DoubleAction"));
}

void MyStatusItem::run() {}

MyStatusMenu::MyStatusMenu()
{
    connect(this, &QMenu::aboutToShow, this, &MyStatusMenu::Event_EnableMenuItems);
}

void MyStatusMenu::Event_EnableMenuItems() {}

MyStatusMenuItem::MyStatusMenuItem(QObject* parent) : platform::PlugMenuItem(QString(), parent)
{
    connect(this, &QAction::triggered, this, &MyStatusMenuItem::Event_Action);
}

void MyStatusMenuItem::Event_Action()
{
    switch (tag()) {
    case 1:
        // The field as it stands now, which may differ from the item's title.
        QGuiApplication::clipboard()->setText(frmMain::get()->txtIntIP->text());
        break;
    case 2:
        QGuiApplication::clipboard()->setText(frmMain::get()->txtExtIP->text());
        break;
    case 3: {
        // The user asked for the window: a hidden start no longer keeps it away.
        App::get().bMin = false;
        frmMain* w = frmMain::get();
        platform::showWindow(w);
        w->setVisible(true);
        break;
    }
    case 4:
        modMainForm::quitApplication();
        break;
    default:
        break;
    }
}
