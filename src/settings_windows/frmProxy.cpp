/*
 * The connection settings window. Event_Open ticks the stored proxy mode (0, 1 or 3, with 1 when
 * nothing is stored). Each tick, from code or from a click, runs rbProxy_Action, which stores the
 * mode and then clears or fills the manual fields. A user's edits to the manual fields, a step of
 * the port arrows and any toggle of the authentication box each write their own preference at
 * once; field text the window sets itself is stored only by saveProxy. Go stores the manual
 * fields, fetches the URL with the text area passed along, writes the page to temp.html and shows
 * it.
 */
#include "settings_windows/frmProxy.h"

#include "core/modPalisade.h"
#include "core/modUsefulFunctions.h"
#include "localization/modLanguages.h"
#include "platform/Files.h"
#include "platform/Controls.h"
#include "platform/EdgeLocks.h"
#include "platform/HtmlView.h"
#include "platform/Text.h"
#include "platform/UpDownArrows.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <limits>

using modPalisade::getPrefsData;
using modPalisade::savePrefsData;


// The QPointer reads null once the window is deleted.
QPointer<frmProxy> frmProxy::s_instance;

frmProxy* frmProxy::get()
{
    return openOnce(s_instance, [] { return new frmProxy(); });
}

frmProxy::frmProxy()
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QStringLiteral("Connection Settings"));
    setFixedSize(666, 416);
    createControls();
    connectHandlers();
}

