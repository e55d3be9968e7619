#pragma once
// The language window.
#include <QPointer>
#include <QWidget>

class frmLangs : public QWidget {
    Q_OBJECT
public:
    static frmLangs* get();

private:
    frmLangs();
    static QPointer<frmLangs> s_instance;
};
