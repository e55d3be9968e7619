#pragma once
// The about window.
#include <QPointer>
#include <QWidget>

class frmAbout : public QWidget {
    Q_OBJECT
public:
    static frmAbout* get();

private:
    frmAbout();
    static QPointer<frmAbout> s_instance;
};
