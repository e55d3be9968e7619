#pragma once
// The splash window: the program's picture for three seconds, then the main window.
#include <QTimer>
#include <QWidget>

namespace platform {
class ImageWell;
}

class frmSplash : public QWidget {
    Q_OBJECT
public:
    // The single splash window, created (and shown) on first use.
    static frmSplash* get();

    platform::ImageWell* imgSplash = nullptr;
    QTimer* timSplash = nullptr;

    void timSplash_Action();

protected:
    // The splash has no close box and goes away by itself.
    void closeEvent(QCloseEvent* event) override;

private:
    frmSplash();
    void Event_Open();
};
