#pragma once
// The e-mail notification settings window: the mail server and account, the
// message template with its placeholders, presets of well-known mail services,
// Easy mode with the built-in account, and a test send whose conversation with
// the server shows in the window. OK stores the settings; the automatic e-mail
// of an address change reads them.
#include "BuildConfig.h"
#include "platform/FramedWindow.h"

#include <QPointer>
#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class clsSMTP;
namespace platform {
class PictureButton;
}

class frmEmailSetup : public platform::FramedWindow {
    Q_OBJECT
public:
    // The single window, created and opened on first use; callers show it.
    static frmEmailSetup* get();

    // What the fields show while nothing is stored.
    static const QString ExampleServer;
    static const QString ExampleAddress;

    // The built-in account of Easy mode, from the brand build's settings (tests
    // give their own). Without both, the build offers no Easy mode.
    static inline QString EasyAccount = QString::fromUtf8(BuildConfig::easyAccount);
    static inline QString EasyPassword = QString::fromUtf8(BuildConfig::easyPassword);

    // The default message template in the current language, built at every opening.
    QString sDefaultMessage;
    // The sign-up page of the preset chosen last.
    QString sLaunch;

    // Controls, in creation order.
    QGroupBox* GroupBox1 = nullptr;
    QPlainTextEdit* EditField1 = nullptr;
    QLabel* lblInsert = nullptr;
    QComboBox* cmbInsert = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOK = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* lblLogin = nullptr;
    QLabel* lblEmailFrom = nullptr;
    QLineEdit* txtEmailFrom = nullptr;
    QLineEdit* txtServer = nullptr;
    QLabel* lblServer = nullptr;
    QLabel* lblPresets = nullptr;
    QComboBox* cmbPresets = nullptr;
    QComboBox* cmbFormat = nullptr;
    QLabel* lblFormat = nullptr;
    QLabel* lblPort = nullptr;
    QLineEdit* txtPort = nullptr;
    QLineEdit* txtEmailTo = nullptr;
    QLabel* lblEmailTo = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    QCheckBox* chkSSL = nullptr;
    QCheckBox* chkAuth = nullptr;
    QLineEdit* txtUsername = nullptr;
    platform::PictureButton* cmdLaunch = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdTest = nullptr;
    QListWidget* lstEmailStatus = nullptr;
    QCheckBox* chkEasy = nullptr;

    // Control events.
    void cmbInsert_Change(QComboBox* box);
    void cmdCancel_Action(QPushButton* button);
    void cmdOK_Action(QPushButton* button);
    void cmbPresets_Change(QComboBox* box);
    void cmdLaunch_Action(platform::PictureButton* button);
    void cmdCopy_Action(QPushButton* button);
    void cmdTest_Action(QPushButton* button);
    void chkEasy_Action(QCheckBox* box);

    // Easy mode on: the built-in account fills the fields and only the recipient
    // stays to be typed. Off: the fields are editable again, keeping their values.
    void setEasy(bool on);

private:
    frmEmailSetup();
    void Event_Open() override;
    void Event_Close() override;
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void bindEvents();
    // Ends the window's own test send, if it still runs, without a word.
    void endOwnTest();

    // The client made at opening: its preset table serves the preset list for as
    // long as the window is open, whichever client sends meanwhile.
    std::shared_ptr<clsSMTP> m_presets;
    // The client of the window's latest test send.
    std::shared_ptr<clsSMTP> m_test;

    static QPointer<frmEmailSetup> s_instance;
};
