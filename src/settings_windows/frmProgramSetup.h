#pragma once
// The program notification settings window.
#include <QPointer>
#include <QWidget>

class frmProgramSetup : public QWidget {
    Q_OBJECT
public:
    static frmProgramSetup* get();

private:
    frmProgramSetup();
    static QPointer<frmProgramSetup> s_instance;
};