void frmProxy::createControls()
{
    grpProxy = platform::addControl(this, new platform::GroupBox(QStringLiteral("Proxy Configuration"), this), QStringLiteral("grpProxy"));
    // The three mode buttons share the name rbProxy with indices 0, 1 and 3, and no 2.
    // rbProxy_Action reads that index back with controlIndex and stores it as iProxy.
    m_rbProxy0 = platform::addControl(this, new QRadioButton(QStringLiteral("No proxy"), grpProxy), QStringLiteral("rbProxy"), 0);
    m_rbProxy1 = platform::addControl(this, new QRadioButton(QStringLiteral("Auto-detect settings for this network"), grpProxy),
                                      QStringLiteral("rbProxy"), 1);
    m_rbProxy3 = platform::addControl(this, new QRadioButton(QStringLiteral("Manual configuration:"), grpProxy),
                                      QStringLiteral("rbProxy"), 3);
    grpManual = platform::addControl(this, new platform::GroupBox(grpProxy), QStringLiteral("grpManual"));
    lblPassword = platform::addControl(this, new QLabel(QStringLiteral("Password:"), grpManual), QStringLiteral("lblPassword"));
    lblUsername = platform::addControl(this, new QLabel(QStringLiteral("Username:"), grpManual), QStringLiteral("lblUsername"));
    lblPort = platform::addControl(this, new QLabel(QStringLiteral("Port:"), grpManual), QStringLiteral("lblPort"));
    lblProxy = platform::addControl(this, new QLabel(QStringLiteral("HTTP Proxy:"), grpManual), QStringLiteral("lblProxy"));
    UpDownArrows1 = platform::addControl(this, new platform::UpDownArrows(grpManual), QStringLiteral("UpDownArrows1"));
    chkAuth = platform::addControl(this, new QCheckBox(QStringLiteral("Use authentication"), grpManual), QStringLiteral("chkAuth"));
    txtServer = platform::addControl(this, new QLineEdit(grpManual), QStringLiteral("txtServer"));
    txtPort = platform::addControl(this, new QLineEdit(grpManual), QStringLiteral("txtPort"));
    txtUser = platform::addControl(this, new QLineEdit(grpManual), QStringLiteral("txtUser"));
    txtPass = platform::addControl(this, new QLineEdit(grpManual), QStringLiteral("txtPass"));
    txtStatus = platform::addControl(this, new QLabel(QStringLiteral("Proxy Status"), grpProxy), QStringLiteral("txtStatus"));
    grpTest = platform::addControl(this, new platform::GroupBox(QStringLiteral("Connection Test"), this), QStringLiteral("grpTest"));
    cmdGO = platform::addControl(this, new QPushButton(QStringLiteral("Go"), grpTest), QStringLiteral("cmdGO"));
    lblURL = platform::addControl(this, new QLabel(QStringLiteral("URL:"), grpTest), QStringLiteral("lblURL"));
    HTMLViewer1 = platform::addControl(this, new platform::HtmlView(grpTest), QStringLiteral("HTMLViewer1"));
    txtURL = platform::addControl(this, new QLineEdit(grpTest), QStringLiteral("txtURL"));
    platform::setFieldText(txtURL, QStringLiteral("https://duckduckgo.com/"));
    ta1 = platform::addControl(this, new QPlainTextEdit(grpTest), QStringLiteral("ta1"));

    // Disabled until the manual mode is ticked; rbProxy_Action switches it on and off.
    grpManual->setEnabled(false);
    for (QLabel* l : {lblProxy, lblPort, lblUsername, lblPassword})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtPass->setEchoMode(QLineEdit::Password);
    for (QLineEdit* field : {txtServer, txtPort, txtUser, txtPass, txtURL})
        platform::keepTallEnoughForText(field);
    txtStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txtStatus->setWordWrap(false);
    cmdGO->setAutoDefault(false);
    cmdGO->setDefault(false);
    // No horizontal bar: long lines wrap at the widget's width, and the vertical bar stays
    // visible.
    ta1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ta1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ta1->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    auto* manual = new QGridLayout(grpManual);
    manual->addWidget(lblProxy, 0, 0);
    manual->addWidget(txtServer, 0, 1, 1, 2);
    manual->addWidget(lblPort, 1, 0);
    // The port field is capped at 80 pixels below and followed by the arrows, and a stretch takes
    // the rest of the row.
    auto* portRow = new QHBoxLayout();
    portRow->setSpacing(2);
    portRow->addWidget(txtPort);
    portRow->addWidget(UpDownArrows1);
    portRow->addStretch(1);
    manual->addLayout(portRow, 1, 1, 1, 2);
    manual->addWidget(chkAuth, 2, 1, 1, 2);
    manual->addWidget(lblUsername, 3, 0);
    manual->addWidget(txtUser, 3, 1, 1, 2);
    manual->addWidget(lblPassword, 4, 0);
    manual->addWidget(txtPass, 4, 1, 1, 2);
    manual->setColumnStretch(1, 1);
    txtPort->setMaximumWidth(80);

    auto* proxy = new QVBoxLayout(grpProxy);
    proxy->addWidget(m_rbProxy0);
    proxy->addWidget(m_rbProxy1);
    proxy->addWidget(m_rbProxy3);
    proxy->addWidget(grpManual);
    proxy->addWidget(txtStatus);
    proxy->addStretch(1);

    auto* test = new QVBoxLayout(grpTest);
    auto* urlRow = new QHBoxLayout();
    urlRow->addWidget(lblURL);
    urlRow->addWidget(txtURL, 1);
    urlRow->addWidget(cmdGO);
    test->addLayout(urlRow);
    test->addWidget(ta1, 1);
    // The viewer gets twice the stretch of the text area above it.
    test->addWidget(HTMLViewer1, 2);

    // The settings and the test group share the window's width equally.
    auto* window = new QHBoxLayout(this);
    window->addWidget(grpProxy, 1);
    window->addWidget(grpTest, 1);
}

