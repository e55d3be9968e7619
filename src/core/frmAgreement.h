#pragma once
// The agreement window: the user accepts the user agreement before going on.
#include <QPointer>
#include <QWidget>

class frmAgreement : public QWidget {
    Q_OBJECT
public:
    static frmAgreement* get();

private:
    frmAgreement();
    static QPointer<frmAgreement> s_instance;
};
