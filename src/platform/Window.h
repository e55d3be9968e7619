#pragma once
// Window helpers shared by every window class.
class QWidget;

namespace platform {

// Shows the window, or brings it to the front when it is shown already.
void showWindow(QWidget* window);

// Places the window (at its current size) in the middle of the main screen.
void centreOnMainScreen(QWidget* window);

} // namespace platform
