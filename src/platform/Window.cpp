/*
 * Window helpers that bring a window to the front and centre it on the primary screen, plus flags
 * recording the last minimised or maximised state. WindowStateFlags::stateChanged reads the
 * window's state on a WindowStateChange event and calls one of its three Event_ methods, which set
 * or clear bMin and bMax.
 */
#include "platform/Window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

void showWindow(QWidget* window)
{
    if (!window)
        return;
    // Only the minimised bit is cleared, so a maximised window that was minimised comes back
    // maximised.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void centreOnMainScreen(QWidget* window)
{
    if (!window)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A window larger than the screen keeps its top-left corner, and so its title
    // bar, on the screen.
    const QRect area = screen->availableGeometry();
    // Worked: with an area 1920 wide at x 0 and a window 2000 wide, x = max(0, -40) = 0.
    window->move(qMax(area.x(), area.x() + (area.width() - window->width()) / 2),
                 qMax(area.y(), area.y() + (area.height() - window->height()) / 2));
}

void WindowStateFlags::Event_Restore()
{
    bMin = false;
    bMax = false;
}

void WindowStateFlags::Event_Minimize()
{
    bMin = true;
}

void WindowStateFlags::Event_Maximize()
{
    bMax = true;
}

void WindowStateFlags::stateChanged(const QEvent* event, const QWidget* window)
{
    if (!event || !window || event->type() != QEvent::WindowStateChange)
        return;
    // Minimised is tested first, so minimising a maximised window sets bMin and leaves bMax true.
    if (window->windowState() & Qt::WindowMinimized)
        Event_Minimize();
    else if (window->windowState() & Qt::WindowMaximized)
        Event_Maximize();
    else
        Event_Restore();
}

} // namespace platform