void frmProxy::connectHandlers()
{
    // Ticking a mode in code runs the same handler as a click.
    for (QRadioButton* b : {m_rbProxy0, m_rbProxy1, m_rbProxy3})
        connect(b, &QRadioButton::toggled, this, [this, b](bool ticked) {
            if (ticked)
                rbProxy_Action(b);
        });
    // toggled fires for setChecked from code as well, so the unticking and ticking done in
    // rbProxy_Action is stored too.
    connect(chkAuth, &QCheckBox::toggled, this, &frmProxy::chkAuth_Action);
    // Every change the user makes in a field is stored at once; text set by the
    // window itself is not.
    connect(txtServer, &QLineEdit::textEdited, this, &frmProxy::txtServer_KeyUp);
    connect(txtPort, &QLineEdit::textEdited, this, &frmProxy::txtPort_KeyUp);
    connect(txtUser, &QLineEdit::textEdited, this, &frmProxy::txtUser_KeyUp);
    connect(txtPass, &QLineEdit::textEdited, this, &frmProxy::txtPass_KeyUp);
    connect(UpDownArrows1, &platform::UpDownArrows::up, this, &frmProxy::UpDownArrows1_Up);
    connect(UpDownArrows1, &platform::UpDownArrows::down, this, &frmProxy::UpDownArrows1_Down);
    connect(cmdGO, &QPushButton::clicked, this, &frmProxy::cmdGO_Action);
}

// Maps a mode number to its button. There is no button 2, and any index other than 0, 1 or 3 gives
// null.
QRadioButton* frmProxy::rbProxy(int index) const
{
    switch (index) {
    case 0:
        return m_rbProxy0;
    case 1:
        return m_rbProxy1;
    case 3:
        return m_rbProxy3;
    default:
        return nullptr;
    }
}

void frmProxy::Event_Open()
{
    modUsefulFunctions::AdjustButtons(this);
    // Set before SizeFormLoad and kept so that Event_Close saves under the same key.
    sFormName = QStringLiteral("FRMPROXY");
    modLanguages::translateForm(this, QStringLiteral("FRMPROXY"));
    modUsefulFunctions::SizeFormLoad(this, sFormName);
    // Mode 1, auto-detect, when nothing is stored.
    const QString mode = getPrefsData(QStringLiteral("iProxy"), QStringLiteral("1"));
    // Any other value (also the empty text of an unreadable store) ticks nothing.
    if (mode == QLatin1String("0") || mode == QLatin1String("1") || mode == QLatin1String("3"))
        rbProxy(mode.toInt())->setChecked(true);
}

void frmProxy::rbProxy_Action(QRadioButton* button)
{
    const int index = platform::controlIndex(button);
    // The mode is stored before anything else, so it is recorded whatever the switch below does.
    savePrefsData(QStringLiteral("iProxy"), QString::number(index));

    bool useProxy = false;
    QString server;
    qint32 port = 0;
    bool authenticate = false;
    QString user;
    QString password;
    // The current settings are read for every mode, but only mode 3 uses them, to fill the fields.
    modUsefulFunctions::getProxySettings(useProxy, server, port, authenticate, user, password);

    switch (index) {
    case 0:
        grpManual->setEnabled(false);
        txtStatus->setText(modLanguages::getCaption(QStringLiteral("MSG_PROXY02")));
        break;
    case 1:
        grpManual->setEnabled(false);
        txtStatus->setText(modLanguages::getCaption(QStringLiteral("MSG_PROXY03")) + QStringLiteral(": ")
                           + modLanguages::getCaption(QStringLiteral("MSG_PROXY02")));
        // setText raises no textEdited, so the stored server, port, user and password stay as they
        // were while the fields empty. Unticking chkAuth does store bProxyAuth as false.
        txtServer->setText(QString());
        txtPort->setText(QString());
        chkAuth->setChecked(false);
        txtUser->setText(QString());
        txtPass->setText(QString());
        break;
    case 3:
        grpManual->setEnabled(true);
        txtStatus->setText(modLanguages::getCaption(QStringLiteral("MSG_PROXY04")) + QStringLiteral(": ")
                           + modLanguages::getCaption(QStringLiteral("MSG_PROXY01")));
        platform::setFieldText(txtServer, server);
        // A port of 0 shows as "0".
        txtPort->setText(QString::number(port));
        chkAuth->setChecked(authenticate);
        platform::setFieldText(txtUser, user);
        txtPass->setText(password);
        break;
    // The mode is already stored even though nothing on screen changes.
    default:
        break;
    }
}

