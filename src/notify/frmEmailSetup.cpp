#include "notify/frmEmailSetup.h"

#include "core/modLivery.h"
#include "core/modPalisade.h"
#include "core/modProgramSpecific.h"
#include "core/modUsefulFunctions.h"
#include "localization/modLanguages.h"
#include "monitor/frmMain.h"
#include "notify/clsSMTP.h"
#include "platform/Browser.h"
#include "platform/Controls.h"
#include "platform/EdgeLocks.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "settings_windows/NotificationSetup.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

using modPalisade::getPrefsData;
using modPalisade::savePrefsData;
using platform::Lock;
using platform::Locks;

const QString frmEmailSetup::ExampleServer = QStringLiteral("smtp.example.com");
const QString frmEmailSetup::ExampleAddress = QStringLiteral("name@example.com");

QPointer<frmEmailSetup> frmEmailSetup::s_instance;

namespace {

const QString kWindowKey = QStringLiteral("FRMEMAILSETUP");
const QString kEol = QStringLiteral("\n");

// Easy mode signs in on the servers of the "GMail" preset.
const QString kEasyPort = QStringLiteral("465");
const QString kEasyPreset = QStringLiteral("GMail");
const QString kNoEasyAccount =
    QStringLiteral("Easy mode needs a mail account built into the program, and this build has none.");

// What the editor holds before the opening puts the stored or default template in.
const QString kLayoutMessage = QStringLiteral(
    "IP Address changed on $date$:\n"
    "\n"
    "Internal IP Address: $Internal$\n"
    "External IP Address: $External$\n"
    "\n"
    "Thank you for using $Program$.\n"
    "\n"
    "$Company$\n"
    "$Website$");

QString caption(const char* key)
{
    return modLanguages::getCaption(QString::fromLatin1(key));
}

// Placeholder n (1 to 6, the caption MSG_EMVAR0n) in the current language.
QString placeholder(int n)
{
    return NotificationSetup::placeholder(QStringLiteral("MSG_EMVAR0") + QString::number(n));
}

QLabel* makeLabel(QWidget* window, QWidget* container, const char* name, const char* text, const QRect& place,
                  Locks locks)
{
    auto* label = platform::makeControl<QLabel>(window, container, name, place, locks);
    label->setText(QString::fromLatin1(text));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

QLineEdit* makeField(QWidget* window, QWidget* container, const char* name, const QString& cue, const QRect& place)
{
    auto* field = platform::makeControl<QLineEdit>(window, container, name, place, Lock::Left | Lock::Top);
    field->setPlaceholderText(cue);
    platform::keepTallEnoughForText(field);
    return field;
}

QComboBox* makeList(QWidget* window, QWidget* container, const char* name, const QRect& place, Locks locks)
{
    auto* box = platform::makeControl<QComboBox>(window, container, name, place, locks);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    platform::keepTallEnoughForText(box);
    return box;
}

// The box's drop-down list opens as wide as its longest row, however narrow the
// box itself is.
void fitListToRows(QComboBox* box)
{
    QAbstractItemView* list = box->view();
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth()
                          + list->verticalScrollBar()->sizeHint().width());
}

QPushButton* makeButton(QWidget* window, QWidget* container, const char* name, const char* text, const QRect& place,
                        Locks locks)
{
    auto* button = platform::makeControl<QPushButton>(window, container, name, place, locks);
    button->setText(QString::fromLatin1(text));
    // Return and Escape press neither OK nor Cancel.
    button->setAutoDefault(false);
    button->setDefault(false);
    platform::keepTallEnoughForText(button);
    return button;
}

// The width a push button needs for its caption: the caption inside the button's
// frame, kept a little off it on either side.
int captionRoomNeeded(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() + 2 * (frame + 2);
}

// OK and Cancel stand at the bottom right, OK left of Cancel. A translated caption
// wider than its button widens the button leftward, away from the window's edge,
// and OK keeps its distance from Cancel: the German "Abbrechen" at 11 points does
// not fit the designed 80 pixels. A caption that fits leaves the buttons as
// designed.
void fitToCaptions(QPushButton* ok, QPushButton* cancel)
{
    QRect okPlace = platform::controlPlace(ok);
    QRect cancelPlace = platform::controlPlace(cancel);
    const int gap = cancelPlace.left() - okPlace.right();
    cancelPlace.setLeft(cancelPlace.right() + 1 - qMax(cancelPlace.width(), captionRoomNeeded(cancel)));
    okPlace.moveRight(qMin(okPlace.right(), cancelPlace.left() - gap));
    okPlace.setLeft(okPlace.right() + 1 - qMax(okPlace.width(), captionRoomNeeded(ok)));
    platform::setControlPlace(cancel, cancelPlace);
    platform::setControlPlace(ok, okPlace);
}

} // namespace

