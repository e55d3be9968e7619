/*
 * Makes one menu bar without menus on first call and returns it on every call.
 */
#include "monitor/MenuBarEmpty.h"

#include <QMenuBar>

QMenuBar* MenuBarEmpty()
{
    static QMenuBar* bar = new QMenuBar();
    return bar;
}
