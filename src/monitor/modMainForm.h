#pragma once
// Dressing the main window as it opens: icons, translation, the brand's layout
// and the saved geometry; and what its toolbar and menu commands do.
#include <QString>

namespace modMainForm {

// The main window's opening sequence, run once by its open event.
void handleFormOpen();
// Fits the main window to the brand settings.
void initMainForm();

// A click on a toolbar button, by the button's name: the brand's websites open
// here, everything else goes to the program's own toolbar commands.
void handleTbMainClickGlobal(const QString& name);

// One tick of the banner timer: the next banner once the current one has had its time.
void handleTimBanner();
// A press on the banner: its page opens in the browser.
void handleBannerMousedown();

// A command of the main window's menus, by the item's name: the connection
// settings, language, about and help windows.
void handleMenuGlobal(const QString& name);

// The application's quit: the main window closes, keeping its geometry, and its
// close ends the program.
void quitApplication();

} // namespace modMainForm
