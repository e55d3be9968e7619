#pragma once
// The program notification settings window: the file the main window launches
// when an address changes and the argument template handed to it, tried out with
// a test launch and kept on OK. Nothing is stored before OK.
#include "platform/FramedWindow.h"

#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmProgramSetup : public platform::FramedWindow {
    Q_OBJECT
public:
    // The open window, or a new one that has read its settings.
    static frmProgramSetup* get();

    // The default argument template in the language of this opening.
    QString sDefaultMessage;
    // Its minimised and maximised flags are the frame's bMin and bMax (this window
    // once spelled the second one bmax).

    // Controls, in creation order.
    QGroupBox* grpProg;
    QLabel* lblPath;
    QLineEdit* txtPath;
    QPushButton* cmdBrowse;
    QLabel* lblInsert;
    QComboBox* cmbInsert;
    QLabel* lblArgs;
    QLineEdit* txtArgs;
    QGroupBox* grpTest;
    QPushButton* cmdTest;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cmdCancel_Action();
    void cmdOK_Action();
    void cmdTest_Action();
    void cmdBrowse_Action();
    void cmbInsert_Change(int row);

protected:
    // Return, wherever no control takes it, presses Browse.
    void keyPressEvent(QKeyEvent* event) override;

private:
    frmProgramSetup();
    void createControls();
    void connectHandlers();
    void Event_Open() override;
    void Event_Close() override;

    static QPointer<frmProgramSetup> s_instance;
};