void frmProxy::stepPort(int step)
{
    const QString text = txtPort->text();
    // A non-numeric port is left as typed but is still stored below.
    if (modUsefulFunctions::isNumeric(text)) {
        // Stops at the ends of the 32-bit range instead of running past them.
        const qint64 next = qint64(modUsefulFunctions::cInt(text)) + step;
        const qint64 lowest = std::numeric_limits<qint32>::min();
        const qint64 highest = std::numeric_limits<qint32>::max();
        txtPort->setText(QString::number(qBound(lowest, next, highest)));
    }
    // Stored after every step. setText raises no textEdited, so txtPort_KeyUp does not run as
    // well.
    savePrefsData(QStringLiteral("iProxyPort"), txtPort->text());
}

void frmProxy::UpDownArrows1_Down()
{
    stepPort(-1);
}

void frmProxy::UpDownArrows1_Up()
{
    stepPort(1);
}

void frmProxy::chkAuth_Action()
{
    savePrefsData(QStringLiteral("bProxyAuth"), modUsefulFunctions::boolText(chkAuth->isChecked()));
}

void frmProxy::txtServer_KeyUp()
{
    // Each keystroke rewrites the preference with the whole field.
    savePrefsData(QStringLiteral("sProxyServer"), txtServer->text());
}

void frmProxy::txtPort_KeyUp()
{
    savePrefsData(QStringLiteral("iProxyPort"), txtPort->text());
}

void frmProxy::txtUser_KeyUp()
{
    savePrefsData(QStringLiteral("sProxyUser"), txtUser->text());
}

void frmProxy::txtPass_KeyUp()
{
    savePrefsData(QStringLiteral("sProxyPass"), txtPass->text());
}

void frmProxy::saveProxy()
{
    // Only in manual mode; in modes 0 and 1 the stored manual values are left untouched.
    if (!m_rbProxy3->isChecked())
        return;
    savePrefsData(QStringLiteral("sProxyServer"), txtServer->text());
    savePrefsData(QStringLiteral("iProxyPort"), txtPort->text());
    savePrefsData(QStringLiteral("bProxyAuth"), modUsefulFunctions::boolText(chkAuth->isChecked()));
    savePrefsData(QStringLiteral("sProxyUser"), txtUser->text());
    savePrefsData(QStringLiteral("sProxyPass"), txtPass->text());
}

void frmProxy::cmdGO_Action()
{
    // The fetch waits, and its message box lets a close through.
    const Wait wait(this);
    if (!wait.granted())
        return;
    // The stored settings are brought in line with the fields before the fetch.
    saveProxy();
    ta1->clear();
    QByteArray page = modUsefulFunctions::getURLSourceBytes(txtURL->text(), ta1, 0, 30);

    // The bytes are read as Latin-1 only for this check. Because the check ignores case, "<HTML>"
    // counts too; a reply without it, such as "Plain", becomes "<html><body>Plain</body></html>".
    if (!platform::textContains(QString::fromLatin1(page), QStringLiteral("<html>")))
        page = QByteArrayLiteral("<html><body>") + page + QByteArrayLiteral("</body></html>");

    // The page file keeps the reply's bytes as they came. It is written whole or not
    // at all; an older page is removed first, so it is never taken for this result.
    const QString folder = modUsefulFunctions::getProgramFolder();
    // With no program folder no file is written, but the page is still shown.
    if (!folder.isEmpty()) {
        const QString path = QDir(folder).filePath(QStringLiteral("temp.html"));
        QFile::remove(path);
        platform::replaceFile(path, page);
    }
    // Shown from memory, so the page is this test's even when the file could not be written.
    HTMLViewer1->setPage(page);
    // The text area is moved back to its start so the first lines are visible.
    QTextCursor start(ta1->document());
    ta1->setTextCursor(start);
    ta1->ensureCursorVisible();
}

void frmProxy::Event_Close()
{
    // Saves the geometry under the sFormName set in Event_Open, with the last minimised and
    // maximised flags.
    modUsefulFunctions::SizeFormSave(this, sFormName, bMax, bMin);
}
