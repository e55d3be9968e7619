#pragma once
// The icon table: pictures for a window's toolbar buttons, bevel buttons and menus,
// looked up by the window key, "_" and the control's name, so a brand can give
// them its own pictures without touching the windows.
#include "monitor/clsIcons.h"

#include <QList>
#include <QPixmap>
#include <QtGlobal>

class QWidget;

namespace modIcons {

inline QList<clsIcons> aIconArray;
inline qint32 iIconCount = 0;

// The picture of the entry of that name, letter case aside; when several entries
// share a name the last one wins. A null picture when no entry has it.
QPixmap getIcon(const QString& name);

// Gives every toolbar button, bevel button, menu and menu item (two levels) of the
// window the table's picture for it. Controls without an entry keep theirs.
void changeFormIcons(QWidget* window, const QString& windowKey);

} // namespace modIcons
