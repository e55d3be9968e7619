#pragma once
// The splash window: shown for three seconds, then the main window.
#include <QTimer>
#include <QWidget>

class frmSplash : public QWidget {
    Q_OBJECT
public:
    static frmSplash* get();

    QTimer* timSplash = nullptr;
    void timSplash_Action();

private:
    frmSplash();
};
