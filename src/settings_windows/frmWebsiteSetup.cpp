/*
 * Builds the website notification settings window, where the user edits a URL template, inserts
 * placeholders into it, tries it with a test fetch and keeps it with OK. get() passes s_instance
 * to openOnce. The constructor creates and lays out the controls and connects their signals.
 * Event_Open then translates the form, restores its saved geometry, fills the insert list, builds
 * sDefaultMessage and loads the stored WEBURL, falling back to that default. cmbInsert_Change and
 * the URL fallback both depend on sDefaultMessage, so they rely on Event_Open having run. OK
 * writes WEBURL and WEBSetup before switching on the main window's website boxes, and Event_Close
 * stores the geometry.
 */
#include "settings_windows/frmWebsiteSetup.h"

#include "core/modPalisade.h"
#include "core/modUsefulFunctions.h"
#include "localization/modLanguages.h"
#include "monitor/frmMain.h"
#include "platform/Controls.h"
#include "platform/EdgeLocks.h"
#include "platform/Window.h"
#include "settings_windows/NotificationSetup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Looks up a translated caption by its Latin-1 key. For example, caption("MSG_CONN01") gives the
// first line of the test pane.
QString caption(const char* key)
{
    return modLanguages::getCaption(QLatin1String(key));
}

// The user puts the address of their own page here; this only shows the form.
const QString kExampleStart = QStringLiteral("http://www.example.com/getip.php?int=");

} // namespace

// A guarded pointer that becomes null on its own when the window is deleted, so it never keeps a
// destroyed window for get() to pass to openOnce.
QPointer<frmWebsiteSetup> frmWebsiteSetup::s_instance;

frmWebsiteSetup* frmWebsiteSetup::get()
{
    return openOnce(s_instance, [] { return new frmWebsiteSetup(); });
}

frmWebsiteSetup::frmWebsiteSetup()
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QStringLiteral("Website Notification Setup"));
    // The minimum size is 500×320 and the start size is one pixel wider. A maximum of 32000 in
    // each direction sets no practical upper limit.
    setMinimumSize(500, 320);
    setMaximumSize(32000, 32000);
    resize(501, 320);
    // The controls must exist before connectHandlers connects their signals.
    createControls();
    connectHandlers();
    // The saved geometry, when there is one, moves it on opening.
    platform::centreOnMainScreen(this);
}

