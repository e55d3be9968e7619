#pragma once
// The e-mail notification settings window.
#include <QPointer>
#include <QWidget>

class frmEmailSetup : public QWidget {
    Q_OBJECT
public:
    static frmEmailSetup* get();

private:
    frmEmailSetup();
    static QPointer<frmEmailSetup> s_instance;
};
