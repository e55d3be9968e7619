#pragma once
// The help window.
#include <QPointer>
#include <QWidget>

class frmHelp : public QWidget {
    Q_OBJECT
public:
    static frmHelp* get();

private:
    frmHelp();
    static QPointer<frmHelp> s_instance;
};
