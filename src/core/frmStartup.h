#pragma once
// The invisible start-up window: decides what the user sees first.
#include <QWidget>

class frmStartup : public QWidget {
    Q_OBJECT
public:
    static frmStartup* get();

    void doOpen();
    void continueLoad();

    // The user accepted the agreement in this run. It stands in for the stored
    // acceptance when the settings store could not keep it.
    bool bAcceptedThisRun = false;

private:
    frmStartup();
    void Event_Open();
};
