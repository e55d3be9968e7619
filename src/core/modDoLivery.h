#pragma once
// Gives the brand configuration this build's values.

namespace modDoLivery {

void doLivery();
// Fills the icon table; called at the end of doLivery.
void initIcons();
// The ordinary start: the splash window, then the main window.
void launchFull();
// Build-specific changes to the main window after its standard set-up; none here.
void doCustomChanges();

} // namespace modDoLivery
