/*
 * The program notification settings window, built once through get() and filled from stored
 * preferences in Event_Open. Event_Open builds sDefaultMessage in the current language before
 * reading the stored arguments, so it serves both as their default and as the Insert list's
 * Default row. OK stores path, arguments and a setup flag, then ticks the main window's program
 * boxes through NotificationSetup. Cancel stores nothing, and closing saves only the window
 * geometry.
 */
#include "settings_windows/frmProgramSetup.h"

#include "core/modPalisade.h"
#include "core/modUsefulFunctions.h"
#include "localization/modLanguages.h"
#include "monitor/frmMain.h"
#include "platform/Controls.h"
#include "platform/EdgeLocks.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "settings_windows/NotificationSetup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The QPointer reads null once the window is deleted.
QPointer<frmProgramSetup> frmProgramSetup::s_instance;

frmProgramSetup* frmProgramSetup::get()
{
    return openOnce(s_instance, [] { return new frmProgramSetup(); });
}

frmProgramSetup::frmProgramSetup()
{
    // A minimise button but no maximise button, matching the fixed size set below.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("Program Notification Setup"));
    setFixedSize(603, 281);
    createControls();
    connectHandlers();
    // The saved geometry, when there is one, moves it on opening.
    platform::centreOnMainScreen(this);
}

