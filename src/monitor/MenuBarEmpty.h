#pragma once
// The shared menu bar without menus, for windows that show no menu of their own.
class QMenuBar;

QMenuBar* MenuBarEmpty();
