#pragma once
// A window of the program's usual frame: it ends when closed, its state changes
// set its state flags (bMin, bMax) and every close raises Event_Close.
//
// A handler that waits inside itself (a blocking fetch, a message box, a file
// dialog; each lets a close through) holds a Wait while it does. A close meanwhile
// takes the window out of view at once, and the window is deleted only once the
// handler is done, so no handler ever runs on in a deleted window.
#include "platform/Window.h"

#include <QPointer>
#include <QWidget>

namespace platform {

class FramedWindow : public QWidget, public WindowStateFlags {
    Q_OBJECT
public:
    explicit FramedWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // True once the window was closed while a handler waited: it is on its way
    // out, and the window's accessor makes a new one.
    bool isClosedForGood() const { return m_closeAfterWait; }

    // A window on its way out is not shown again, not even by the opener that
    // gets it back from an opening it was closed in.
    void setVisible(bool visible) override;

protected:
    virtual void Event_Open() {}
    virtual void Event_Close() {}

    // The accessor of a window that is open once at a time: the open window, or a
    // new one from make, opened. The new one is stored before it opens, so whoever
    // asks while its opening waits gets this same window rather than a second.
    template <class W, class Make>
    static W* openOnce(QPointer<W>& instance, Make make)
    {
        if (!instance || instance->isClosedForGood()) {
            instance = make();
            static_cast<FramedWindow*>(instance.data())->Event_Open();
        }
        return instance;
    }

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
