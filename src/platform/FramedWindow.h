#pragma once
// A window of the program's usual frame: its state changes set its state flags
// (bMin, bMax) and every close raises Event_Close.
//
// A handler that waits inside itself (a blocking fetch, a message box; both let a
// close through) holds a Wait while it does. A close meanwhile takes the window out
// of view at once, and the window is deleted only once the handler is done, so no
// handler ever runs on in a deleted window.
#include "platform/Window.h"

#include <QWidget>

namespace platform {

class FramedWindow : public QWidget, public WindowStateFlags {
    Q_OBJECT
public:
    explicit FramedWindow(QWidget* parent = nullptr);

    // True once the window was closed while a handler waited: it is on its way
    // out, and the window's accessor makes a new one.
    bool isClosedForGood() const { return m_closeAfterWait; }

protected:
    virtual void Event_Close() {}

    // Held by a handler for as long as it waits. While one is held a second is not
    // granted, so a handler is never run again from inside its own wait.
    class Wait {
    public:
        explicit Wait(FramedWindow* window);
        ~Wait();
        Wait(const Wait&) = delete;
        Wait& operator=(const Wait&) = delete;
        bool granted() const { return m_granted; }

    private:
        FramedWindow* m_window;
        bool m_granted;
    };

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_waiting = false;
    bool m_closeAfterWait = false;
};

} // namespace platform
