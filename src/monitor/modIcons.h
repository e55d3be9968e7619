#pragma once
// The icon table: pictures for the main window's toolbar buttons and menus, looked
// up by key.
#include "monitor/clsIcons.h"

#include <QList>
#include <QtGlobal>

namespace modIcons {

inline QList<clsIcons> aIconArray;
inline qint32 iIconCount = 0;

} // namespace modIcons
