#pragma once
// The connection settings window: how every web request of the program reaches the
// internet (no proxy, the automatic setting, or a manual HTTP proxy with optional
// credentials), and a connection test that fetches a page through that choice.
// There is no OK: every change is stored at once.
#include "platform/FramedWindow.h"

#include <QPointer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class HtmlView;
class UpDownArrows;
} // namespace platform

class frmProxy : public platform::FramedWindow {
    Q_OBJECT
public:
    static frmProxy* get();

    QString sFormName;

    // Controls, in creation order.
    QGroupBox* grpProxy;
    QRadioButton* rbProxy(int index) const;
    QGroupBox* grpManual;
    QLabel* lblPassword;
    QLabel* lblUsername;
    QLabel* lblPort;
    QLabel* lblProxy;
    platform::UpDownArrows* UpDownArrows1;
    QCheckBox* chkAuth;
    QLineEdit* txtServer;
    QLineEdit* txtPort;
    QLineEdit* txtUser;
    QLineEdit* txtPass;
    QLabel* txtStatus;
    QGroupBox* grpTest;
    QPushButton* cmdGO;
    QLabel* lblURL;
    platform::HtmlView* HTMLViewer1;
    QLineEdit* txtURL;
    QPlainTextEdit* ta1;

    void rbProxy_Action(QRadioButton* button);
    void UpDownArrows1_Down();
    void UpDownArrows1_Up();
    void chkAuth_Action();
    void txtServer_KeyUp();
    void txtPort_KeyUp();
    void txtUser_KeyUp();
    void txtPass_KeyUp();
    void cmdGO_Action();
    void saveProxy();

private:
    frmProxy();
    void createControls();
    void connectHandlers();
    void Event_Open() override;
    void Event_Close() override;
    void stepPort(int step);

    static QPointer<frmProxy> s_instance;
    QRadioButton* m_rbProxy0;
    QRadioButton* m_rbProxy1;
    QRadioButton* m_rbProxy3;
};
