#pragma once
#include <QtGlobal>

namespace modSocial {

// The app-store edition starts straight in the main window. Not this build; set
// only here (tests flip it to follow the other road).
inline bool lvAppStore = false;

// Places the social icons on the main window; this build has none.
qint32 arrangeSocialIcons();

} // namespace modSocial