frmEmailSetup* frmEmailSetup::get()
{
    return openOnce(s_instance, [] { return new frmEmailSetup(); });
}

frmEmailSetup::frmEmailSetup()
{
    setAttribute(Qt::WA_QuitOnClose, false);
    Layout();
    CreateControls();
    bindEvents();
}

// ---------------------------------------------------------------------------
// Building the window

void frmEmailSetup::Layout()
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Email Notification Setup"));
    setMinimumSize(840, 410);
    setMaximumSize(32000, 32000);
    resize(840, 464);
    platform::setContentArea(this);
}

void frmEmailSetup::CreateControls()
{
    _CreateControls0();
    _CreateControls1();

    // Keyboard order, group by group: settings, test, message body, then the
    // window's own buttons and Easy mode.
    const QList<QWidget*> order = {
        cmbPresets, cmbFormat,      txtServer, txtPort,  txtEmailFrom, txtEmailTo, txtUsername,
        txtPassword, chkAuth,       chkSSL,    cmdTest,  cmdCopy,      lstEmailStatus, EditField1,
        cmbInsert,  cmdOK,          cmdCancel, chkEasy,
    };
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmEmailSetup::_CreateControls0()
{
    const Locks lt = Lock::Left | Lock::Top;
    const Locks tb = Lock::Top | Lock::Bottom;
    const Locks tr = Lock::Top | Lock::Right;
    const Locks rb = Lock::Right | Lock::Bottom;
    const Locks all = Lock::Left | Lock::Top | Lock::Right | Lock::Bottom;

    GroupBox1 = platform::makeControl<platform::GroupBox>(this, this, "GroupBox1", {20, 230, 566, 180}, tb);
    GroupBox1->setTitle(QStringLiteral("Message Body"));
    EditField1 = platform::makeControl<QPlainTextEdit>(this, GroupBox1, "EditField1", {27, 283, 544, 121}, tb);
    EditField1->setPlainText(kLayoutMessage);
    EditField1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EditField1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EditField1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    EditField1->setTabChangesFocus(true);
    lblInsert = makeLabel(this, GroupBox1, "lblInsert", "Insert:", {358, 251, 93, 20}, tr);
    cmbInsert = makeList(this, GroupBox1, "cmbInsert", {463, 251, 108, 20}, tr);
    cmdCancel = makeButton(this, this, "cmdCancel", "Cancel", {740, 422, 80, 22}, rb);
    cmdOK = makeButton(this, this, "cmdOK", "OK", {647, 422, 80, 22}, rb);

    GroupBox2 = platform::makeControl<platform::GroupBox>(this, this, "GroupBox2", {20, 41, 566, 176}, lt);
    GroupBox2->setTitle(QStringLiteral("Email Settings"));
    lblLogin = makeLabel(this, GroupBox2, "lblLogin", "Username:", {35, 162, 100, 20}, lt);
    lblEmailFrom = makeLabel(this, GroupBox2, "lblEmailFrom", "Email From:", {35, 128, 100, 20}, lt);
    txtEmailFrom = makeField(this, GroupBox2, "txtEmailFrom", ExampleAddress, {148, 126, 149, 22});
    txtServer = makeField(this, GroupBox2, "txtServer", QStringLiteral("smtp/") + ExampleServer, {148, 92, 149, 22});
    lblServer = makeLabel(this, GroupBox2, "lblServer", "Server:", {35, 94, 100, 20}, lt);
    lblPresets = makeLabel(this, GroupBox2, "lblPresets", "Presets:", {35, 62, 100, 20}, lt);
    cmbPresets = makeList(this, GroupBox2, "cmbPresets", {147, 62, 112, 20}, lt);
    cmbFormat = makeList(this, GroupBox2, "cmbFormat", {421, 62, 150, 20}, lt);
    cmbFormat->addItems({QStringLiteral("MIME"), QStringLiteral("UUENCODE")});
    cmbFormat->setCurrentIndex(0);
    lblFormat = makeLabel(this, GroupBox2, "lblFormat", "Format:", {309, 62, 100, 20}, lt);
    lblPort = makeLabel(this, GroupBox2, "lblPort", "Port:", {309, 94, 100, 20}, lt);
    txtPort = makeField(this, GroupBox2, "txtPort", QStringLiteral("25, 465, 1025"), {422, 92, 149, 22});
    txtEmailTo = makeField(this, GroupBox2, "txtEmailTo", ExampleAddress, {422, 126, 149, 22});
    lblEmailTo = makeLabel(this, GroupBox2, "lblEmailTo", "Email To:", {309, 128, 100, 20}, lt);
    lblPassword = makeLabel(this, GroupBox2, "lblPassword", "Password:", {309, 162, 100, 20}, lt);
    txtPassword = makeField(this, GroupBox2, "txtPassword", QString(), {422, 160, 149, 22});
    txtPassword->setEchoMode(QLineEdit::Password);
    chkSSL = platform::makeControl<QCheckBox>(this, GroupBox2, "chkSSL", {422, 194, 150, 20}, lt);
    chkSSL->setText(QStringLiteral("SSL Encryption"));
    chkAuth = platform::makeControl<QCheckBox>(this, GroupBox2, "chkAuth", {147, 194, 150, 20}, lt);
    chkAuth->setText(QStringLiteral("Authentication"));
    txtUsername = makeField(this, GroupBox2, "txtUsername", QStringLiteral("username/") + ExampleAddress,
                            {148, 160, 149, 22});
    cmdLaunch = platform::makeControl<platform::PictureButton>(this, GroupBox2, "cmdLaunch", {271, 61, 26, 22}, lt);
    cmdLaunch->setToolButtonStyle(Qt::ToolButtonIconOnly);
    cmdLaunch->setIcon(platform::resourcePicture(QStringLiteral("launch-16x16.png")));
    cmdLaunch->setFocusPolicy(Qt::NoFocus);
    cmdLaunch->setEnabled(false);

    GroupBox3 = platform::makeControl<platform::GroupBox>(this, this, "GroupBox3", {598, 41, 222, 369}, all);
    GroupBox3->setTitle(QStringLiteral("Test Message"));
    cmdCopy = makeButton(this, GroupBox3, "cmdCopy", "Copy", {703, 63, 80, 22}, lt);
    cmdTest = makeButton(this, GroupBox3, "cmdTest", "Test", {611, 63, 80, 22}, lt);
    lstEmailStatus = platform::makeControl<QListWidget>(this, GroupBox3, "lstEmailStatus", {611, 97, 192, 307}, all);
    lstEmailStatus->setSelectionMode(QAbstractItemView::SingleSelection);
    lstEmailStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstEmailStatus->setDragEnabled(false);
    lstEmailStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void frmEmailSetup::_CreateControls1()
{
    chkEasy = platform::makeControl<QCheckBox>(this, this, "chkEasy", {20, 9, 800, 20}, Lock::Left | Lock::Top | Lock::Right);
    chkEasy->setText(QStringLiteral("Easy mode - send through our servers."));
}

// Bound once every control is configured, so building the window raises no event.
void frmEmailSetup::bindEvents()
{
    // Every pick inserts, also the same entry twice in a row; text typed into the
    // list inserts nothing.
    connect(cmbInsert, &QComboBox::activated, this, [this] { cmbInsert_Change(cmbInsert); });
    // Left, or Return pressed, the list's typing field makes the list choose the
    // entry whose word it holds, and the opening leaves the first word there
    // unchosen: merely passing through the list with Tab would append a
    // placeholder to the template. Only a pick from the list counts.
    disconnect(cmbInsert->lineEdit(), &QLineEdit::editingFinished, cmbInsert, nullptr);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Action(cmdCancel); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Action(cmdOK); });
    connect(cmbPresets, &QComboBox::currentTextChanged, this, [this] { cmbPresets_Change(cmbPresets); });
    // A preset the user picks shows its name from the start, as the fields it fills
    // in do: the box puts its cursor after the name, and a long name wider than the
    // box would read "ve / Hotmail". Typing into the box leaves the cursor alone.
    connect(cmbPresets, &QComboBox::activated, this, [this] { cmbPresets->lineEdit()->setCursorPosition(0); });
    connect(cmdLaunch, &QToolButton::clicked, this, [this] { cmdLaunch_Action(cmdLaunch); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Action(cmdCopy); });
    connect(cmdTest, &QPushButton::clicked, this, [this] { cmdTest_Action(cmdTest); });
    connect(chkEasy, &QCheckBox::toggled, this, [this] { chkEasy_Action(chkEasy); });
}

