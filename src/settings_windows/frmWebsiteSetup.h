#pragma once
// The website notification settings window: the address the main window calls
// when an address changes, typed as a template with the address placeholders,
// tried out with a test fetch and kept on OK. Nothing is stored before OK.
#include "platform/FramedWindow.h"

#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmWebsiteSetup : public platform::FramedWindow {
    Q_OBJECT
public:
    // The open window, or a new one that has read its settings.
    static frmWebsiteSetup* get();

    // The default address template in the language of this opening; the frame
    // keeps the minimised and maximised flags (bMin, bMax).
    QString sDefaultMessage;

    // Controls, in creation order.
    QGroupBox* grpWeb;
    QLabel* lblURL;
    QLineEdit* txtURL;
    QLabel* lblInsert;
    QComboBox* cmbInsert;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QGroupBox* grpTest;
    QPushButton* cmdTest;
    QPlainTextEdit* taTest;

    void cmbInsert_Change(int row);
    void cmdOK_Action();
    void cmdCancel_Action();
    void cmdTest_Action();

private:
    frmWebsiteSetup();
    void createControls();
    void connectHandlers();
    void Event_Open() override;
    void Event_Close() override;

    static QPointer<frmWebsiteSetup> s_instance;
};