void frmWebsiteSetup::createControls()
{
    // Each control is created under its group box or the window and given an object name such as
    // "txtURL". Event_Open later calls translateForm for the whole form.
    grpWeb = platform::addControl(this, new platform::GroupBox(QStringLiteral("Website Notification"), this), QStringLiteral("grpWeb"));
    lblURL = platform::addControl(this, new QLabel(QStringLiteral("URL:"), grpWeb), QStringLiteral("lblURL"));
    // The starting text has literal $Internal$ and $External$ tokens. Event_Open replaces it with
    // the stored WEBURL or with sDefaultMessage.
    txtURL = platform::addControl(this, new QLineEdit(kExampleStart + QStringLiteral("$Internal$&ext=$External$"), grpWeb),
                                  QStringLiteral("txtURL"));
    lblInsert = platform::addControl(this, new QLabel(QStringLiteral("Insert:"), grpWeb), QStringLiteral("lblInsert"));
    cmbInsert = platform::addControl(this, new QComboBox(grpWeb), QStringLiteral("cmbInsert"));
    cmdOK = platform::addControl(this, new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    cmdCancel = platform::addControl(this, new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancel"));
    grpTest = platform::addControl(this, new platform::GroupBox(QStringLiteral("Test URL"), this), QStringLiteral("grpTest"));
    cmdTest = platform::addControl(this, new QPushButton(QStringLiteral("Test"), grpTest), QStringLiteral("cmdTest"));
    taTest = platform::addControl(this, new QPlainTextEdit(grpTest), QStringLiteral("taTest"));

    lblURL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblInsert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbInsert->setEditable(false);
    platform::keepTallEnoughForText(txtURL);
    // English rows for a freshly built list. Event_Open then hands the combo box to
    // NotificationSetup::fillInsertList.
    cmbInsert->addItems({QStringLiteral("Internal"), QStringLiteral("External"), QStringLiteral("Default")});
    cmbInsert->setCurrentIndex(0);
    // None of the three buttons is default or auto-default, so none is set up to be pressed by
    // Return.
    for (QPushButton* b : {cmdOK, cmdCancel, cmdTest}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    taTest->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes on to OK and Cancel rather than into the text.
    taTest->setTabChangesFocus(true);
    taTest->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    // Row 0 puts the Insert label and list in columns 1 and 2, above the URL field, which spans
    // the same two columns. Only column 1 stretches, so the field grows with the window while the
    // labels keep their width.
    auto* web = new QGridLayout(grpWeb);
    web->addWidget(lblInsert, 0, 1);
    web->addWidget(cmbInsert, 0, 2);
    web->addWidget(lblURL, 1, 0);
    web->addWidget(txtURL, 1, 1, 1, 2);
    web->setColumnStretch(1, 1);

    auto* test = new QVBoxLayout(grpTest);
    test->addWidget(cmdTest, 0, Qt::AlignLeft);
    test->addWidget(taTest, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* window = new QVBoxLayout(this);
    window->addWidget(grpWeb);
    // Only the test group takes extra height (stretch 1). The URL group and the button row keep
    // their natural height.
    window->addWidget(grpTest, 1);
    window->addLayout(buttons);

    // The tab chain runs txtURL, cmbInsert, cmdTest, taTest, OK, Cancel. setTabChangesFocus stops
    // taTest from swallowing the Tab.
    setTabOrder(txtURL, cmbInsert);
    setTabOrder(cmbInsert, cmdTest);
    setTabOrder(cmdTest, taTest);
    setTabOrder(taTest, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
}

void frmWebsiteSetup::connectHandlers()
{
    // A row the user picks, also the one already showing; filling the list picks nothing.
    connect(cmbInsert, &QComboBox::activated, this, &frmWebsiteSetup::cmbInsert_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmWebsiteSetup::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmWebsiteSetup::cmdCancel_Action);
    connect(cmdTest, &QPushButton::clicked, this, &frmWebsiteSetup::cmdTest_Action);
}

void frmWebsiteSetup::Event_Open()
{
    // sDefaultMessage has to be built before the URL field is filled, because it is the fallback
    // handed to getPrefsData.
    modUsefulFunctions::AdjustButtons(this);
    modLanguages::translateForm(this, QStringLiteral("FRMWEBSITESETUP"));
    modUsefulFunctions::SizeFormLoad(this, QStringLiteral("FRMWEBSITESETUP"));
    NotificationSetup::fillInsertList(cmbInsert);
    // Built again on every opening from the placeholder texts for MSG_EMVAR01 and MSG_EMVAR02, so
    // it follows the current language. cmbInsert_Change passes the same string to insertRow.
    sDefaultMessage = kExampleStart + NotificationSetup::placeholder(QStringLiteral("MSG_EMVAR01")) + QStringLiteral("&ext=")
                    + NotificationSetup::placeholder(QStringLiteral("MSG_EMVAR02"));
    // A stored WEBURL wins. When none is stored, the field shows sDefaultMessage.
    platform::setFieldText(txtURL, modPalisade::getPrefsData(QStringLiteral("WEBURL"), sDefaultMessage));
}

void frmWebsiteSetup::cmbInsert_Change(int row)
{
    // insertRow gets the chosen row, the current text and the default template, and returns the
    // whole new text, which replaces the field's content.
    txtURL->setText(NotificationSetup::insertRow(row, txtURL->text(), sDefaultMessage));
}

void frmWebsiteSetup::cmdOK_Action()
{
    // The field text is saved exactly as typed.
    modPalisade::savePrefsData(QStringLiteral("WEBURL"), txtURL->text());
    // Stored before the boxes are ticked, so their tick does not open this window again.
    modPalisade::savePrefsData(QStringLiteral("WEBSetup"), QStringLiteral("True"));
    // frmMain::get() supplies the main window whose chkWebsite and chkWebsite1 boxes are switched
    // on.
    frmMain* main = frmMain::get();
    NotificationSetup::switchOnInMainWindow(main->chkWebsite, main->chkWebsite1);
    close();
}

void frmWebsiteSetup::cmdCancel_Action()
{
    // Nothing has been stored before OK, so closing here drops every edit made in the window.
    close();
}

void frmWebsiteSetup::cmdTest_Action()
{
    // The fetch waits, and its message box lets a close through.
    const Wait wait(this);
    // When the wait is not granted, the test stops here and leaves the pane as it was.
    if (!wait.granted())
        return;
    // The main window's replaceURL turns the template into the address that is actually fetched.
    const QString address = frmMain::get()->replaceURL(txtURL->text());
    taTest->setPlainText(caption("MSG_CONN01") + QStringLiteral(": ") + address + QStringLiteral("\n\n"));
    // Seen before the fetch holds the window up.
    taTest->repaint();
    // No log widget is passed and the time-out is 30 seconds. The result, either the page body or
    // an error text such as "Connection Error", is shown as returned.
    const QString returned = modUsefulFunctions::getURLSource(address, nullptr, 0, 30);
    // Appends to the pane instead of replacing its text, so the connecting line stays above the
    // reply.
    taTest->setPlainText(taTest->toPlainText() + caption("MSG_CONN02") + QStringLiteral(":\n") + returned
                         + QStringLiteral("\n\n") + caption("MSG_CONN03"));
}

void frmWebsiteSetup::Event_Close()
{
    // bMax and bMin are the frame's flags. They are stored with the geometry under FRMWEBSITESETUP
    // for SizeFormLoad to restore on the next opening.
    modUsefulFunctions::SizeFormSave(this, QStringLiteral("FRMWEBSITESETUP"), bMax, bMin);
}
