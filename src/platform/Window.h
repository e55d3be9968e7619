#pragma once
// Window helpers shared by every window class.
class QEvent;
class QWidget;

namespace platform {

// Shows the window, or brings it to the front when it is shown already.
void showWindow(QWidget* window);

// Places the window (at its current size) in the middle of the main screen, its
// top-left corner on the screen however large the window is.
void centreOnMainScreen(QWidget* window);

// The two state flags a window keeps for saving its geometry: whether it was last
// minimised or maximised. Its Minimize event sets bMin, Maximize sets bMax and
// Restore clears both. A window passes its changeEvent here to raise them.
struct WindowStateFlags {
    bool bMin = false;
    bool bMax = false;

    void Event_Restore();
    void Event_Minimize();
    void Event_Maximize();
    // Raises the event that a window-state change of the window means.
    void stateChanged(const QEvent* event, const QWidget* window);
};

} // namespace platform