// ---------------------------------------------------------------------------
// Window events

void frmEmailSetup::Event_Open()
{
    modUsefulFunctions::AdjustButtons(this);
    modUsefulFunctions::SizeFormLoad(this, kWindowKey);
    modLanguages::translateForm(this, kWindowKey);
    fitToCaptions(cmdOK, cmdCancel);

    m_presets = std::make_shared<clsSMTP>();
    modProgramSpecific::myEmail = m_presets;
    m_presets->MakeDefaultServers();
    m_presets->LoadDefaultServers(cmbPresets);
    fitListToRows(cmbPresets);

    platform::setFieldText(txtServer, getPrefsData(QStringLiteral("EMServer"), ExampleServer));
    txtPort->setText(getPrefsData(QStringLiteral("EMPort"), QStringLiteral("25")));
    platform::setFieldText(txtEmailFrom, getPrefsData(QStringLiteral("EMEmailFrom"), ExampleAddress));
    platform::setFieldText(txtEmailTo, getPrefsData(QStringLiteral("EMEmailTo"), ExampleAddress));
    platform::setFieldText(txtUsername, getPrefsData(QStringLiteral("EMUsername"), QStringLiteral("Username")));
    txtPassword->setText(getPrefsData(QStringLiteral("EMPassword"), QString()));
    if (platform::textEquals(getPrefsData(QStringLiteral("EMSSL"), QStringLiteral("False")), QStringLiteral("True")))
        chkSSL->setChecked(true);
    if (platform::textEquals(getPrefsData(QStringLiteral("EMAuth"), QStringLiteral("False")), QStringLiteral("True")))
        chkAuth->setChecked(true);

    cmbInsert->clear();
    for (int n = 1; n <= 7; ++n)
        cmbInsert->addItem(modLanguages::getCaption(QStringLiteral("MSG_EMVAR0") + QString::number(n)));
    // Shows the first placeholder's word without choosing it.
    cmbInsert->setCurrentIndex(-1);
    cmbInsert->setEditText(caption("MSG_EMVAR01"));

    sDefaultMessage = QStringLiteral("IP Address changed on ") + placeholder(3) + QLatin1Char(':') + kEol + kEol
                    + QStringLiteral("Internal IP Address: ") + placeholder(1) + kEol
                    + QStringLiteral("External IP Address: ") + placeholder(2) + kEol + kEol
                    + QStringLiteral("Thank you for using ") + placeholder(5) + QLatin1Char('.') + kEol + kEol
                    + placeholder(6) + kEol + placeholder(4);

    const QString message = getPrefsData(QStringLiteral("EMMessage"), sDefaultMessage);
    if (!message.isEmpty())
        EditField1->setPlainText(message);

    // Easy mode signs in with the brand's own account: a build without one cannot
    // offer it, and a stored choice of it is not applied (nor changed).
    const bool easyOffered = !EasyAccount.isEmpty() && !EasyPassword.isEmpty();
    chkEasy->setEnabled(easyOffered);
    chkEasy->setToolTip(easyOffered ? QString()
                                    : modLanguages::getCaptionOr(QStringLiteral("MSG_EASYNOACCOUNT"), kNoEasyAccount));
    // Ticking the box runs its handler, which switches Easy mode on.
    if (easyOffered && modUsefulFunctions::cBool(getPrefsData(QStringLiteral("EasyMode"), QStringLiteral("False"))))
        chkEasy->setChecked(true);
}

