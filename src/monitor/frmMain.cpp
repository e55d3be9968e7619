#include "monitor/frmMain.h"

#include "core/App.h"
#include "core/modPalisade.h"
#include "core/modLivery.h"
#include "core/modProgramSpecific.h"
#include "core/modUsefulFunctions.h"
#include "localization/modLanguages.h"
#include "monitor/MenuBar1.h"
#include "monitor/MyStatusItem.h"
#include "monitor/Toolbar1.h"
#include "monitor/modMainForm.h"
#include "notify/clsSMTP.h"
#include "notify/frmEmailSetup.h"
#include "platform/Files.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/DebugLog.h"
#include "platform/EdgeLocks.h"
#include "platform/Launcher.h"
#include "platform/ListBox.h"
#include "platform/MessageBox.h"
#include "platform/Network.h"
#include "platform/StatusItem.h"
#include "platform/Text.h"
#include "platform/Window.h"
#include "settings_windows/NotificationSetup.h"
#include "settings_windows/frmProgramSetup.h"
#include "settings_windows/frmWebsiteSetup.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QUrl>
#include <limits>

QPointer<frmMain> frmMain::s_instance;

namespace {

using platform::Lock;
using platform::Locks;

const QString kInternal = QStringLiteral("Internal");
const QString kExternal = QStringLiteral("External");
const QString kNoAddress = QStringLiteral("0.0.0.0");
const char kLogLineEnd = '\n';

// How long a successful report shows alone before the countdown takes the line.
constexpr qint64 kSuccessShownMs = 5000;
// Between the parts of the status line.
const QString kStatusSeparator = QStringLiteral(" \u2014 ");
const QString kEllipsis = QStringLiteral("\u2026");

// The text cut with an ellipsis where the mode says, so that it fits the width
// between the texts before and after it; empty when not even the ellipsis fits.
QString fitBetween(const QString& before, const QString& text, const QString& after, Qt::TextElideMode mode,
                   const QFontMetrics& metrics, int width)
{
    int room = width - metrics.horizontalAdvance(before + after);
    while (room > 0) {
        const QString cut = metrics.elidedText(text, mode, room);
        if (cut.isEmpty())
            return {};
        const int over = metrics.horizontalAdvance(before + cut + after) - width;
        if (over <= 0)
            return before + cut + after;
        // Letters measure a little differently beside their neighbours.
        room -= over;
    }
    return {};
}

// The window's content area: the origin of every control's place, and the size the
// window opens at.
class ContentArea : public QWidget {
public:
    explicit ContentArea(QWidget* parent) : QWidget(parent) {}
    QSize sizeHint() const override { return QSize(775, 510); }
};

QString caption(const char* key)
{
    return modLanguages::getCaption(QString::fromLatin1(key));
}

// The log-file notices are the program's own texts, given by the language files,
// with English here for files that lack them.
QString logProblemCaption(const QString& key)
{
    return modLanguages::getCaptionOr(key, key == QLatin1String("MSG_LOGREAD")
        ? QStringLiteral("Cannot read the log file, changes are not saved:")
        : QStringLiteral("Cannot write the log file, changes are not saved:"));
}

// A switch setting: on only when it reads "True"; never saved is off.
bool settingIsTrue(const QString& name)
{
    return platform::textEquals(modPalisade::getPrefsData(name, QStringLiteral("False")), QStringLiteral("True"));
}

// The rows of a change log file, in file order. A line is address|date|type; an
// address may itself hold "|" (several interface addresses), so the type is the
// last field and the date the one before it. Lines of fewer than three fields
// are skipped, and so is a text without any line ending.
QList<QStringList> parseLog(const QByteArray& bytes)
{
    QList<QStringList> rows;
    if (!bytes.contains(kLogLineEnd))
        return rows;
    const QString text = QString::fromUtf8(bytes);
    const QStringView all(text);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf(QLatin1Char(kLogLineEnd), start);
        if (end < 0)
            end = all.size();
        QStringView line = all.mid(start, end - start);
        start = end + 1;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype typeBar = line.lastIndexOf(QLatin1Char('|'));
        // A bar at the very start is the only one: two fields. (Searching back
        // from before it would start again at the end of the line.)
        if (typeBar <= 0)
            continue;
        const qsizetype dateBar = line.lastIndexOf(QLatin1Char('|'), typeBar - 1);
        if (dateBar < 0)
            continue;
        rows.append(QStringList{line.left(dateBar).toString(),
                                line.mid(dateBar + 1, typeBar - dateBar - 1).toString(),
                                line.mid(typeBar + 1).toString()});
    }
    return rows;
}

// The countdown shown while the refresh timer runs, for the seconds left.
QString countdownText(qint32 left)
{
    const QString head = caption("MSG_REFRESH01") + QLatin1Char(' ') + caption("MSG_REFRESH02") + QLatin1Char(' ');
    if (left <= 60)
        return head + QString::number(left) + QLatin1Char(' ') + caption("MSG_REFRESH03");
    const qint32 minutes = left / 60;
    const qint32 seconds = left - minutes * 60;
    return head + QString::number(minutes) + QLatin1Char(':') + modUsefulFunctions::PadZero(QString::number(seconds), 2);
}

} // namespace

frmMain* frmMain::get()
{
    if (!s_instance) {
        s_instance = new frmMain();
        s_instance->Event_Open();
    }
    return s_instance;
}

frmMain* frmMain::existing()
{
    return s_instance;
}

QString frmMain::logFilePath()
{
    const QString folder = modUsefulFunctions::getProgramFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/IPS.dat");
}

QString frmMain::nowText()
{
    return modUsefulFunctions::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

frmMain::frmMain()
{
    setAttribute(Qt::WA_QuitOnClose, false);
    Layout();
    CreateControls();
    bindEvents();
    AddMenuHandlers(this);
    fitToContentArea();

    // A success gives way after its few seconds also when no countdown runs.
    m_reportTimer = new QTimer(this);
    m_reportTimer->setObjectName(QStringLiteral("reportTimer"));
    m_reportTimer->setSingleShot(true);
    m_reportTimer->setTimerType(Qt::PreciseTimer);
    m_reportTimer->setInterval(int(kSuccessShownMs));
    connect(m_reportTimer, &QTimer::timeout, this, &frmMain::showStatusLine);

    // The three columns share the list's width afresh whenever the rows, the
    // headings or the list's width change; a width the user gives a column stays
    // until then.
    lstIPs->header()->setStretchLastSection(false);
    QAbstractItemModel* rows = lstIPs->model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, &frmMain::fitLogColumns);
    connect(rows, &QAbstractItemModel::modelReset, this, &frmMain::fitLogColumns);
    connect(rows, &QAbstractItemModel::dataChanged, this, &frmMain::fitLogColumns);
    lstIPs->viewport()->installEventFilter(this);
}

frmMain::~frmMain()
{
    // An e-mail still talking through the window's sockets ends here, while the
    // status line it reports to still exists; the sockets' closing as the
    // window's children go reaches no handler any more.
    SSLSocket1->abort();
    TCPSocket1->abort();
    timSMTP->stop();
    for (QObject* lent : std::initializer_list<QObject*>{SSLSocket1, TCPSocket1, timSMTP})
        lent->disconnect(this);
}

void frmMain::fitToContentArea()
{
    layout()->invalidate();
    layout()->activate();
    resize(sizeHint());
}

