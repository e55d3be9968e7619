#pragma once
// The website notification settings window.
#include <QPointer>
#include <QWidget>

class frmWebsiteSetup : public QWidget {
    Q_OBJECT
public:
    static frmWebsiteSetup* get();

private:
    frmWebsiteSetup();
    static QPointer<frmWebsiteSetup> s_instance;
};