void frmEmailSetup::Event_Close()
{
    endOwnTest();
    modUsefulFunctions::SizeFormSave(this, kWindowKey, bMax, bMin);
}

// ---------------------------------------------------------------------------
// Control events

void frmEmailSetup::cmbInsert_Change(QComboBox* box)
{
    const int index = box->currentIndex();
    if (index >= 0 && index <= 5)
        EditField1->setPlainText(EditField1->toPlainText().trimmed() + QLatin1Char(' ') + placeholder(index + 1));
    else if (index == 6)
        EditField1->setPlainText(sDefaultMessage);
}

void frmEmailSetup::cmdCancel_Action(QPushButton* /*button*/)
{
    close();
}

void frmEmailSetup::cmdOK_Action(QPushButton* /*button*/)
{
    savePrefsData(QStringLiteral("EMServer"), txtServer->text());
    savePrefsData(QStringLiteral("EMPort"), txtPort->text());
    savePrefsData(QStringLiteral("EMEmailFrom"), txtEmailFrom->text());
    savePrefsData(QStringLiteral("EMEmailTo"), txtEmailTo->text());
    savePrefsData(QStringLiteral("EMUsername"), txtUsername->text());
    savePrefsData(QStringLiteral("EMPassword"), txtPassword->text());
    savePrefsData(QStringLiteral("EMSSL"), modUsefulFunctions::boolText(chkSSL->isChecked()));
    savePrefsData(QStringLiteral("EMAuth"), modUsefulFunctions::boolText(chkAuth->isChecked()));
    savePrefsData(QStringLiteral("EMMessage"), EditField1->toPlainText());
    savePrefsData(QStringLiteral("EMSetup"), QStringLiteral("True"));
    // As the other notification windows' OK does; the e-mail window ticks no box.
    NotificationSetup::startRefreshWhenOff();
    close();
}

