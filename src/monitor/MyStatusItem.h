#pragma once
// The program's status-bar item and its menu.
#include "platform/StatusItem.h"

class MyStatusItem : public platform::PlugStatusItem {
    Q_OBJECT
public:
    MyStatusItem() = default;
    void Action() override;
    void DoubleClick() override;
};

class MyStatusMenu : public platform::PlugMenu {
    Q_OBJECT
public:
    MyStatusMenu() = default;
};
