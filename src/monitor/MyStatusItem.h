#pragma once
// The program's status-bar item, its menu and the menu's items.
#include "platform/StatusItem.h"

class MyStatusItem : public platform::PlugStatusItem {
    Q_OBJECT
public:
    MyStatusItem() = default;
    void Event_Action() override;
    void Event_DoubleAction() override;
    void run();
};

class MyStatusMenu : public platform::PlugMenu {
    Q_OBJECT
public:
    MyStatusMenu();
    // The menu is about to show; its items keep the state they were built with.
    void Event_EnableMenuItems();
};

// An item of the status-bar menu; its tag says what choosing it does.
class MyStatusMenuItem : public platform::PlugMenuItem {
    Q_OBJECT
public:
    explicit MyStatusMenuItem(QObject* parent = nullptr);
    // 1 and 2 copy the internal and the external address, 3 shows the main
    // window, 4 quits.
    void Event_Action();
};