void frmEmailSetup::cmbPresets_Change(QComboBox* box)
{
    const clsSMTPDefaults* preset = m_presets ? m_presets->GetDefaults(box->currentText()) : nullptr;
    if (!preset)
        return;
    platform::setFieldText(txtServer, preset->Server);
    txtPort->setText(QString::number(preset->Port));
    platform::setFieldText(txtEmailFrom, preset->Email);
    platform::setFieldText(txtEmailTo, preset->Email);
    chkAuth->setChecked(preset->Auth);
    chkSSL->setChecked(preset->SSL);
    platform::setFieldText(txtUsername, preset->Username);
    txtPassword->clear();
    cmbFormat->setCurrentIndex(preset->Format);
    sLaunch = preset->SignupURL;
    cmdLaunch->setEnabled(true);
}

void frmEmailSetup::cmdLaunch_Action(platform::PictureButton* /*button*/)
{
    platform::ShowURL(sLaunch);
}

void frmEmailSetup::cmdCopy_Action(QPushButton* /*button*/)
{
    QString text;
    for (int i = 0; i < lstEmailStatus->count(); ++i)
        text += lstEmailStatus->item(i)->text() + kEol;
    QGuiApplication::clipboard()->setText(text);
}

void frmEmailSetup::cmdTest_Action(QPushButton* /*button*/)
{
    // A test still talking to the server is ended first, so two tests never
    // write into one transcript.
    endOwnTest();

    auto client = std::make_shared<clsSMTP>();
    modProgramSpecific::myEmail = client;
    m_test = client;
    frmMain* main = frmMain::get();
    client->myTimer = main->timSMTP;
    client->myListbox = lstEmailStatus;
    client->mySSLSocket = main->SSLSocket1;
    client->myTCPSocket = main->TCPSocket1;

    const QString body = main->replaceMessage(EditField1->toPlainText());
    const QString subject = (modLanguages::lvCaptionLocal.isEmpty() ? modLivery::lvProgName
                                                                      : modLanguages::lvCaptionLocal)
                          + QStringLiteral(" - ") + caption("MSG_IPCHANGED");

    // The transcript ends with what became of the message.
    connect(client.get(), &clsSMTP::Finished, this, [this, c = client.get()] {
        lstEmailStatus->addItem(c->OutcomeText());
        lstEmailStatus->scrollToBottom();
    });
    client->Send(subject, body, modLivery::lvProgName, txtEmailFrom->text(), txtEmailTo->text(), txtServer->text(),
                 modUsefulFunctions::cInt(txtPort->text()), chkAuth->isChecked(), txtUsername->text(),
                 txtPassword->text(), chkSSL->isChecked(), cmbFormat->currentIndex());
}

