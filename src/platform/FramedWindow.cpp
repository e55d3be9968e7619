/*
 * Ties a window's lifetime to its Wait guards: a close during a granted Wait clears
 * delete-on-close and marks the window, setVisible then refuses to show it, and the Wait's
 * destructor schedules the deletion once the handler returns.
 */
#include "platform/FramedWindow.h"

#include <QCloseEvent>

namespace platform {

FramedWindow::FramedWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void FramedWindow::setVisible(bool visible)
{
    if (visible && m_closeAfterWait)
        return;
    QWidget::setVisible(visible);
}

FramedWindow::Wait::Wait(FramedWindow* window) : m_window(window), m_granted(!window->m_waiting)
{
    m_window->m_waiting = true;
}

FramedWindow::Wait::~Wait()
{
    // An ungranted inner Wait leaves the flag set, since the outer Wait still owns it.
    if (!m_granted)
        return;
    m_window->m_waiting = false;
    if (m_window->m_closeAfterWait)
        m_window->deleteLater();
}

void FramedWindow::changeEvent(QEvent* event)
{
    stateChanged(event, this);
    QWidget::changeEvent(event);
}

void FramedWindow::closeEvent(QCloseEvent* event)
{
    Event_Close();
    if (m_waiting) {
        // Kept until the waiting handler is done; the Wait deletes it then.
        setAttribute(Qt::WA_DeleteOnClose, false);
        m_closeAfterWait = true;
    }
    event->accept();
}

} // namespace platform
