#pragma once
// The invisible start-up window: decides what the user sees first.
#include <QWidget>

class frmStartup : public QWidget {
    Q_OBJECT
public:
    static frmStartup* get();

    void doOpen();
    void continueLoad();

private:
    frmStartup();
    void Event_Open();
};