void frmEmailSetup::chkEasy_Action(QCheckBox* box)
{
    savePrefsData(QStringLiteral("EasyMode"), modUsefulFunctions::boolText(box->isChecked()));
    setEasy(box->isChecked());
}

void frmEmailSetup::setEasy(bool on)
{
    for (QWidget* control : std::initializer_list<QWidget*>{cmbPresets, cmdLaunch, txtServer, txtPort, txtUsername,
                                                            txtPassword, txtEmailFrom, chkSSL, chkAuth, cmbFormat})
        control->setEnabled(!on);
    // A locked field cannot be scrolled, and an account address is often longer
    // than the field: its tip shows it whole.
    for (QLineEdit* field : {txtEmailFrom, txtUsername})
        field->setToolTip(on ? EasyAccount : QString());
    if (!on)
        return;
    cmbPresets->setEditText(caption("MSG_EASY"));
    cmbFormat->setCurrentIndex(0);
    const clsSMTPDefaults* preset = m_presets ? m_presets->GetDefaults(kEasyPreset) : nullptr;
    platform::setFieldText(txtServer, preset ? preset->Server : QString());
    txtPort->setText(kEasyPort);
    chkSSL->setChecked(true);
    chkAuth->setChecked(true);
    for (QLineEdit* field : {txtEmailFrom, txtUsername})
        platform::setFieldText(field, EasyAccount);
    txtPassword->setText(EasyPassword);
    txtEmailTo->setFocus();
}

void frmEmailSetup::endOwnTest()
{
    if (!m_test)
        return;
    std::shared_ptr<clsSMTP> test = std::move(m_test);
    disconnect(test.get(), nullptr, this, nullptr);
    if (test->HasFinished())
        return;
    // Nothing more goes into the transcript: the window is done with this test.
    test->myListbox = nullptr;
    test->Abort(QString());
}
