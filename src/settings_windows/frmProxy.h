#pragma once
// The connection (proxy) settings window.
#include <QPointer>
#include <QWidget>

class frmProxy : public QWidget {
    Q_OBJECT
public:
    static frmProxy* get();

private:
    frmProxy();
    static QPointer<frmProxy> s_instance;
};
