#pragma once
// Gives the brand configuration this build's values.
#include "BuildConfig.h"

#include <QString>

namespace modDoLivery {

// Where this build's banner list lives; doLivery gives it to the brand's banner
// address. Tests point it at a loopback server.
inline QString bannerListAddress = QStringLiteral("http://") + QString::fromUtf8(BuildConfig::webHost)
                                 + QStringLiteral("/banner/korvane/code.html");

void doLivery();
// Fills the icon table; called at the end of doLivery.
void initIcons();
// The ordinary start: the splash window, then the main window.
void launchFull();
// Build-specific changes to the main window after its standard set-up; none here.
void doCustomChanges();

} // namespace modDoLivery