void frmProgramSetup::createControls()
{
    grpProg = platform::addControl(this, new platform::GroupBox(QStringLiteral("Program Notification"), this), QStringLiteral("grpProg"));
    lblPath = platform::addControl(this, new QLabel(QStringLiteral("Path:"), grpProg), QStringLiteral("lblPath"));
    txtPath = platform::addControl(this, new QLineEdit(grpProg), QStringLiteral("txtPath"));
    cmdBrowse = platform::addControl(this, new QPushButton(QStringLiteral("Browse"), grpProg), QStringLiteral("cmdBrowse"));
    lblInsert = platform::addControl(this, new QLabel(QStringLiteral("Insert:"), grpProg), QStringLiteral("lblInsert"));
    cmbInsert = platform::addControl(this, new QComboBox(grpProg), QStringLiteral("cmbInsert"));
    lblArgs = platform::addControl(this, new QLabel(QStringLiteral("Arguments:"), grpProg), QStringLiteral("lblArgs"));
    // This English starting text is overwritten in Event_Open by the stored arguments or by
    // sDefaultMessage.
    txtArgs = platform::addControl(this, new QLineEdit(QStringLiteral("int=$Internal$ ext=$External$"), grpProg),
                                   QStringLiteral("txtArgs"));
    grpTest = platform::addControl(this, new platform::GroupBox(QStringLiteral("Test Program"), this), QStringLiteral("grpTest"));
    cmdTest = platform::addControl(this, new QPushButton(QStringLiteral("Test"), grpTest), QStringLiteral("cmdTest"));
    cmdOK = platform::addControl(this, new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    cmdCancel = platform::addControl(this, new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancel"));

    lblPath->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblInsert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblArgs->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Not editable, so the list changes only by picking a row, which raises activated.
    cmbInsert->setEditable(false);
    for (QLineEdit* field : {txtPath, txtArgs})
        platform::keepTallEnoughForText(field);
    // These English rows are replaced in Event_Open by fillInsertList with the captions of the
    // current language.
    cmbInsert->addItems({QStringLiteral("Internal"), QStringLiteral("External"), QStringLiteral("Default")});
    cmbInsert->setCurrentIndex(0);
    // Return is taken by the window for Browse (keyPressEvent), never by a button.
    for (QPushButton* b : {cmdBrowse, cmdTest, cmdOK, cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Five columns: Path spans columns 1 to 3 with Browse in 4, the Insert label and list sit
    // under the right half in columns 2 to 4, and Arguments spans 1 to 4. Only column 1 stretches.
    auto* prog = new QGridLayout(grpProg);
    prog->addWidget(lblPath, 0, 0);
    prog->addWidget(txtPath, 0, 1, 1, 3);
    prog->addWidget(cmdBrowse, 0, 4);
    prog->addWidget(lblInsert, 1, 2);
    prog->addWidget(cmbInsert, 1, 3, 1, 2);
    prog->addWidget(lblArgs, 2, 0);
    prog->addWidget(txtArgs, 2, 1, 1, 4);
    prog->setColumnStretch(1, 1);

    auto* test = new QHBoxLayout(grpTest);
    test->addWidget(cmdTest);
    test->addStretch(1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* window = new QVBoxLayout(this);
    window->addWidget(grpProg);
    window->addWidget(grpTest);
    // The stretch keeps the groups at the top and the OK and Cancel row at the bottom of the
    // fixed-size window.
    window->addStretch(1);
    window->addLayout(buttons);

    // Tab goes from Arguments up to Insert, although Insert sits above Arguments in the layout.
    setTabOrder(txtPath, cmdBrowse);
    setTabOrder(cmdBrowse, txtArgs);
    setTabOrder(txtArgs, cmbInsert);
    setTabOrder(cmbInsert, cmdTest);
    setTabOrder(cmdTest, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
}

void frmProgramSetup::connectHandlers()
{
    connect(cmdCancel, &QPushButton::clicked, this, &frmProgramSetup::cmdCancel_Action);
    connect(cmdOK, &QPushButton::clicked, this, &frmProgramSetup::cmdOK_Action);
    connect(cmdTest, &QPushButton::clicked, this, &frmProgramSetup::cmdTest_Action);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmProgramSetup::cmdBrowse_Action);
    // A row the user picks, also the one already showing; filling the list picks nothing.
    connect(cmbInsert, &QComboBox::activated, this, &frmProgramSetup::cmbInsert_Change);
}

void frmProgramSetup::Event_Open()
{
    modUsefulFunctions::AdjustButtons(this);
    modLanguages::translateForm(this, QStringLiteral("FRMPROGRAMSETUP"));
    modUsefulFunctions::SizeFormLoad(this, QStringLiteral("FRMPROGRAMSETUP"));
    // Rebuilt on each opening from the current captions; with captions Internal and External it
    // reads "int=$Internal$ ext=$External$".
    sDefaultMessage = QStringLiteral("int=") + NotificationSetup::placeholder(QStringLiteral("MSG_EMVAR01"))
                    + QStringLiteral(" ext=") + NotificationSetup::placeholder(QStringLiteral("MSG_EMVAR02"));
    txtPath->setText(modPalisade::getPrefsData(QStringLiteral("PROGPath"), QString()));
    // The stored arguments, or the default template when none is stored.
    txtArgs->setText(modPalisade::getPrefsData(QStringLiteral("PROGArgs"), sDefaultMessage));
    // Filled last. Its signals are blocked while it fills, so it leaves the fields just set as
    // they are.
    NotificationSetup::fillInsertList(cmbInsert);
}

void frmProgramSetup::cmbInsert_Change(int row)
{
    // Appends to the text as it stands, so picking External on "run " gives "run $External$" with
    // that caption; Default throws the text away.
    txtArgs->setText(NotificationSetup::insertRow(row, txtArgs->text(), sDefaultMessage));
}

void frmProgramSetup::cmdBrowse_Action()
{
    // The file dialog waits, and a close gets through meanwhile.
    const Wait wait(this);
    if (!wait.granted())
        return;
    const QString chosen = platform::chooseFileToOpen(this);
    // An empty result leaves the path as it was.
    if (!chosen.isEmpty())
        txtPath->setText(chosen);
}

void frmProgramSetup::cmdTest_Action()
{
    // Its message boxes let a close through.
    const Wait wait(this);
    if (!wait.granted())
        return;
    // Unsaved edits, launched as the notification would launch them; a file that
    // is there but would neither run nor open is told as plainly as a missing one.
    const QString failure = frmMain::get()->launchProgram(txtPath->text(), txtArgs->text());
    // Only a non-empty failure text is shown; an empty one means nothing is reported.
    if (!failure.isEmpty())
        platform::MsgBox(failure);
}

void frmProgramSetup::cmdOK_Action()
{
    modPalisade::savePrefsData(QStringLiteral("PROGPath"), txtPath->text());
    modPalisade::savePrefsData(QStringLiteral("PROGArgs"), txtArgs->text());
    // Stored before the boxes are ticked, so their tick does not open this window again.
    modPalisade::savePrefsData(QStringLiteral("PROGSetup"), QStringLiteral("True"));
    frmMain* main = frmMain::get();
    // chkProgram goes in as the external box and chkProgram1 as the internal one.
    NotificationSetup::switchOnInMainWindow(main->chkProgram, main->chkProgram1);
    close();
}

void frmProgramSetup::cmdCancel_Action()
{
    close();
}

void frmProgramSetup::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Both Return and the keypad's Enter press Browse and are not passed on.
        cmdBrowse->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmProgramSetup::Event_Close()
{
    // Stores the geometry under the key SizeFormLoad reads in Event_Open, together with the last
    // minimised and maximised flags.
    modUsefulFunctions::SizeFormSave(this, QStringLiteral("FRMPROGRAMSETUP"), bMax, bMin);
}