// The captions of the address and interval rows stand right-aligned in one
// column that ends a little before the fields. A caption wider than the designed
// column would lose its start: the English "External IP Address:" takes 150
// pixels at 11 points in DejaVu Sans, 2 more than designed. The column widens
// leftward, into the margin at the page's left edge, as far as its widest caption
// needs and never past that edge; it is never narrower than designed. The
// captions keep their right edges, so they still end beside their fields, and
// nothing else moves.
void frmMain::placeCaptions()
{
    constexpr int kDesignedWidth = 148;
    const QList<QLabel*> captions = {lblExtIP, lblIntIP, lblExtIP2};
    const int width = platform::captionColumnWidth(captions, kDesignedWidth);
    const int pageLeft = platform::controlPlace(TabPanel1).left() + TabPanel1->pageRect().left();
    for (QLabel* label : captions) {
        QRect place = platform::controlPlace(label);
        place.setLeft(qMax(pageLeft, place.right() + 1 - width));
        platform::setControlPlace(label, place);
    }
}

// ---------------------------------------------------------------------------
// Building the window

void frmMain::Layout()
{
    setMenuBar(MenuBar1::get());
    menuBar()->setVisible(true);
    setWindowTitle(QStringLiteral("Untitled"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    m_area = new ContentArea(this);
    m_area->resize(775, 510);
    m_area->setMinimumSize(775, 415);
    m_area->setMaximumSize(32000, 32000);
    platform::setContentArea(m_area);
    setCentralWidget(m_area);
}

void frmMain::CreateControls()
{
    _CreateControls0();
    _CreateControls1();

    // Keyboard order, container by container.
    const QList<QWidget*> order = {
        Frame1,     TabPanel1,  txtExtIP,   cmdRefreshInt1, lstIPs,         txtIntIP,
        cmdRefreshInt, cmbInterval, chkEmail, cmdConfigEmail, chkWebsite,   cmdConfigWebsite,
        chkProgram, cmdConfigProgram, chkEmail1, cmdConfigEmail1, chkWebsite1, cmdConfigWebsite1,
        chkProgram1, cmdConfigProgram1, chkStartMin, PushButton1,
    };
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

namespace {

QTimer* makeTimer(QWidget* window, const char* name, int period)
{
    auto* timer = platform::addControl(window, new QTimer(window), QString::fromLatin1(name));
    timer->setInterval(period);
    return timer;
}

void rightAligned(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

void frmMain::_CreateControls0()
{
    const Locks none = Lock::None;
    const Locks lt = Lock::Left | Lock::Top;
    const Locks all = Lock::Left | Lock::Top | Lock::Right | Lock::Bottom;

    txtStatus = platform::makeControl<QLabel>(this, m_area, "txtStatus", {0, 492, 775, 18}, Lock::Left | Lock::Right | Lock::Bottom);
    txtStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txtStatus->setTextInteractionFlags(Qt::NoTextInteraction);
    // Reports carry servers' and paths' texts: shown as they are, never as markup,
    // and measured as the line shows them.
    txtStatus->setTextFormat(Qt::PlainText);
    txtStatus->setAutoFillBackground(true);
    // It lies on the window's bottom edge: a taller line grows it upward.
    platform::keepTallEnoughForText(txtStatus);

    timBanner = makeTimer(this, "timBanner", 1000);

    imgBanner = platform::makeControl<platform::ImageWell>(this, m_area, "imgBanner", {661, 14, 25, 25}, none);
    imgBanner->setAlignment(Qt::AlignCenter);
    imgBanner->setVisible(false);

    tbMain = platform::addControl(this, new Toolbar1(this), QStringLiteral("tbMain"));
    addToolBar(Qt::TopToolBarArea, tbMain);

    Frame1 = platform::makeControl<platform::Canvas>(this, m_area, "Frame1", {20, 0, 735, 490}, all);
    Frame1->setFocusPolicy(Qt::NoFocus);

    TabPanel1 = platform::makeControl<platform::TabPanel>(this, Frame1, "TabPanel1", {20, 0, 735, 490}, all);
    QWidget* page1 = new QWidget();
    QWidget* page2 = new QWidget();
    TabPanel1->addTab(page1, QStringLiteral("IP Addresses"));
    TabPanel1->addTab(page2, QStringLiteral("Options"));
    TabPanel1->setCurrentIndex(0);

    lblIntIP = platform::makeControl<QLabel>(this, page1, "lblIntIP", {32, 70, 148, 20}, none);
    rightAligned(lblIntIP, QStringLiteral("Internal IP Address:"));
    txtIntIP = platform::makeControl<QLineEdit>(this, page1, "txtIntIP", {192, 68, 150, 22}, none);
    txtExtIP = platform::makeControl<QLineEdit>(this, page1, "txtExtIP", {193, 35, 150, 22}, none);
    for (QLineEdit* field : {txtIntIP, txtExtIP})
        platform::keepTallEnoughForText(field);
    lblExtIP = platform::makeControl<QLabel>(this, page1, "lblExtIP", {33, 37, 148, 20}, none);
    rightAligned(lblExtIP, QStringLiteral("External IP Address:"));
    cmdRefreshInt1 = platform::makeControl<QPushButton>(this, page1, "cmdRefreshInt1", {355, 34, 110, 22}, none);
    cmdRefreshInt1->setText(QStringLiteral("Refresh"));
    lblExtIP2 = platform::makeControl<QLabel>(this, page1, "lblExtIP2", {33, 102, 148, 20}, none);
    rightAligned(lblExtIP2, QStringLiteral("Refresh every:"));

    cmbInterval = platform::makeControl<QComboBox>(this, page1, "cmbInterval", {193, 102, 150, 20}, lt);
    cmbInterval->setEditable(true);
    cmbInterval->setInsertPolicy(QComboBox::NoInsert);
    cmbInterval->setCompleter(nullptr);
    platform::keepTallEnoughForText(cmbInterval);
    cmbInterval->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("15"),
                           QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("120"), QStringLiteral("360"),
                           QStringLiteral("720"), QStringLiteral("1440")});
    cmbInterval->setCurrentIndex(0);

    StaticText1 = platform::makeControl<QLabel>(this, page1, "StaticText1", {355, 102, 110, 20}, lt);
    StaticText1->setText(QStringLiteral("minutes"));

    lstIPs = platform::makeControl<platform::ListBox>(this, page1, "lstIPs", {487, 34, 252, 446}, all);
    lstIPs->setColumnCount(3);
    lstIPs->setHeadings({QStringLiteral("IP Address"), QStringLiteral("Date"), QStringLiteral("Type")});
    lstIPs->setSortingEnabled(false);
    lstIPs->setSelectionMode(QAbstractItemView::SingleSelection);
    lstIPs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstIPs->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstIPs->setDragEnabled(false);
    lstIPs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstIPs->header()->setSectionsMovable(false);
    lstIPs->header()->setSectionResizeMode(QHeaderView::Interactive);

    GroupBox1 = platform::makeControl<platform::GroupBox>(this, page1, "GroupBox1", {33, 134, 442, 119}, lt);
    GroupBox1->setTitle(QStringLiteral("When external address changes"));
    cmdConfigEmail = platform::makeControl<QPushButton>(this, GroupBox1, "cmdConfigEmail", {355, 155, 110, 22}, lt);
    chkEmail = platform::makeControl<QCheckBox>(this, GroupBox1, "chkEmail", {46, 155, 297, 20}, lt);
    chkWebsite = platform::makeControl<QCheckBox>(this, GroupBox1, "chkWebsite", {45, 187, 297, 20}, lt);
    cmdConfigWebsite = platform::makeControl<QPushButton>(this, GroupBox1, "cmdConfigWebsite", {354, 187, 110, 22}, lt);
    chkProgram = platform::makeControl<QCheckBox>(this, GroupBox1, "chkProgram", {46, 221, 297, 20}, lt);
    cmdConfigProgram = platform::makeControl<QPushButton>(this, GroupBox1, "cmdConfigProgram", {355, 221, 110, 22}, lt);

    chkStartMin = platform::makeControl<QCheckBox>(this, page2, "chkStartMin", {29, 31, 709, 20}, Lock::Left | Lock::Right);
    chkStartMin->setText(QStringLiteral("Start in taskbar"));
    PushButton1 = platform::makeControl<QPushButton>(this, page2, "PushButton1", {29, 63, 125, 22}, lt);
    PushButton1->setText(QStringLiteral("Clear Log"));
    platform::keepTallEnoughForText(PushButton1);

    GroupBox2 = platform::makeControl<platform::GroupBox>(this, page1, "GroupBox2", {33, 265, 442, 119}, lt);
    GroupBox2->setTitle(QStringLiteral("When internal address changes"));
    cmdConfigEmail1 = platform::makeControl<QPushButton>(this, GroupBox2, "cmdConfigEmail1", {355, 286, 110, 22}, lt);
    chkEmail1 = platform::makeControl<QCheckBox>(this, GroupBox2, "chkEmail1", {46, 286, 297, 20}, lt);
    chkWebsite1 = platform::makeControl<QCheckBox>(this, GroupBox2, "chkWebsite1", {45, 318, 297, 20}, lt);
    cmdConfigWebsite1 = platform::makeControl<QPushButton>(this, GroupBox2, "cmdConfigWebsite1", {354, 318, 110, 22}, lt);

    for (QCheckBox* box : {chkEmail, chkEmail1})
        box->setText(QStringLiteral("Send an email"));
    for (QCheckBox* box : {chkWebsite, chkWebsite1})
        box->setText(QStringLiteral("Connect to a website"));
    chkProgram->setText(QStringLiteral("Launch a program"));
    // Nothing shows the Configure buttons: the check boxes open the setup windows.
    for (QPushButton* button : {cmdConfigEmail, cmdConfigWebsite, cmdConfigProgram, cmdConfigEmail1, cmdConfigWebsite1}) {
        button->setText(QStringLiteral("Configure"));
        button->setVisible(false);
    }
}

void frmMain::_CreateControls1()
{
    const Locks lt = Lock::Left | Lock::Top;
    QWidget* page1 = TabPanel1->widget(0);

    chkProgram1 = platform::makeControl<QCheckBox>(this, GroupBox2, "chkProgram1", {46, 352, 297, 20}, lt);
    chkProgram1->setText(QStringLiteral("Launch a program"));
    cmdConfigProgram1 = platform::makeControl<QPushButton>(this, GroupBox2, "cmdConfigProgram1", {355, 352, 110, 22}, lt);
    cmdConfigProgram1->setText(QStringLiteral("Configure"));
    cmdConfigProgram1->setVisible(false);
    cmdRefreshInt = platform::makeControl<QPushButton>(this, page1, "cmdRefreshInt", {354, 67, 110, 22}, Lock::None);
    cmdRefreshInt->setText(QStringLiteral("Refresh"));

    timRefresh = makeTimer(this, "timRefresh", 1000);
    SSLSocket1 = platform::addControl(this, new QSslSocket(this), QStringLiteral("SSLSocket1"));
    TCPSocket1 = platform::addControl(this, new QTcpSocket(this), QStringLiteral("TCPSocket1"));
    timMin = makeTimer(this, "timMin", 250);
    timMin->start();
    timSMTP = makeTimer(this, "timSMTP", 1000);

    for (QPushButton* button : {cmdRefreshInt1, cmdRefreshInt, PushButton1, cmdConfigEmail, cmdConfigWebsite,
                                cmdConfigProgram, cmdConfigEmail1, cmdConfigWebsite1, cmdConfigProgram1}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

// Events are bound once every control is configured, so building the window
// raises none of them (it would store the interval box's first row over the
// saved interval).
void frmMain::bindEvents()
{
    connect(timBanner, &QTimer::timeout, this, [this] { timBanner_Action(timBanner); });
    connect(imgBanner, &platform::ImageWell::mouseDown, this,
            [this](int x, int y) { imgBanner_MouseDown(imgBanner, x, y); });
    connect(tbMain, &QToolBar::actionTriggered, this, [this](QAction* item) { tbMain_Action(tbMain, item); });
    connect(cmdRefreshInt1, &QPushButton::clicked, this, [this] { cmdRefreshInt1_Action(cmdRefreshInt1); });
    connect(cmbInterval, &QComboBox::currentTextChanged, this, [this] { cmbInterval_Change(cmbInterval); });
    cmbInterval->lineEdit()->installEventFilter(this);
    // The status line is cut to its width: made again when that or its font changes.
    txtStatus->installEventFilter(this);
    connect(lstIPs, &platform::ListBox::cellClicked, this,
            [this](int row, int column, int x, int y) { lstIPs_CellClick(lstIPs, row, column, x, y); });
    connect(cmdConfigEmail, &QPushButton::clicked, this, [this] { cmdConfigEmail_Action(cmdConfigEmail); });
    connect(chkEmail, &QCheckBox::toggled, this, [this] { chkEmail_Action(chkEmail); });
    connect(chkWebsite, &QCheckBox::toggled, this, [this] { chkWebsite_Action(chkWebsite); });
    connect(cmdConfigWebsite, &QPushButton::clicked, this, [this] { cmdConfigWebsite_Action(cmdConfigWebsite); });
    connect(chkProgram, &QCheckBox::toggled, this, [this] { chkProgram_Action(chkProgram); });
    connect(cmdConfigProgram, &QPushButton::clicked, this, [this] { cmdConfigProgram_Action(cmdConfigProgram); });
    connect(chkStartMin, &QCheckBox::toggled, this, [this] { chkStartMin_Action(chkStartMin); });
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(PushButton1); });
    connect(cmdConfigEmail1, &QPushButton::clicked, this, [this] { cmdConfigEmail1_Action(cmdConfigEmail1); });
    connect(chkEmail1, &QCheckBox::toggled, this, [this] { chkEmail1_Action(chkEmail1); });
    connect(chkWebsite1, &QCheckBox::toggled, this, [this] { chkWebsite1_Action(chkWebsite1); });
    connect(cmdConfigWebsite1, &QPushButton::clicked, this, [this] { cmdConfigWebsite1_Action(cmdConfigWebsite1); });
    connect(chkProgram1, &QCheckBox::toggled, this, [this] { chkProgram1_Action(chkProgram1); });
    connect(cmdConfigProgram1, &QPushButton::clicked, this, [this] { cmdConfigProgram1_Action(cmdConfigProgram1); });
    connect(cmdRefreshInt, &QPushButton::clicked, this, [this] { cmdRefreshInt_Action(cmdRefreshInt); });
    connect(timRefresh, &QTimer::timeout, this, [this] { timRefresh_Action(timRefresh); });

    // The sockets' settings stay as made: the TLS socket verifies the server's
    // certificate chain and host name.
    connect(SSLSocket1, &QSslSocket::connected, this, [this] { SSLSocket1_Connected(SSLSocket1); });
    connect(SSLSocket1, &QSslSocket::encrypted, this, [this] { SSLSocket1_Encrypted(SSLSocket1); });
    connect(SSLSocket1, &QSslSocket::readyRead, this, [this] { SSLSocket1_DataAvailable(SSLSocket1); });
    connect(SSLSocket1, &QSslSocket::errorOccurred, this, [this] { SSLSocket1_Error(SSLSocket1); });
    connect(SSLSocket1, &QSslSocket::encryptedBytesWritten, this, [this](qint64 written) {
        const qint64 left = SSLSocket1->encryptedBytesToWrite() + SSLSocket1->bytesToWrite();
        SSLSocket1_SendProgress(SSLSocket1, qint32(qMin<qint64>(written, std::numeric_limits<qint32>::max())),
                                qint32(qMin<qint64>(left, std::numeric_limits<qint32>::max())));
    });
    connect(SSLSocket1, &QSslSocket::bytesWritten, this, [this] { SSLSocket1_SendComplete(SSLSocket1, false); });
    connect(SSLSocket1, &QSslSocket::disconnected, this, [this] { SSLSocket1_Disconnected(SSLSocket1); });
    connect(TCPSocket1, &QTcpSocket::connected, this, [this] { TCPSocket1_Connected(TCPSocket1); });
    connect(TCPSocket1, &QTcpSocket::readyRead, this, [this] { TCPSocket1_DataAvailable(TCPSocket1); });
    connect(TCPSocket1, &QTcpSocket::errorOccurred, this, [this] { TCPSocket1_Error(TCPSocket1); });
    connect(TCPSocket1, &QTcpSocket::bytesWritten, this, [this] { TCPSocket1_SendComplete(TCPSocket1, false); });
    connect(TCPSocket1, &QTcpSocket::disconnected, this, [this] { TCPSocket1_Disconnected(TCPSocket1); });
    connect(timMin, &QTimer::timeout, this, [this] { timMin_Action(timMin); });
    connect(timSMTP, &QTimer::timeout, this, [this] { timSMTP_Action(timSMTP); });
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmbInterval->lineEdit() && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat())
            cmbInterval_KeyUp(cmbInterval, key->text());
    }
    if (watched == txtStatus && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        drawStatusLine();
    if (watched == lstIPs->viewport() && event->type() == QEvent::Resize
        && static_cast<QResizeEvent*>(event)->oldSize().width() != static_cast<QResizeEvent*>(event)->size().width())
        fitLogColumns();
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Menu items

QAction* frmMain::menuItemNamed(const QString& name) const
{
    const QMenuBar* bar = platform::windowMenuBar(this);
    for (QMenu* menu : platform::menuBarMenus(bar)) {
        if (menu->objectName() == name)
            return menu->menuAction();
        for (QAction* item : platform::menuItems(menu))
            if (item->objectName() == name)
                return item;
    }
    return nullptr;
}

QAction* frmMain::mnuHelp() const { return menuItemNamed(QStringLiteral("mnuHelp")); }
QAction* frmMain::mnuViewHelp() const { return menuItemNamed(QStringLiteral("mnuViewHelp")); }
QAction* frmMain::mnuAbout() const { return menuItemNamed(QStringLiteral("mnuAbout")); }
QAction* frmMain::mnuAboutThis() const { return menuItemNamed(QStringLiteral("mnuAboutThis")); }
QAction* frmMain::mnuLanguages() const { return menuItemNamed(QStringLiteral("mnuLanguages")); }
QAction* frmMain::mnuChangeLanguages() const { return menuItemNamed(QStringLiteral("mnuChangeLanguages")); }
QAction* frmMain::EditMenu() const { return menuItemNamed(QStringLiteral("EditMenu")); }
QAction* frmMain::EditSelectAll() const { return menuItemNamed(QStringLiteral("EditSelectAll")); }
QAction* frmMain::UntitledMenu0() const { return menuItemNamed(QStringLiteral("UntitledMenu0")); }
QAction* frmMain::EditClear() const { return menuItemNamed(QStringLiteral("EditClear")); }
QAction* frmMain::EditPaste() const { return menuItemNamed(QStringLiteral("EditPaste")); }
QAction* frmMain::EditCopy() const { return menuItemNamed(QStringLiteral("EditCopy")); }
QAction* frmMain::EditCut() const { return menuItemNamed(QStringLiteral("EditCut")); }
QAction* frmMain::UntitledMenu1() const { return menuItemNamed(QStringLiteral("UntitledMenu1")); }
QAction* frmMain::EditUndo() const { return menuItemNamed(QStringLiteral("EditUndo")); }
QAction* frmMain::FileMenu() const { return menuItemNamed(QStringLiteral("FileMenu")); }
QAction* frmMain::FileQuit() const { return menuItemNamed(QStringLiteral("FileQuit")); }
QAction* frmMain::UntitledSeparator() const { return menuItemNamed(QStringLiteral("UntitledSeparator")); }
QAction* frmMain::mnuProxy() const { return menuItemNamed(QStringLiteral("mnuProxy")); }

void frmMain::AddMenuHandlers(QWidget* window)
{
    auto* w = qobject_cast<frmMain*>(window);
    if (!w)
        return;
    const QList<QPair<QAction*, bool (frmMain::*)()>> handlers = {
        {w->mnuAboutThis(), &frmMain::_mnuAboutThis_Action},
        {w->mnuViewHelp(), &frmMain::_mnuViewHelp_Action},
        {w->mnuProxy(), &frmMain::_mnuProxy_Action},
        {w->mnuChangeLanguages(), &frmMain::_mnuChangeLanguages_Action},
    };
    for (const auto& [item, handler] : handlers)
        if (item)
            connect(item, &QAction::triggered, w, [w, handler = handler] { (w->*handler)(); });
}

bool frmMain::_mnuAboutThis_Action()
{
    modMainForm::handleMenuGlobal(QStringLiteral("mnuAboutThis"));
    return true;
}

bool frmMain::_mnuViewHelp_Action()
{
    modMainForm::handleMenuGlobal(QStringLiteral("mnuViewHelp"));
    return true;
}

bool frmMain::_mnuProxy_Action()
{
    modMainForm::handleMenuGlobal(QStringLiteral("mnuProxy"));
    return true;
}

bool frmMain::_mnuChangeLanguages_Action()
{
    modMainForm::handleMenuGlobal(QStringLiteral("mnuChangeLanguages"));
    return true;
}

// ---------------------------------------------------------------------------
// Window events

void frmMain::Event_Open()
{
    auto step = [](const char* what) { platform::DebugLog(QStringLiteral("main window open: ") + QLatin1String(what)); };

    step("notification boxes");
    const QList<QPair<const char*, QCheckBox*>> boxes = {
        {"chkEmail", chkEmail},   {"chkWebsite", chkWebsite},   {"chkProgram", chkProgram},
        {"chkEmail1", chkEmail1}, {"chkWebsite1", chkWebsite1}, {"chkProgram1", chkProgram1},
    };
    for (const auto& [name, box] : boxes)
        if (settingIsTrue(QLatin1String(name)))
            box->setChecked(true);

    step("interval");
    QString interval = modPalisade::getPrefsData(QStringLiteral("cmbInterval"), QStringLiteral("0"));
    if (interval == QLatin1String("-1"))
        interval = QStringLiteral("0");
    {
        // The box's change handler would apply and store it too: once is enough.
        const QSignalBlocker quiet(cmbInterval);
        cmbInterval->setCurrentText(interval);
    }
    doChange();

    step("change log");
    loadIPData();

    step("lookups");
    getInternalIP();
    getExternalIP();

    step("build-up");
    modMainForm::handleFormOpen();

    step("list headings");
    initListcolumns();

    step("hidden start");
    if (settingIsTrue(QStringLiteral("chkStartMin"))) {
        chkStartMin->setChecked(true);
        // Without a status-bar item in a tray the user would have no way back to a
        // hidden window: then this run starts shown. A tray that came up after the
        // start-up made the item holds no item of ours.
        const MyStatusItem* item = App::get().mStatusItem;
        if (platform::isSystemTrayAvailable() && item && item->isShownInTray()) {
            hide();
            App::get().bMin = true;
        }
    }

    step("status menu");
    updateStatusMenu();
}

void frmMain::Event_Close()
{
    modUsefulFunctions::SizeFormSave(this, QStringLiteral("FRMMAIN2"), bMax, bMin);
    modProgramSpecific::eventFormUnload();
}

void frmMain::Event_Minimize()
{
    bMin = true;
}

void frmMain::Event_Restore()
{
    bMin = false;
    bMax = false;
}

void frmMain::Event_Maximize()
{
    bMax = true;
}

void frmMain::closeEvent(QCloseEvent* event)
{
    event->accept();
    Event_Close();
}

void frmMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates was = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        const Qt::WindowStates now = windowState();
        if (now.testFlag(Qt::WindowMinimized)) {
            if (!was.testFlag(Qt::WindowMinimized))
                Event_Minimize();
        } else if (now.testFlag(Qt::WindowMaximized)) {
            if (was.testFlag(Qt::WindowMinimized))
                Event_Restore();
            if (was.testFlag(Qt::WindowMinimized) || !was.testFlag(Qt::WindowMaximized))
                Event_Maximize();
        } else if (was & (Qt::WindowMinimized | Qt::WindowMaximized)) {
            Event_Restore();
        }
    }
    QMainWindow::changeEvent(event);
}

void frmMain::timMin_Action(QTimer* /*timer*/)
{
    if (App::get().bMin && isVisible())
        hide();
}

void frmMain::chkStartMin_Action(QCheckBox* box)
{
    modPalisade::savePrefsData(QStringLiteral("chkStartMin"), modUsefulFunctions::boolText(box->isChecked()));
}

// ---------------------------------------------------------------------------
// Lookups, refresh and change detection

void frmMain::setStatus(const QString& captionKey)
{
    setProgress(modLanguages::getCaption(captionKey));
}

void frmMain::setProgress(const QString& text)
{
    m_progress = text;
    m_progressPredatesReport = false;
    showStatusLine();
    emit progressWritten(text);
}

void frmMain::showReport(const QString& text, bool failure)
{
    // Both e-mails of one refresh, or a launch and an e-mail, report here: the
    // user must still see the one that failed when another succeeds after it.
    if (!m_report.isEmpty() && m_reportIsFailure && !failure)
        return;
    m_report = text;
    m_reportIsFailure = failure;
    m_reportShownAt = platform::currentDateTime();
    // What the line said before belongs to before the report: it shows again
    // only when a success has given way.
    m_progressPredatesReport = true;
    if (failure)
        m_reportTimer->stop();
    else
        m_reportTimer->start(int(kSuccessShownMs));
    showStatusLine();
}

void frmMain::clearReport()
{
    m_report.clear();
    m_reportIsFailure = false;
    m_reportTimer->stop();
}

void frmMain::showStatusLine()
{
    settleReport();
    drawStatusLine();
}

void frmMain::settleReport()
{
    if (m_report.isEmpty() || m_reportIsFailure)
        return;
    // A clock set back counts as the time being up.
    const qint64 shown = m_reportShownAt.msecsTo(platform::currentDateTime());
    if (shown < 0 || shown >= kSuccessShownMs)
        clearReport();
    else if (!m_reportTimer->isActive())
        // Woken before its time (a timer may fire a little early): wait for the rest.
        m_reportTimer->start(int(kSuccessShownMs - shown));
}

frmMain::StatusLine frmMain::statusLine() const
{
    StatusLine line;
    if (!m_logProblemKey.isEmpty()) {
        line.logProblem = logProblemCaption(m_logProblemKey);
        line.logPath = QDir::toNativeSeparators(m_logProblemPath);
    }
    line.report = m_report;
    // A success stands alone; a failure keeps what was written since beside it.
    const bool successStands = !m_report.isEmpty() && !m_reportIsFailure;
    if (!successStands && !(m_progressPredatesReport && !m_report.isEmpty()))
        line.progress = m_progress;
    return line;
}

void frmMain::drawStatusLine()
{
    const StatusLine line = statusLine();
    const QString shown = line.fitted(txtStatus->fontMetrics(), txtStatus->contentsRect().width() - 2 * txtStatus->margin());
    const QString whole = line.whole();
    txtStatus->setText(shown);
    txtStatus->setToolTip(shown == whole ? QString() : whole);
}

QString frmMain::StatusLine::whole() const
{
    QStringList parts;
    if (!logProblem.isEmpty())
        parts.append(logProblem + QLatin1Char(' ') + logPath);
    if (!report.isEmpty())
        parts.append(report);
    if (!progress.isEmpty())
        parts.append(progress);
    return parts.join(kStatusSeparator);
}

QString frmMain::StatusLine::fitted(const QFontMetrics& metrics, int width) const
{
    const QString all = whole();
    if (metrics.horizontalAdvance(all) <= width)
        return all;
    StatusLine rest = *this;
    rest.logProblem.clear();
    const QString tail = rest.whole();
    if (!logProblem.isEmpty()) {
        const QString after = tail.isEmpty() ? QString() : kStatusSeparator + tail;
        // The problem whole and the path's start and file name, or else as much of
        // the problem as there is room for: the user still sees that the log is
        // in trouble, and the tip says the rest.
        QString line = fitBetween(logProblem + QLatin1Char(' '), logPath, after, Qt::ElideMiddle, metrics, width);
        if (line.isEmpty())
            line = fitBetween(QString(), logProblem + QLatin1Char(' ') + logPath, after, Qt::ElideRight, metrics, width);
        if (!line.isEmpty())
            return line;
    }
    // No room for the log problem: a mark that there is more, the report's start,
    // then the countdown whole.
    if (!report.isEmpty()) {
        const QString mark = logProblem.isEmpty() ? QString() : kEllipsis + kStatusSeparator;
        const QString after = progress.isEmpty() ? QString() : kStatusSeparator + progress;
        for (const QString& before : {mark, QString()}) {
            const QString line = fitBetween(before, report, after, Qt::ElideRight, metrics, width);
            if (!line.isEmpty())
                return line;
        }
    }
    return metrics.elidedText(tail.isEmpty() ? all : tail, Qt::ElideRight, width);
}

void frmMain::getInternalIP()
{
    platform::DebugLog(QStringLiteral("main window: internal lookup"));
    setStatus(QStringLiteral("MSG_CONN01"));
    QString value;
    for (const QString& address : platform::interfaceAddresses()) {
        if (address == kNoAddress)
            continue;
        if (!value.isEmpty())
            value += QLatin1Char('|');
        value += address;
    }
    platform::setFieldText(txtIntIP, value);
    checkUpdates(txtIntIP->text(), kInternal);
    setStatus(QStringLiteral("MSG_CONN03"));
}

void frmMain::getExternalIP()
{
    platform::DebugLog(QStringLiteral("main window: external lookup"));
    setStatus(QStringLiteral("MSG_CONN01"));
    // The fetch holds the event loop: show "Connecting" before it starts.
    if (txtStatus->isVisible())
        txtStatus->repaint();
    const QString reply = modUsefulFunctions::getURLSource(lookupAddress, nullptr, 0, 30);
    const qsizetype bar = platform::textFind(reply, QStringLiteral("|"));
    const QString value = bar >= 0 ? reply.left(bar).trimmed() : QString();
    // Only an address is an address: an error page, a portal's login page or the
    // fetch's own error text never reaches the log or a notification.
    if (bar < 0 || !platform::isIpAddress(value)) {
        platform::setFieldText(txtExtIP, caption("MSG_ERR01"));
    } else {
        platform::setFieldText(txtExtIP, value);
        checkUpdates(value, kExternal);
    }
    setStatus(QStringLiteral("MSG_CONN03"));
}

void frmMain::checkUpdates(const QString& address, const QString& type)
{
    // The newest row of this type is the last known address. No row at all is a
    // first sighting; a row with an empty address is a known empty value.
    const int count = lstIPs->rowCount();
    int newest = -1;
    for (int i = 0; i < count; ++i) {
        if (platform::textEquals(lstIPs->cell(i, 2), type)) {
            newest = i;
            break;
        }
    }
    if (newest >= 0 && platform::textEquals(lstIPs->cell(newest, 0), address)) {
        // Changes the file could not take go in as soon as it takes them.
        if (!m_unrecorded.isEmpty())
            recordChanges();
        return;
    }

    // A first sighting goes to the file as well, so the next start knows it and
    // does not announce it again. A change the file cannot take is still shown
    // and announced: the address did change, and the user set up the
    // notifications to hear of it; the status line tells that the log lacks it.
    const QString date = nowText();
    saveIPData(address, type, date);
    lstIPs->insertRow(0, {address, date, type});
    execEmail(address, type);
    execWebsite(address, type);
    execProgram(address, type);
    updateStatusMenu();
}

void frmMain::doChange()
{
    const QString text = cmbInterval->currentText();
    modPalisade::savePrefsData(QStringLiteral("cmbInterval"), text);
    if (text == QLatin1String("0")) {
        timRefresh->stop();
        return;
    }
    // Letters or nothing: the timer goes on as it was.
    if (!modUsefulFunctions::isNumeric(text))
        return;
    const qint32 minutes = modUsefulFunctions::cInt(text);
    // "00", "-5" or "0.5" would refresh every second: they mean no refresh, like "0".
    if (minutes <= 0) {
        timRefresh->stop();
        return;
    }
    iRefresh = qint32(qMin<qint64>(qint64(minutes) * 60, std::numeric_limits<qint32>::max()));
    iTimRefresh = 0;
    timRefresh->setSingleShot(false);
    timRefresh->start();
}

void frmMain::timRefresh_Action(QTimer* /*timer*/)
{
    if (iTimRefresh < std::numeric_limits<qint32>::max())
        ++iTimRefresh;
    if (iTimRefresh >= iRefresh) {
        iTimRefresh = 0;
        clearReport();
        setStatus(QStringLiteral("MSG_REFRESH01"));
        getExternalIP();
        getInternalIP();
        return;
    }
    setProgress(countdownText(iRefresh - iTimRefresh));
}

void frmMain::cmdRefreshInt1_Action(QPushButton* /*button*/)
{
    clearReport();
    getExternalIP();
}

void frmMain::cmdRefreshInt_Action(QPushButton* /*button*/)
{
    clearReport();
    getInternalIP();
}

void frmMain::cmbInterval_Change(QComboBox* /*box*/)
{
    doChange();
}

void frmMain::cmbInterval_KeyUp(QComboBox* /*box*/, const QString& /*key*/)
{
    doChange();
}

// ---------------------------------------------------------------------------
// Change log

void frmMain::initListcolumns()
{
    lstIPs->setHeadings({caption("MSG_INIT01"), caption("MSG_INIT02"), caption("MSG_INIT03")});
    fitLogColumns();
}

void frmMain::fitLogColumns()
{
    // The list has no horizontal scroll bar: what lies past its right edge cannot
    // be read. Rows are told apart by their addresses and types, so those two get
    // the width of their texts; the date takes what is left, down to a column's
    // least width (it then ends in an ellipsis), and only then does the address
    // give way. Room to spare goes to the address, which takes a wider window's
    // width as it did before the user touched the columns.
    const int room = lstIPs->viewport()->width();
    const int least = lstIPs->header()->minimumSectionSize();
    const int type = lstIPs->neededColumnWidth(2);
    int address = lstIPs->neededColumnWidth(0);
    const int date = qBound(least, room - address - type, qMax(least, lstIPs->neededColumnWidth(1)));
    address = qMax(least, room - date - type);
    lstIPs->setColumnWidth(0, address);
    lstIPs->setColumnWidth(1, date);
    lstIPs->setColumnWidth(2, type);
}

bool frmMain::saveIPData(const QString& address, const QString& type, const QString& date)
{
    m_unrecorded.prepend(address + QLatin1Char('|') + (date.isEmpty() ? nowText() : date) + QLatin1Char('|') + type);
    return recordChanges();
}

bool frmMain::recordChanges()
{
    const QString path = logFilePath();
    auto told = [this, &path](const char* key) {
        m_logProblemKey = QString::fromLatin1(key);
        m_logProblemPath = path;
        showStatusLine();
        return false;
    };
    if (path.isEmpty())
        return told("MSG_LOGWRITE");
    QByteArray old;
    if (QFileInfo::exists(path)) {
        // A log that cannot be read is never written over with less.
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return told("MSG_LOGREAD");
        old = in.readAll();
        if (in.error() != QFileDevice::NoError)
            return told("MSG_LOGREAD");
    }
    QByteArray lines;
    for (const QString& line : std::as_const(m_unrecorded))
        lines += line.toUtf8() + kLogLineEnd;
    // The new file replaces the old one only once it is written whole: a failed
    // write or a crash halfway leaves the old log as it was.
    if (!platform::replaceFile(path, lines + old))
        return told("MSG_LOGWRITE");
    m_unrecorded.clear();
    m_logProblemKey.clear();
    showStatusLine();
    return true;
}

bool frmMain::loadIPData()
{
    const QString path = logFilePath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return true;
    QFile in(path);
    QByteArray text;
    if (in.open(QIODevice::ReadOnly))
        text = in.readAll();
    if (!in.isOpen() || in.error() != QFileDevice::NoError) {
        // The log is there but unreadable: every address of this run looks new
        // and is announced; the user is told why until the log takes a change.
        m_logProblemKey = QStringLiteral("MSG_LOGREAD");
        m_logProblemPath = path;
        showStatusLine();
        return true;
    }
    lstIPs->addRows(parseLog(text));
    return true;
}

bool frmMain::killIPData()
{
    const QString path = logFilePath();
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if ((info.exists() || info.isSymLink()) && !QFile::remove(path))
        return false;
    // The user cleared the log: what it still lacked goes with it.
    m_unrecorded.clear();
    m_logProblemKey.clear();
    showStatusLine();
    return true;
}

bool frmMain::lstIPs_CellClick(platform::ListBox* list, qint32 row, qint32 column, qint32 /*x*/, qint32 /*y*/)
{
    list->editCell(row, column);
    return false;
}

void frmMain::PushButton1_Action(QPushButton* /*button*/)
{
    if (platform::MsgBox(caption("MSG_LOG"), platform::MsgButtons::OkCancel) != platform::MsgResult::Ok)
        return;
    // The list is the working copy of the file: it empties only when the file is
    // gone, or the next start would bring back what the user saw cleared.
    if (!killIPData()) {
        showReport(caption("MSG_ERR01") + QStringLiteral(": ") + caption("MSG_ERR02") + QLatin1Char(' ')
                   + QDir::toNativeSeparators(logFilePath()));
        return;
    }
    lstIPs->deleteAllRows();
}

// ---------------------------------------------------------------------------
// Status-bar menu

void frmMain::updateStatusMenu()
{
    App& app = App::get();
    while (!app.statusMenuItems.isEmpty())
        app.statusMenuItems.removeFirst();

    MyStatusMenu* old = app.mStatusMenu;
    auto* menu = new MyStatusMenu();
    menu->Constructor(QString());
    app.mStatusMenu = menu;

    QString programName = modLivery::lvProgName;
    if (modLivery::lvCustID == 6 && !modLanguages::lvCaptionLocal.isEmpty())
        programName = modLanguages::lvCaptionLocal;
    // The quit item's caption comes from the language files alone; where they
    // lack it, the File menu's own quit text keeps the item from being blank.
    QString quitTitle = caption("FRMMAIN_FILEQUIT");
    if (quitTitle.isEmpty())
        if (QAction* quit = FileQuit())
            quitTitle = quit->iconText();

    struct Row {
        qint32 tag;
        QString title;
    };
    const QList<Row> rows = {
        {1, caption("MSG_EMVAR01") + QStringLiteral(" - ") + txtIntIP->text()},
        {2, caption("MSG_EMVAR02") + QStringLiteral(" - ") + txtExtIP->text()},
        {0, QString()},
        {3, programName},
        {0, QString()},
        {4, quitTitle},
    };
    for (const Row& row : rows) {
        auto* item = new MyStatusMenuItem(menu);
        if (row.tag == 0) {
            item->CreateSeparator();
        } else {
            item->CreateMenuItem(row.title, QString());
            item->setEnabled(true);
            item->setTag(row.tag);
        }
        app.statusMenuItems.append(item);
        menu->addItem(item);
    }

    if (app.mStatusItem) {
        app.mStatusItem->setMenu(menu);
        app.mStatusItem->setEnabled(true);
    }
    if (old)
        old->deleteLater();
}

// ---------------------------------------------------------------------------
// Notification placeholders

namespace {

// Replaces every occurrence of the placeholder of the caption key: its word in the
// language of the moment ("$" + the caption + "$") and its English word from the
// built-in table, the word of every default template. A template written before
// the user switched languages, or the default web address, is filled whatever the
// language. One pass from left to right, so a value put in is never searched.
QString fillPlaceholder(const QString& text, const char* key, const QString& value)
{
    const QString caption = QString::fromLatin1(key);
    QStringList words{NotificationSetup::placeholder(caption)};
    const QString english = modLanguages::getMessage(caption);
    if (!english.isEmpty()) {
        const QString word = QLatin1Char('$') + english + QLatin1Char('$');
        if (!platform::textEquals(word, words.first()))
            words.append(word);
    }
    QString out;
    qsizetype from = 0;
    for (;;) {
        qsizetype at = -1;
        qsizetype length = 0;
        for (const QString& word : std::as_const(words)) {
            const qsizetype found = platform::textFind(text, word, from);
            // The earliest word wins; of two starting at one place, the longer.
            if (found >= 0 && (at < 0 || found < at || (found == at && word.size() > length))) {
                at = found;
                length = word.size();
            }
        }
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        out += value;
        from = at + length;
    }
    out += QStringView(text).mid(from);
    return out;
}

} // namespace

QString frmMain::replaceMessage(const QString& text) const
{
    QString out = fillPlaceholder(text, "MSG_EMVAR01", txtIntIP->text());
    out = fillPlaceholder(out, "MSG_EMVAR02", txtExtIP->text());
    out = fillPlaceholder(out, "MSG_EMVAR03", nowText());
    out = fillPlaceholder(out, "MSG_EMVAR04", modLivery::lvWebsiteURL);
    out = fillPlaceholder(out, "MSG_EMVAR05", modLivery::lvProgName);
    return fillPlaceholder(out, "MSG_EMVAR06", modLivery::lvCompany);
}

QString frmMain::replaceURL(const QString& text) const
{
    auto encoded = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    QString out = fillPlaceholder(text, "MSG_EMVAR01", encoded(txtIntIP->text()));
    out = fillPlaceholder(out, "MSG_EMVAR02", encoded(txtExtIP->text()));
    return platform::textReplace(out, QStringLiteral(" "), QStringLiteral("%20"));
}

QString frmMain::replaceArgs(const QString& text) const
{
    const QString out = fillPlaceholder(text, "MSG_EMVAR01", txtIntIP->text());
    return fillPlaceholder(out, "MSG_EMVAR02", txtExtIP->text());
}

// ---------------------------------------------------------------------------
// Notification dispatch and senders

namespace {

// An example for what was never set up; a real page is the user's. The e-mail
// examples are the ones the e-mail setup window shows.
const QString kExampleWebURL = QStringLiteral("http://www.example.com/getip.php?int=$Internal$&ext=$External$");

// The switch of a kind of notification for the address type: the plain name for
// the external address, the name with "1" for the internal one.
bool switchOn(const char* name, const QString& type)
{
    const QString key = QLatin1String(name);
    return settingIsTrue(platform::textEquals(type, kExternal) ? key : key + QLatin1Char('1'));
}

QWidget* emailSetup() { return frmEmailSetup::get(); }
QWidget* websiteSetup() { return frmWebsiteSetup::get(); }
QWidget* programSetup() { return frmProgramSetup::get(); }

} // namespace

void frmMain::execEmail(const QString& /*address*/, const QString& type)
{
    if (switchOn("chkEmail", type))
        sendEmail();
}

void frmMain::execWebsite(const QString& /*address*/, const QString& type)
{
    if (switchOn("chkWebsite", type))
        sendWebsite();
}

void frmMain::execProgram(const QString& /*address*/, const QString& type)
{
    if (switchOn("chkProgram", type))
        sendProgram();
}

void frmMain::sendEmail()
{
    using modPalisade::getPrefsData;
    platform::DebugLog(QStringLiteral("notification: e-mail"));
    auto client = std::make_shared<clsSMTP>();
    modProgramSpecific::myEmail = client;
    client->myTimer = timSMTP;
    client->mySSLSocket = SSLSocket1;
    client->myTCPSocket = TCPSocket1;

    const QString server = getPrefsData(QStringLiteral("EMServer"), frmEmailSetup::ExampleServer);
    const qint32 port = modUsefulFunctions::cInt(getPrefsData(QStringLiteral("EMPort"), QStringLiteral("25")));
    const QString from = getPrefsData(QStringLiteral("EMEmailFrom"), frmEmailSetup::ExampleAddress);
    const QString to = getPrefsData(QStringLiteral("EMEmailTo"), frmEmailSetup::ExampleAddress);
    const QString username = getPrefsData(QStringLiteral("EMUsername"), QStringLiteral("Username"));
    const QString password = getPrefsData(QStringLiteral("EMPassword"), QString());
    const bool ssl = settingIsTrue(QStringLiteral("EMSSL"));
    const bool auth = settingIsTrue(QStringLiteral("EMAuth"));
    const QString defaultMessage = caption("MSG_EMVAR01") + QStringLiteral(": $") + caption("MSG_EMVAR01")
                                 + QStringLiteral("$ - ") + caption("MSG_EMVAR02") + QStringLiteral(": $")
                                 + caption("MSG_EMVAR02") + QLatin1Char('$');
    const QString body = replaceMessage(getPrefsData(QStringLiteral("EMMessage"), defaultMessage));
    const QString subject = modLivery::lvProgName + QStringLiteral(" - ") + caption("MSG_IPCHANGED");

    // The status line tells what became of the message once the server has
    // answered (or the dialogue failed), never merely that it was started.
    clsSMTP* sending = client.get();
    connect(sending, &clsSMTP::Finished, this,
            [this, sending] {
                showReport(sending->OutcomeText() + QStringLiteral(" -  ") + nowText(), !sending->Delivered);
            });
    client->Send(subject, body, modLivery::lvProgName, from, to, server, port, auth, username, password, ssl, 0);
}

void frmMain::sendWebsite()
{
    platform::DebugLog(QStringLiteral("notification: website"));
    const QString address = replaceURL(modPalisade::getPrefsData(QStringLiteral("WEBURL"), kExampleWebURL));
    modUsefulFunctions::getURLSource(address, nullptr, 0, 30);
}

QString frmMain::launchProgram(const QString& path, const QString& argumentTemplate) const
{
    // Cut into arguments first, then filled in: an address can neither add an
    // argument nor reach a shell.
    const QStringList arguments = platform::fillArguments(
        argumentTemplate, [this](const QString& argument) { return replaceArgs(argument); });
    switch (platform::launchFile(path, arguments)) {
    case platform::LaunchResult::Started:
    case platform::LaunchResult::Opened:
        return {};
    case platform::LaunchResult::Missing:
        return caption("MSG_ERR01") + QStringLiteral(": ") + caption("MSG_ERR02") + QLatin1Char(' ') + path
             + QLatin1Char(' ') + caption("MSG_ERR03") + QLatin1Char('.');
    case platform::LaunchResult::EmptyPath:
    case platform::LaunchResult::RelativePath:
    case platform::LaunchResult::Folder:
    case platform::LaunchResult::FailedToStart:
        break;
    }
    return caption("MSG_ERR04") + QLatin1Char(' ') + path;
}

void frmMain::sendProgram()
{
    platform::DebugLog(QStringLiteral("notification: program"));
    const QString failure = launchProgram(modPalisade::getPrefsData(QStringLiteral("PROGPath"), QString()),
                                          modPalisade::getPrefsData(QStringLiteral("PROGArgs"), QString()));
    if (!failure.isEmpty())
        showReport(failure);
}

// A switch stores itself at every change, ticked by hand or in code; ticking a
// kind that was never set up opens its setup window.
void frmMain::switchChanged(QCheckBox* box, const QString& setupFlag, QWidget* (*setupWindow)())
{
    modPalisade::savePrefsData(box->objectName(), modUsefulFunctions::boolText(box->isChecked()));
    if (box->isChecked()
        && platform::textEquals(modPalisade::getPrefsData(setupFlag, QStringLiteral("False")), QStringLiteral("False")))
        platform::showWindow(setupWindow());
}

void frmMain::chkEmail_Action(QCheckBox* box)
{
    switchChanged(box, QStringLiteral("EMSetup"), emailSetup);
}

void frmMain::chkEmail1_Action(QCheckBox* box)
{
    switchChanged(box, QStringLiteral("EMSetup"), emailSetup);
}

void frmMain::chkWebsite_Action(QCheckBox* box)
{
    switchChanged(box, QStringLiteral("WEBSetup"), websiteSetup);
}

void frmMain::chkWebsite1_Action(QCheckBox* box)
{
    switchChanged(box, QStringLiteral("WEBSetup"), websiteSetup);
}

void frmMain::chkProgram_Action(QCheckBox* box)
{
    switchChanged(box, QStringLiteral("PROGSetup"), programSetup);
}

void frmMain::chkProgram1_Action(QCheckBox* box)
{
    switchChanged(box, QStringLiteral("PROGSetup"), programSetup);
}

void frmMain::cmdConfigEmail_Action(QPushButton* /*button*/)
{
    platform::showWindow(emailSetup());
}

void frmMain::cmdConfigEmail1_Action(QPushButton* /*button*/)
{
    platform::showWindow(emailSetup());
}

void frmMain::cmdConfigWebsite_Action(QPushButton* /*button*/)
{
    platform::showWindow(websiteSetup());
}

void frmMain::cmdConfigWebsite1_Action(QPushButton* /*button*/)
{
    platform::showWindow(websiteSetup());
}

void frmMain::cmdConfigProgram_Action(QPushButton* /*button*/)
{
    platform::showWindow(programSetup());
}

void frmMain::cmdConfigProgram1_Action(QPushButton* /*button*/)
{
    platform::showWindow(programSetup());
}

// ---------------------------------------------------------------------------
// The toolbar and the banner go to their handlers.

void frmMain::timBanner_Action(QTimer* /*timer*/)
{
    modMainForm::handleTimBanner();
}

bool frmMain::imgBanner_MouseDown(platform::ImageWell* /*well*/, qint32 /*x*/, qint32 /*y*/)
{
    modMainForm::handleBannerMousedown();
    return false;
}

void frmMain::tbMain_Action(Toolbar1* /*toolbar*/, QAction* item)
{
    modMainForm::handleTbMainClickGlobal(item->objectName());
}

// ---------------------------------------------------------------------------
// SMTP sockets and reply timer: every event goes to the client that holds the
// socket or timer now; the client decides whether a send is complete (nothing
// left to write) and counts the timer's ticks.

void frmMain::SSLSocket1_Connected(QSslSocket* socket)
{
    clsSMTP::SocketConnected(socket);
}

void frmMain::SSLSocket1_Encrypted(QSslSocket* socket)
{
    clsSMTP::SocketEncrypted(socket);
}

void frmMain::SSLSocket1_DataAvailable(QSslSocket* socket)
{
    clsSMTP::SocketDataAvailable(socket);
}

void frmMain::SSLSocket1_Error(QSslSocket* socket)
{
    clsSMTP::SocketError(socket);
}

bool frmMain::SSLSocket1_SendProgress(QSslSocket* /*socket*/, qint32 /*bytesSent*/, qint32 /*bytesLeft*/)
{
    return false;
}

void frmMain::SSLSocket1_SendComplete(QSslSocket* socket, bool /*userAborted*/)
{
    clsSMTP::SocketSendComplete(socket);
}

void frmMain::SSLSocket1_Disconnected(QSslSocket* socket)
{
    clsSMTP::SocketDisconnected(socket);
}

void frmMain::TCPSocket1_Connected(QTcpSocket* socket)
{
    clsSMTP::SocketConnected(socket);
}

void frmMain::TCPSocket1_DataAvailable(QTcpSocket* socket)
{
    clsSMTP::SocketDataAvailable(socket);
}

void frmMain::TCPSocket1_Error(QTcpSocket* socket)
{
    clsSMTP::SocketError(socket);
}

void frmMain::TCPSocket1_SendComplete(QTcpSocket* socket, bool /*userAborted*/)
{
    clsSMTP::SocketSendComplete(socket);
}

void frmMain::TCPSocket1_Disconnected(QTcpSocket* socket)
{
    clsSMTP::SocketDisconnected(socket);
}

void frmMain::timSMTP_Action(QTimer* timer)
{
    clsSMTP::TimerAction(timer);
}
