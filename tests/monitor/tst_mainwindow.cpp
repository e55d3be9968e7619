// The main window driven as a user drives it: its controls, the lookups, the
// change log, the interval, the opening and closing, and the status-bar menu.
#include "DesignFont.h"
#include "FilePermissionsHold.h"
#include "FileSizeLimit.h"
#include "MainWindowFixture.h"
#include "ScriptedHttpServer.h"
#include "ScriptedSmtpServer.h"
#include "TestEnv.h"

#include "core/App.h"
#include "core/modLivery.h"
#include "core/modPalisade.h"
#include "core/modProgramSpecific.h"
#include "localization/modLanguages.h"
#include "monitor/MyStatusItem.h"
#include "monitor/Toolbar1.h"
#include "monitor/frmMain.h"
#include "notify/clsSMTP.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/DebugLog.h"
#include "platform/EdgeLocks.h"
#include "platform/ListBox.h"
#include "platform/Network.h"
#include "platform/Window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSslSocket>
#include <QStyle>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <limits>

namespace {

const QString kNow = QStringLiteral("2024-05-01 12:00:00");

QString logPath()
{
    return frmMain::logFilePath();
}

void writeLog(const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(logPath()).path());
    QFile f(logPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readLog()
{
    QFile f(logPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList logLines()
{
    return QString::fromUtf8(readLog()).split('\n', Qt::SkipEmptyParts);
}

// The list as "address;date;type" rows, top first.
QStringList rows(const platform::ListBox* list)
{
    QStringList out;
    for (int i = 0; i < list->rowCount(); ++i)
        out.append(list->row(i).join(';'));
    return out;
}

QStringList menuTitles()
{
    QStringList out;
    for (platform::PlugMenuItem* item : App::get().statusMenuItems)
        out.append(item->isSeparator() ? QStringLiteral("-") : item->title());
    return out;
}

MyStatusMenuItem* menuItemWithTag(qint32 tag)
{
    for (platform::PlugMenuItem* item : App::get().statusMenuItems)
        if (!item->isSeparator() && item->tag() == tag)
            return qobject_cast<MyStatusMenuItem*>(item);
    return nullptr;
}

// Replaces the interval box's text by typing, as a user does: select all, then keys.
void typeInterval(frmMain* w, const QString& text)
{
    QLineEdit* edit = w->cmbInterval->lineEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// A place on the content area as the window shows it now.
QRect shownRect(const frmMain* w, const QString& name)
{
    auto* c = qobject_cast<QWidget*>(platform::findControl(w, name));
    return QRect(c->mapTo(w->centralWidget(), QPoint(0, 0)), c->size());
}

// A status-bar item made as the start-up makes it, with a tray there or not at that
// moment; the tray may come or go before the main window opens.
void startWithStatusItem(bool trayAtStart)
{
    platform::setSystemTrayAvailableOverride(trayAtStart);
    delete App::get().mStatusItem;
    App::get().mStatusItem = new MyStatusItem();
    App::get().mStatusItem->CreateMenuRight(-1.0);
}

// The status line as the user reads it: what stands (a failure, a fresh success)
// first, then what happened since.
QString statusLine(const QStringList& parts)
{
    return parts.join(QStringLiteral(" \u2014 "));
}

// The status line's whole text: what it shows, or its tip where it is cut to its
// width (a long data folder's path may not fit).
QString statusText(const frmMain* w)
{
    const QString tip = w->txtStatus->toolTip();
    return tip.isEmpty() ? w->txtStatus->text() : tip;
}

// Seconds go by: the clock the program reads moves on and the refresh timer ticks
// once a second, as it does in a running program.
void tick(frmMain* w, int seconds = 1)
{
    for (int i = 0; i < seconds; ++i) {
        platform::setClockOverride(platform::currentDateTime().addSecs(1));
        w->timRefresh_Action(w->timRefresh);
    }
}

// From now on the settings file itself keeps every value written under the name,
// in order, so a test sees how often the program stores it.
void recordWritesOf(const QString& name)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writes"));
        db.setDatabaseName(modPalisade::DBPrefs);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("create table writes (Value TEXT)")));
        for (const char* event : {"insert", "update"})
            QVERIFY(q.exec(QStringLiteral("create trigger written_on_%1 after %1 on prefs when new.Name = '%2' "
                                          "begin insert into writes values (new.Value); end")
                               .arg(QLatin1String(event), name)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writes"));
}

QStringList recordedWrites()
{
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writes"));
        db.setDatabaseName(modPalisade::DBPrefs);
        if (db.open()) {
            QSqlQuery q(QStringLiteral("select Value from writes order by rowid"), db);
            while (q.next())
                values.append(q.value(0).toString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writes"));
    return values;
}

// A one-minute refresh whose ticks the test gives itself.
void oneMinuteRefresh(frmMain* w)
{
    typeInterval(w, "1");
    w->timRefresh->stop();
}

bool emailFinished()
{
    return modProgramSpecific::myEmail && modProgramSpecific::myEmail->HasFinished();
}

const QString kCannotRead = QStringLiteral("Cannot read the log file, changes are not saved: ");
const QString kCannotWrite = QStringLiteral("Cannot write the log file, changes are not saved: ");

platform::Locks locksFrom(const QString& letters)
{
    platform::Locks locks = platform::Lock::None;
    if (letters.contains('L'))
        locks |= platform::Lock::Left;
    if (letters.contains('T'))
        locks |= platform::Lock::Top;
    if (letters.contains('R'))
        locks |= platform::Lock::Right;
    if (letters.contains('B'))
        locks |= platform::Lock::Bottom;
    return locks;
}

// Where a control placed at place stands once its container grew by dx and dy: a
// control locked to both opposite edges stretches, locked to the far edge alone it
// moves along, otherwise it stays.
QRect grownPlace(QRect place, platform::Locks locks, int dx, int dy)
{
    using platform::Lock;
    if (locks.testFlag(Lock::Right))
        locks.testFlag(Lock::Left) ? place.setWidth(place.width() + dx) : place.translate(dx, 0);
    if (locks.testFlag(Lock::Bottom))
        locks.testFlag(Lock::Top) ? place.setHeight(place.height() + dy) : place.translate(0, dy);
    return place;
}

// A surface that keeps every text painted on it, where it starts and how wide it
// is: what the user reads, after any eliding, whoever does it. It has the size and
// resolution of the widget painted on it, so texts are laid out as on the screen.
class DrawnTexts : public QPaintDevice {
public:
    struct Text {
        QString text;
        QPointF at;  // the start of its base line
        qreal width;
    };

    explicit DrawnTexts(const QWidget* like) : m_like(like) {}
    ~DrawnTexts() override = default;

    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QList<Text>& texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_like->width();
        case PdmHeight: return m_like->height();
        case PdmWidthMM: return m_like->widthMM();
        case PdmHeightMM: return m_like->heightMM();
        case PdmNumColors: return m_like->colorCount();
        case PdmDepth: return m_like->depth();
        case PdmDpiX: return m_like->logicalDpiX();
        case PdmDpiY: return m_like->logicalDpiY();
        case PdmPhysicalDpiX: return m_like->physicalDpiX();
        case PdmPhysicalDpiY: return m_like->physicalDpiY();
        case PdmDevicePixelRatio: return int(m_like->devicePixelRatio());
        case PdmDevicePixelRatioScaled: return int(m_like->devicePixelRatio() * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            texts.append({item.text(), painter()->combinedTransform().map(at), item.width()});
        }
        Type type() const override { return User; }

        QList<Text> texts;
    };

    const QWidget* m_like;
    mutable Engine m_engine;
};

// A text as a list draws it in a cell: its letters, and its left and right ends.
struct DrawnCell {
    QString text;
    qreal left = 0;
    qreal right = 0;
};

// The cells of a list's column as the list paints them, top to bottom.
QList<DrawnCell> drawnCells(platform::ListBox* list, int column)
{
    DrawnTexts surface(list->viewport());
    list->viewport()->render(&surface);
    QList<DrawnCell> cells;
    for (int row = 0; row < list->rowCount(); ++row) {
        const QRect place = list->visualRect(list->model()->index(row, column));
        QList<DrawnTexts::Text> inside;
        for (const DrawnTexts::Text& text : surface.texts())
            if (place.contains(text.at.toPoint()))
                inside.append(text);
        std::sort(inside.begin(), inside.end(),
                  [](const DrawnTexts::Text& a, const DrawnTexts::Text& b) { return a.at.x() < b.at.x(); });
        DrawnCell cell;
        for (const DrawnTexts::Text& text : inside) {
            cell.left = cell.text.isEmpty() ? text.at.x() : cell.left;
            cell.text += text.text;
            cell.right = text.at.x() + text.width;
        }
        cells.append(cell);
    }
    return cells;
}

// The loaded language as it was when made, back in place when it goes: the tests
// after one that switches languages find the language as it was.
struct LanguageKept {
    QList<QString> data = modLanguages::aLangData;
    QString name = modLanguages::strLang;
    bool untranslated = modLanguages::bNoTrans;
    ~LanguageKept()
    {
        modLanguages::aLangData = data;
        modLanguages::strLang = name;
        modLanguages::bNoTrans = untranslated;
    }
};

} // namespace

class tst_mainwindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

    static frmMain* open(const QStringList& interfaces = {QStringLiteral("10.0.0.5")}, bool show = true)
    {
        return openMainWindow(interfaces, show);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
        platform::setClockOverride(QDateTime::fromString(kNow, "yyyy-MM-dd HH:mm:ss"));
    }

    void cleanup()
    {
        discardMainWindow();
        env.reset();
    }

    // ---- class, layout and controls -------------------------------------

    void controlsAreListedInCreationOrder()
    {
        frmMain* w = open();
        QStringList names;
        const QList<QObject*> controls = platform::windowControls(w);
        for (QObject* c : controls)
            names.append(c->objectName());
        QCOMPARE(names, QStringList({
            "txtStatus", "timBanner", "imgBanner", "tbMain", "Frame1", "TabPanel1", "lblIntIP", "txtIntIP",
            "txtExtIP", "lblExtIP", "cmdRefreshInt1", "lblExtIP2", "cmbInterval", "StaticText1", "lstIPs",
            "GroupBox1", "cmdConfigEmail", "chkEmail", "chkWebsite", "cmdConfigWebsite", "chkProgram",
            "cmdConfigProgram", "chkStartMin", "PushButton1", "GroupBox2", "cmdConfigEmail1", "chkEmail1",
            "chkWebsite1", "cmdConfigWebsite1", "chkProgram1", "cmdConfigProgram1", "cmdRefreshInt", "timRefresh",
            "SSLSocket1", "TCPSocket1", "timMin", "timSMTP"}));
        // Every container comes before what it holds.
        for (qsizetype i = 0; i < controls.size(); ++i)
            for (QObject* up = controls[i]->parent(); up && up != w; up = up->parent())
                if (controls.contains(up))
                    QVERIFY2(controls.indexOf(up) < i, qPrintable(names[i]));

        QStringList menus;
        for (QMenu* m : platform::menuBarMenus(platform::windowMenuBar(w))) {
            QStringList items;
            for (QAction* a : platform::menuItems(m))
                items.append(a->objectName());
            menus.append(m->objectName() + ':' + items.join(','));
        }
        QCOMPARE(menus, QStringList({
            "FileMenu:mnuProxy,UntitledSeparator,FileQuit",
            "EditMenu:EditUndo,UntitledMenu1,EditCut,EditCopy,EditPaste,EditClear,UntitledMenu0,EditSelectAll",
            "mnuLanguages:mnuChangeLanguages", "mnuAbout:mnuAboutThis", "mnuHelp:mnuViewHelp"}));
        QCOMPARE(w->FileQuit()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QCOMPARE(w->mnuViewHelp()->shortcut(), QKeySequence(Qt::Key_F1));

        // As created: nothing ticked, interval "0", refresh off, only timMin running.
        QCOMPARE(w->cmbInterval->currentText(), QStringLiteral("0"));
        QCOMPARE(w->cmbInterval->count(), 10);
        QVERIFY(!w->timRefresh->isActive());
        QVERIFY(!w->timBanner->isActive());
        QVERIFY(!w->timSMTP->isActive());
        QVERIFY(w->timMin->isActive());
        QCOMPARE(w->timMin->interval(), 250);
        QVERIFY(!w->cmdConfigEmail->isVisible() && !w->cmdConfigProgram1->isVisible());
        QVERIFY(!w->imgBanner->isVisible());
    }

    void everyControlAsTheWindowIsBuilt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("container");
        QTest::addColumn<int>("page");      // 1 "IP Addresses", 2 "Options", 0 none
        QTest::addColumn<QRect>("place");   // content-area coordinates; none for timers and sockets
        QTest::addColumn<QString>("locks"); // L T R B, "-" for none
        QTest::addColumn<bool>("shown");    // for a timer: running
        QTest::addColumn<QString>("text");  // "*": the opening writes it; "|" between rows, tabs or headings

        const QRect none;
        auto row = [](const char* name, const char* kind, const char* container, int page, QRect place,
                      const char* locks, bool shown, const QString& text) {
            QTest::newRow(name) << QString(name) << QString(kind) << QString(container) << page << place
                                << QString(locks) << shown << text;
        };
        // The opening's build-up takes the status line 2 pixels in from both sides.
        row("txtStatus", "Label", "window", 0, {2, 492, 771, 18}, "LRB", true, "*");
        row("timBanner", "Timer", "window", 0, none, "-", false, "-");
        row("imgBanner", "ImageWell", "window", 0, {661, 14, 25, 25}, "-", false, "-");
        row("tbMain", "Toolbar1", "window", 0, none, "-", true, "-");
        row("Frame1", "Canvas", "window", 0, {20, 0, 735, 490}, "LTRB", true, "-");
        row("TabPanel1", "TabPanel", "Frame1", 0, {20, 0, 735, 490}, "LTRB", true, "IP Addresses|Options");
        row("lblIntIP", "Label", "TabPanel1", 1, {32, 70, 148, 20}, "-", true, "Internal IP Address:");
        row("txtIntIP", "TextField", "TabPanel1", 1, {192, 68, 150, 22}, "-", true, "*");
        row("txtExtIP", "TextField", "TabPanel1", 1, {193, 35, 150, 22}, "-", true, "*");
        row("lblExtIP", "Label", "TabPanel1", 1, {33, 37, 148, 20}, "-", true, "External IP Address:");
        row("cmdRefreshInt1", "PushButton", "TabPanel1", 1, {355, 34, 110, 22}, "-", true, "Refresh");
        row("lblExtIP2", "Label", "TabPanel1", 1, {33, 102, 148, 20}, "-", true, "Refresh every:");
        row("cmbInterval", "ComboBox", "TabPanel1", 1, {193, 102, 150, 20}, "LT", true,
            "0|1|5|15|30|60|120|360|720|1440");
        row("StaticText1", "Label", "TabPanel1", 1, {355, 102, 110, 20}, "LT", true, "minutes");
        row("lstIPs", "Listbox", "TabPanel1", 1, {487, 34, 252, 446}, "LTRB", true, "IP Address|Date|Type");
        row("GroupBox1", "GroupBox", "TabPanel1", 1, {33, 134, 442, 119}, "LT", true, "When external address changes");
        row("cmdConfigEmail", "PushButton", "GroupBox1", 1, {355, 155, 110, 22}, "LT", false, "Configure");
        row("chkEmail", "CheckBox", "GroupBox1", 1, {46, 155, 297, 20}, "LT", true, "Send an email");
        row("chkWebsite", "CheckBox", "GroupBox1", 1, {45, 187, 297, 20}, "LT", true, "Connect to a website");
        row("cmdConfigWebsite", "PushButton", "GroupBox1", 1, {354, 187, 110, 22}, "LT", false, "Configure");
        row("chkProgram", "CheckBox", "GroupBox1", 1, {46, 221, 297, 20}, "LT", true, "Launch a program");
        row("cmdConfigProgram", "PushButton", "GroupBox1", 1, {355, 221, 110, 22}, "LT", false, "Configure");
        row("chkStartMin", "CheckBox", "TabPanel1", 2, {29, 31, 709, 20}, "LR", true, "Start in taskbar");
        row("PushButton1", "PushButton", "TabPanel1", 2, {29, 63, 125, 22}, "LT", true, "Clear Log");
        row("GroupBox2", "GroupBox", "TabPanel1", 1, {33, 265, 442, 119}, "LT", true, "When internal address changes");
        row("cmdConfigEmail1", "PushButton", "GroupBox2", 1, {355, 286, 110, 22}, "LT", false, "Configure");
        row("chkEmail1", "CheckBox", "GroupBox2", 1, {46, 286, 297, 20}, "LT", true, "Send an email");
        row("chkWebsite1", "CheckBox", "GroupBox2", 1, {45, 318, 297, 20}, "LT", true, "Connect to a website");
        row("cmdConfigWebsite1", "PushButton", "GroupBox2", 1, {354, 318, 110, 22}, "LT", false, "Configure");
        row("chkProgram1", "CheckBox", "GroupBox2", 1, {46, 352, 297, 20}, "LT", true, "Launch a program");
        row("cmdConfigProgram1", "PushButton", "GroupBox2", 1, {355, 352, 110, 22}, "LT", false, "Configure");
        row("cmdRefreshInt", "PushButton", "TabPanel1", 1, {354, 67, 110, 22}, "-", true, "Refresh");
        row("timRefresh", "Timer", "window", 0, none, "-", false, "-");
        row("SSLSocket1", "SSLSocket", "window", 0, none, "-", false, "-");
        row("TCPSocket1", "TCPSocket", "window", 0, none, "-", false, "-");
        row("timMin", "Timer", "window", 0, none, "-", true, "-");
        row("timSMTP", "Timer", "window", 0, none, "-", false, "-");
    }

    void everyControlAsTheWindowIsBuilt()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, container);
        QFETCH(int, page);
        QFETCH(QRect, place);
        QFETCH(QString, locks);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        const DesignFont designed;
        QVERIFY2(designed.installed(), "Noto Sans is not installed");
        // Untranslated: the texts the window is built with.
        modLanguages::bNoTrans = true;
        frmMain* w = open();
        modLanguages::bNoTrans = false;

        QObject* control = platform::findControl(w, name);
        QVERIFY(control);
        const QHash<QString, std::function<bool(QObject*)>> kinds = {
            {"Label", [](QObject* o) { return qobject_cast<QLabel*>(o) && !qobject_cast<platform::ImageWell*>(o); }},
            {"Timer", [](QObject* o) { return qobject_cast<QTimer*>(o) != nullptr; }},
            {"ImageWell", [](QObject* o) { return qobject_cast<platform::ImageWell*>(o) != nullptr; }},
            {"Toolbar1", [](QObject* o) { return qobject_cast<Toolbar1*>(o) != nullptr; }},
            {"Canvas", [](QObject* o) { return qobject_cast<platform::Canvas*>(o) != nullptr; }},
            {"TabPanel", [](QObject* o) { return qobject_cast<platform::TabPanel*>(o) != nullptr; }},
            {"TextField", [](QObject* o) { return qobject_cast<QLineEdit*>(o) != nullptr; }},
            {"PushButton", [](QObject* o) { return qobject_cast<QPushButton*>(o) != nullptr; }},
            {"ComboBox", [](QObject* o) { return qobject_cast<QComboBox*>(o) != nullptr; }},
            {"Listbox", [](QObject* o) { return qobject_cast<platform::ListBox*>(o) != nullptr; }},
            {"GroupBox", [](QObject* o) { return qobject_cast<QGroupBox*>(o) != nullptr; }},
            {"CheckBox", [](QObject* o) { return qobject_cast<QCheckBox*>(o) != nullptr; }},
            {"SSLSocket", [](QObject* o) { return qobject_cast<QSslSocket*>(o) != nullptr; }},
            {"TCPSocket", [](QObject* o) { return qobject_cast<QTcpSocket*>(o) && !qobject_cast<QSslSocket*>(o); }},
        };
        QVERIFY2(kinds.value(kind)(control), control->metaObject()->className());

        // The container: the nearest control around it, or the window itself.
        const QList<QObject*> controls = platform::windowControls(w);
        QString around;
        for (QObject* up = control->parent(); up && around.isEmpty(); up = up->parent())
            if (up == w || up == w->centralWidget())
                around = QStringLiteral("window");
            else if (controls.contains(up))
                around = up->objectName();
        QCOMPARE(around, container);

        auto* widget = qobject_cast<QWidget*>(control);
        if (!widget) {
            // Timers run as built: only the keep-hidden timer from the start, every 250 ms.
            if (auto* timer = qobject_cast<QTimer*>(control)) {
                QCOMPARE(timer->isActive(), shown);
                QCOMPARE(timer->interval(), name == "timMin" ? 250 : 1000);
            } else {
                QCOMPARE(qobject_cast<QAbstractSocket*>(control)->state(), QAbstractSocket::UnconnectedState);
            }
            return;
        }
        int onPage = 0;
        for (int i = 0; i < w->TabPanel1->count(); ++i)
            if (w->TabPanel1->widget(i)->isAncestorOf(widget))
                onPage = i + 1;
        QCOMPARE(onPage, page);
        QCOMPARE(!widget->isHidden(), shown);
        QVERIFY(widget->isEnabled());

        if (text != "-" && text != "*") {
            QString actual;
            if (auto* box = qobject_cast<QComboBox*>(widget)) {
                QStringList rows;
                for (int i = 0; i < box->count(); ++i)
                    rows.append(box->itemText(i));
                actual = rows.join('|');
                QCOMPARE(box->currentIndex(), 0);
                QCOMPARE(box->currentText(), rows.value(0));
            } else if (auto* list = qobject_cast<platform::ListBox*>(widget)) {
                actual = QStringList({list->heading(0), list->heading(1), list->heading(2)}).join('|');
                QCOMPARE(list->columnCount(), 3);
            } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
                actual = QStringList({tabs->tabText(0), tabs->tabText(1)}).join('|');
                QCOMPARE(tabs->count(), 2);
                QCOMPARE(tabs->currentIndex(), 0);
            } else {
                actual = platform::controlCaption(widget);
            }
            QCOMPARE(actual, text);
        }
        if (auto* box = qobject_cast<QCheckBox*>(widget))
            QVERIFY(!box->isChecked());

        if (!place.isValid())
            return;
        if (page == 2)
            w->TabPanel1->setCurrentIndex(1);
        QCOMPARE(w->centralWidget()->size(), QSize(775, 510));
        QTRY_COMPARE(shownRect(w, name), place);
        QCOMPARE(platform::controlLocks(widget), locksFrom(locks));

        // Grown by 200 across and 100 down, a control keeps its distance to each
        // locked edge of its container; the group boxes themselves do not grow.
        const bool containerGrows = container != "GroupBox1" && container != "GroupBox2";
        QRect grown = place;
        if (containerGrows)
            grown = grownPlace(place, locksFrom(locks), 200, 100);
        w->resize(w->size() + QSize(200, 100));
        QTRY_COMPARE(shownRect(w, name), grown);
    }

    void keyboardOrderOnEachPage()
    {
        frmMain* w = open();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The controls the Tab key visits from the given one until it comes back
        // (a part of a control, such as the tab bar of the tab panel, counts as the control).
        const QList<QObject*> controls = platform::windowControls(w);
        auto tabRound = [&controls](QWidget* from) {
            QStringList names;
            from->setFocus(Qt::TabFocusReason);
            QWidget* at = QApplication::focusWidget();
            while (at && names.size() < 40) {
                QWidget* control = at;
                while (control && !controls.contains(control))
                    control = control->parentWidget();
                names.append(control ? control->objectName() : QStringLiteral("?"));
                QTest::keyClick(at, Qt::Key_Tab);
                at = QApplication::focusWidget();
                if (at == from)
                    break;
            }
            return names;
        };
        // Labels and the hidden Configure buttons take no focus; after the page the
        // window's own controls (the frame, the banner, the status line) take none
        // either, so the round goes on at the tab panel.
        QCOMPARE(tabRound(w->txtExtIP),
                 QStringList({"txtExtIP", "cmdRefreshInt1", "lstIPs", "txtIntIP", "cmdRefreshInt", "cmbInterval",
                              "chkEmail", "chkWebsite", "chkProgram", "chkEmail1", "chkWebsite1", "chkProgram1",
                              "TabPanel1"}));
        w->TabPanel1->setCurrentIndex(1);
        QCOMPARE(tabRound(w->chkStartMin), QStringList({"chkStartMin", "PushButton1", "TabPanel1"}));
    }

    void menusAsBuilt_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");  // empty: the menu itself
        QTest::addColumn<QString>("text");  // "-": a separator line
        QTest::addColumn<QKeySequence>("keys");
        auto row = [](const char* menu, const char* item, const char* text, QKeySequence keys = {}) {
            QTest::addRow("%s %s", menu, item) << QString(menu) << QString(item) << QString(text) << keys;
        };
        row("FileMenu", "", "&File");
        row("FileMenu", "mnuProxy", "Connection Settings");
        row("FileMenu", "UntitledSeparator", "-");
        row("FileMenu", "FileQuit", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q));
        row("EditMenu", "", "&Edit");
        row("EditMenu", "EditUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
        row("EditMenu", "UntitledMenu1", "-");
        row("EditMenu", "EditCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X));
        row("EditMenu", "EditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
        row("EditMenu", "EditPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
        row("EditMenu", "EditClear", "&Delete");
        row("EditMenu", "UntitledMenu0", "-");
        row("EditMenu", "EditSelectAll", "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A));
        row("mnuLanguages", "", "&Languages");
        row("mnuLanguages", "mnuChangeLanguages", "&Change Language");
        row("mnuAbout", "", "&About");
        row("mnuAbout", "mnuAboutThis", "&About this software");
        row("mnuHelp", "", "&Help");
        row("mnuHelp", "mnuViewHelp", "View &Help", QKeySequence(Qt::Key_F1));
    }

    void menusAsBuilt()
    {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(QString, text);
        QFETCH(QKeySequence, keys);
        // Untranslated: the texts the menus are built with.
        modLanguages::bNoTrans = true;
        frmMain* w = open();
        modLanguages::bNoTrans = false;

        QMenu* found = nullptr;
        for (QMenu* m : platform::menuBarMenus(platform::windowMenuBar(w)))
            if (m->objectName() == menu)
                found = m;
        QVERIFY(found);
        if (item.isEmpty()) {
            QCOMPARE(found->title(), text);
            QVERIFY(found->menuAction()->shortcut().isEmpty());
            return;
        }
        QAction* action = nullptr;
        for (QAction* a : platform::menuItems(found))
            if (a->objectName() == item)
                action = a;
        QVERIFY(action);
        if (text == "-") {
            // A bare line: a text would show beside it.
            QVERIFY(action->isSeparator());
            QVERIFY(action->text().isEmpty());
        } else {
            QVERIFY(!action->isSeparator());
            QCOMPARE(action->text(), text);
        }
        QCOMPARE(action->shortcut(), keys);
    }

    void controlsKeepTheirDistancesToLockedEdges_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("created");
        QTest::addColumn<QRect>("grown");  // after the window grew 200 wide and 100 high
        QTest::addColumn<QRect>("smallest");  // at the minimum size, 775 by 415

        // (The opening moves the status line to 2 pixels from both sides.)
        QTest::newRow("status line, left right bottom")
            << "txtStatus" << QRect(2, 492, 771, 18) << QRect(2, 592, 971, 18) << QRect(2, 397, 771, 18);
        QTest::newRow("frame, all sides") << "Frame1" << QRect(20, 0, 735, 490) << QRect(20, 0, 935, 590)
                                          << QRect(20, 0, 735, 395);
        QTest::newRow("tab panel inside the frame") << "TabPanel1" << QRect(20, 0, 735, 490)
                                                    << QRect(20, 0, 935, 590) << QRect(20, 0, 735, 395);
        QTest::newRow("list on a page, all sides") << "lstIPs" << QRect(487, 34, 252, 446)
                                                   << QRect(487, 34, 452, 546) << QRect(487, 34, 252, 351);
        QTest::newRow("field on a page, no locks") << "txtExtIP" << QRect(193, 35, 150, 22)
                                                   << QRect(193, 35, 150, 22) << QRect(193, 35, 150, 22);
        QTest::newRow("box in a group box") << "chkProgram1" << QRect(46, 352, 297, 20) << QRect(46, 352, 297, 20)
                                            << QRect(46, 352, 297, 20);
        QTest::newRow("second page, left right") << "chkStartMin" << QRect(29, 31, 709, 20)
                                                 << QRect(29, 31, 909, 20) << QRect(29, 31, 709, 20);
        QTest::newRow("second page, left top") << "PushButton1" << QRect(29, 63, 125, 22) << QRect(29, 63, 125, 22)
                                               << QRect(29, 63, 125, 22);
    }

    void controlsKeepTheirDistancesToLockedEdges()
    {
        QFETCH(QString, name);
        QFETCH(QRect, created);
        QFETCH(QRect, grown);
        QFETCH(QRect, smallest);
        frmMain* w = open();
        if (name == "chkStartMin" || name == "PushButton1")
            w->TabPanel1->setCurrentIndex(1);
        QCOMPARE(w->centralWidget()->size(), QSize(775, 510));
        QTRY_COMPARE(shownRect(w, name), created);

        w->resize(w->size() + QSize(200, 100));
        QTRY_COMPARE(shownRect(w, name), grown);

        // The window does not go below its minimum.
        w->resize(100, 100);
        QTRY_COMPARE(w->centralWidget()->size(), QSize(775, 415));
        QTRY_COMPARE(shownRect(w, name), smallest);
    }

    // ---- lookups, change detection ---------------------------------------

    void internalValueJoinsInterfaceAddresses_data()
    {
        QTest::addColumn<QStringList>("interfaces");
        QTest::addColumn<QString>("value");
        QTest::newRow("two with one without") << QStringList{"10.0.0.5", "0.0.0.0", "192.168.1.20"}
                                              << "10.0.0.5|192.168.1.20";
        QTest::newRow("no bar after the last") << QStringList{"10.0.0.5", "0.0.0.0"} << "10.0.0.5";
        QTest::newRow("none with an address") << QStringList{"0.0.0.0"} << "";
        QTest::newRow("no interface") << QStringList{} << "";
    }

    void internalValueJoinsInterfaceAddresses()
    {
        QFETCH(QStringList, interfaces);
        QFETCH(QString, value);
        frmMain* w = open({"172.16.0.1"});
        w->txtStatus->clear();
        platform::setInterfaceAddressesOverride(interfaces);
        clickButton(w->cmdRefreshInt);
        QCOMPARE(w->txtIntIP->text(), value);
        QCOMPARE(statusText(w), QStringLiteral("Complete"));
        QCOMPARE(rows(w->lstIPs).first(), value + ";" + kNow + ";Internal");
        QCOMPARE(logLines().first(), value + "|" + kNow + "|Internal");
    }

    void externalLookupAcceptsOnlyAnAddress_data()
    {
        QTest::addColumn<HttpReply>("reply");
        QTest::addColumn<QString>("value");  // empty: the lookup failed
        QTest::newRow("address and more") << HttpReply::ok("203.0.113.7|2024-05-01", "text/plain") << "203.0.113.7";
        QTest::newRow("several bars") << HttpReply::ok("203.0.113.7|a|b", "text/plain") << "203.0.113.7";
        QTest::newRow("blanks around it") << HttpReply::ok(" 203.0.113.8\r\n|x", "text/plain") << "203.0.113.8";
        QTest::newRow("IPv6") << HttpReply::ok("2001:db8::1|", "text/plain") << "2001:db8::1";
        QTest::newRow("error page") << HttpReply::ok("<html><body>Service unavailable</body></html>") << "";
        QTest::newRow("portal page with a bar")
            << HttpReply::ok("<html><title>Sign in | Hotel WiFi</title></html>") << "";
        QTest::newRow("empty reply") << HttpReply::ok("", "text/plain") << "";
        QTest::newRow("garbage before the bar") << HttpReply::ok("garbage|x", "text/plain") << "";
        QTest::newRow("nothing before the bar") << HttpReply::ok("|203.0.113.9", "text/plain") << "";
        QTest::newRow("no bar") << HttpReply::ok("203.0.113.9", "text/plain") << "";
        QTest::newRow("short form") << HttpReply::ok("10.1|x", "text/plain") << "";
        QTest::newRow("IPv6 with a plus") << HttpReply::ok("+0::1|x", "text/plain") << "";
        QTest::newRow("IPv6 hex group") << HttpReply::ok("::0x1|x", "text/plain") << "";
        QTest::newRow("IPv6 too many groups") << HttpReply::ok("00:2:1:1:2:1:11:1A1:11::|x", "text/plain") << "";
        HttpReply hangUp;
        hangUp.mode = HttpReply::Mode::CloseNoReply;
        QTest::newRow("connection closed") << hangUp << "";
    }

    void externalLookupAcceptsOnlyAnAddress()
    {
        QFETCH(HttpReply, reply);
        QFETCH(QString, value);
        ScriptedHttpServer server;
        server.route("/extras/GetExternalIP.asp", HttpReply::ok("198.51.100.1|x", "text/plain"));
        frmMain::lookupAddress = server.url("/extras/GetExternalIP.asp");
        frmMain* w = open({"10.0.0.5"});
        QCOMPARE(w->txtExtIP->text(), QStringLiteral("198.51.100.1"));
        const QStringList before = rows(w->lstIPs);
        QCOMPARE(before.first(), "198.51.100.1;" + kNow + ";External");
        const QByteArray fileBefore = readLog();
        const QStringList menuBefore = menuTitles();
        QCOMPARE(menuBefore[1], QStringLiteral("External - 198.51.100.1"));

        server.route("/extras/GetExternalIP.asp", reply);
        server.clearRequests();
        clickButton(w->cmdRefreshInt1);
        // (A connection closed without a reply is tried again by the HTTP client.)
        QVERIFY(!server.requests().isEmpty());
        QCOMPARE(server.requests().first().method, QByteArray("GET"));
        QCOMPARE(server.requests().first().target, QByteArray("/extras/GetExternalIP.asp"));
        QCOMPARE(statusText(w), QStringLiteral("Complete"));
        if (value.isEmpty()) {
            QCOMPARE(w->txtExtIP->text(), QStringLiteral("Error"));
            QCOMPARE(rows(w->lstIPs), before);
            QCOMPARE(readLog(), fileBefore);
            QCOMPARE(menuTitles(), menuBefore);
        } else {
            QCOMPARE(w->txtExtIP->text(), value);
            QCOMPARE(rows(w->lstIPs), QStringList{value + ";" + kNow + ";External"} + before);
            QCOMPARE(logLines().first(), value + "|" + kNow + "|External");
            QCOMPARE(menuTitles()[1], "External - " + value);
        }
    }

    void changeIsComparedWithTheNewestRowOfItsType()
    {
        writeLog("203.0.113.7|d1|External\n10.0.0.5|d2|Internal\n10.0.0.1|d0|Internal\n");
        frmMain* w = open({"10.0.0.5"});
        // The stored log was read before the lookups: the same address is no change.
        QCOMPARE(rows(w->lstIPs), QStringList({"203.0.113.7;d1;External", "10.0.0.5;d2;Internal",
                                               "10.0.0.1;d0;Internal"}));
        QCOMPARE(logLines().size(), 3);

        platform::setInterfaceAddressesOverride(QStringList{"10.0.0.9"});
        clickButton(w->cmdRefreshInt);
        QCOMPARE(rows(w->lstIPs).size(), 4);
        QCOMPARE(rows(w->lstIPs).first(), "10.0.0.9;" + kNow + ";Internal");
        QCOMPARE(logLines(), QStringList({"10.0.0.9|" + kNow + "|Internal", "203.0.113.7|d1|External",
                                          "10.0.0.5|d2|Internal", "10.0.0.1|d0|Internal"}));
        QCOMPARE(menuTitles().first(), QStringLiteral("Internal - 10.0.0.9"));

        // The same address again adds nothing.
        clickButton(w->cmdRefreshInt);
        QCOMPARE(rows(w->lstIPs).size(), 4);
        QCOMPARE(logLines().size(), 4);

        // The user edits the newest internal row: the next lookup compares with the edit.
        const QRect cell = w->lstIPs->visualRect(w->lstIPs->model()->index(0, 0));
        QTest::mouseClick(w->lstIPs->viewport(), Qt::LeftButton, {}, cell.center());
        QLineEdit* editor = nullptr;
        QTRY_VERIFY((editor = w->lstIPs->viewport()->findChild<QLineEdit*>()));
        editor->selectAll();
        QTest::keyClicks(editor, "10.0.0.1");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(w->lstIPs->cell(0, 0), QStringLiteral("10.0.0.1"));
        QCOMPARE(logLines().size(), 4);  // edits stay in the list
        clickButton(w->cmdRefreshInt);
        QCOMPARE(rows(w->lstIPs).size(), 5);
        QCOMPARE(rows(w->lstIPs).first(), "10.0.0.9;" + kNow + ";Internal");
    }

    void firstSightingsAreLoggedAndEmptyStaysQuiet()
    {
        // No interface with an address and no log: the empty value is a first sighting,
        // written to the file so the next start does not announce it again.
        frmMain* w = open({});
        QCOMPARE(rows(w->lstIPs), QStringList({";" + kNow + ";Internal"}));
        QCOMPARE(logLines(), QStringList({"|" + kNow + "|Internal"}));
        const QList<platform::PlugMenuItem*> firstMenu = App::get().statusMenuItems;

        // Still empty: no row, no line, no menu rebuild.
        clickButton(w->cmdRefreshInt);
        QCOMPARE(rows(w->lstIPs).size(), 1);
        QCOMPARE(logLines().size(), 1);
        QCOMPARE(App::get().statusMenuItems, firstMenu);

        // Two addresses are one value with a bar inside; it reads back whole.
        platform::setInterfaceAddressesOverride(QStringList{"10.0.0.5", "192.168.1.20"});
        clickButton(w->cmdRefreshInt);
        QCOMPARE(logLines().first(), "10.0.0.5|192.168.1.20|" + kNow + "|Internal");
        const QStringList shown = rows(w->lstIPs);
        w->lstIPs->deleteAllRows();
        QVERIFY(w->loadIPData());
        QCOMPARE(rows(w->lstIPs), shown);
        clickButton(w->cmdRefreshInt);
        QCOMPARE(rows(w->lstIPs).size(), 2);
    }

    // ---- change log file ---------------------------------------------------

    void logFileLoadsIntoTheList_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected");
        const QStringList two = {"A;d1;External", "B;d2;Internal"};
        QTest::newRow("newest first") << QByteArray("A|d1|External\nB|d2|Internal\n") << two;
        QTest::newRow("CRLF line ends") << QByteArray("A|d1|External\r\nB|d2|Internal\r\n") << two;
        QTest::newRow("last line without line end") << QByteArray("A|d1|External\nB|d2|Internal") << two;
        QTest::newRow("no line end at all") << QByteArray("A|d1|External") << QStringList();
        QTest::newRow("short, bare and blank lines skipped")
            << QByteArray("A|d1\nnothing here\n\n\r\nB|d2|Internal\n") << QStringList{"B;d2;Internal"};
        QTest::newRow("two fields, the address empty") << QByteArray("|Internal\n") << QStringList();
        QTest::newRow("address holding bars")
            << QByteArray("10.0.0.5|192.168.1.20|d3|Internal\n")
            << QStringList{"10.0.0.5|192.168.1.20;d3;Internal"};
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("not UTF-8") << QByteArray("\xff|d|Internal\n") << QStringList{QChar(0xfffd) + QString(";d;Internal")};
    }

    void logFileLoadsIntoTheList()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        frmMain* w = open();
        w->lstIPs->deleteAllRows();
        writeLog(file);
        QVERIFY(w->loadIPData());
        QCOMPARE(rows(w->lstIPs), expected);
    }

    void failedWriteLeavesTheOldLogWhole_data()
    {
        QTest::addColumn<int>("olderLines");
        QTest::addColumn<int>("limit");
        // The disk takes no more than the limit per file: the new log cannot be
        // written whole. A small file fails on its last write, a large one on the way.
        QTest::newRow("large log") << 2000 << 16 * 1024;
        QTest::newRow("small log") << 0 << 48;
    }

    void failedWriteLeavesTheOldLogWhole()
    {
        QFETCH(int, olderLines);
        QFETCH(int, limit);
        QByteArray old;
        for (int i = 0; i < olderLines; ++i)
            old += "10.0.0." + QByteArray::number(i % 250) + "|2023-01-01 00:00:00|External\n";
        old.prepend("10.0.0.5|2023-02-01 00:00:00|Internal\n");
        writeLog(old);
        frmMain* w = open({"10.0.0.5"});
        QCOMPARE(readLog(), old);

        {
            FileSizeLimit full(limit);
            platform::setInterfaceAddressesOverride(QStringList{"10.0.0.9"});
            clickButton(w->cmdRefreshInt);
        }
        QCOMPARE(readLog(), old);
        QCOMPARE(rows(w->lstIPs).first(), "10.0.0.9;" + kNow + ";Internal");
        const QStringList leftovers = QDir(QFileInfo(logPath()).path()).entryList({"IPS.dat*"}, QDir::Files);
        QCOMPARE(leftovers, QStringList{"IPS.dat"});

        // Once the disk takes it again, the next change is written in front of it
        // all, with the one the file could not take.
        platform::setInterfaceAddressesOverride(QStringList{"10.0.0.10"});
        clickButton(w->cmdRefreshInt);
        QCOMPARE(readLog(), "10.0.0.10|" + kNow.toUtf8() + "|Internal\n10.0.0.9|" + kNow.toUtf8() + "|Internal\n" + old);
    }

    void unreadableLogIsNotReplaced()
    {
        // A log that cannot be read (here a folder in its place) is not written over.
        QVERIFY(QDir().mkpath(logPath()));
        QFile keep(logPath() + "/keep");
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.close();
        frmMain* w = open({"10.0.0.5"});
        QCOMPARE(rows(w->lstIPs).size(), 1);
        QVERIFY(QFileInfo(logPath()).isDir());
        QVERIFY(QFileInfo::exists(logPath() + "/keep"));
        QVERIFY(!w->saveIPData("10.0.0.6", "Internal"));
    }

    void clearLogAsksThenDeletesFileAndList()
    {
        writeLog("203.0.113.7|d1|External\n10.0.0.5|d2|Internal\n");
        frmMain* w = open({"10.0.0.5"});
        w->TabPanel1->setCurrentIndex(1);

        env->answers = {platform::MsgResult::Cancel};
        clickButton(w->PushButton1);
        QCOMPARE(env->boxes, QStringList{"Are you sure you want to clear the log file?"});
        QCOMPARE(rows(w->lstIPs).size(), 2);
        QCOMPARE(logLines().size(), 2);

        env->answers = {platform::MsgResult::Ok};
        clickButton(w->PushButton1);
        QCOMPARE(rows(w->lstIPs).size(), 0);
        QVERIFY(!QFileInfo::exists(logPath()));

        // The next lookup finds no row: a first sighting, row and line.
        clickButton(w->cmdRefreshInt);
        QCOMPARE(rows(w->lstIPs), QStringList({"10.0.0.5;" + kNow + ";Internal"}));
        QCOMPARE(logLines(), QStringList({"10.0.0.5|" + kNow + "|Internal"}));
    }

    void clearLogKeepsTheListWhenTheFileStays()
    {
        frmMain* w = open({"10.0.0.5"});
        // Something the program cannot delete sits where the log goes.
        QVERIFY(QFile::remove(logPath()));
        QVERIFY(QDir().mkpath(logPath() + "/inside"));
        env->answers = {platform::MsgResult::Ok};
        clickButton(w->PushButton1);
        QCOMPARE(rows(w->lstIPs).size(), 1);
        QCOMPARE(statusText(w), "Error: File " + QDir::toNativeSeparators(logPath()));
    }

    // ---- interval and countdown -------------------------------------------

    void countdownTexts_data()
    {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<int>("counted");  // seconds counted before the tick
        QTest::addColumn<QString>("text");
        QTest::newRow("45 left") << "1" << 14 << "Refreshing In 45 Seconds";
        QTest::newRow("60 left") << "5" << 239 << "Refreshing In 60 Seconds";
        QTest::newRow("61 left") << "5" << 238 << "Refreshing In 1:01";
        QTest::newRow("245 left") << "5" << 54 << "Refreshing In 4:05";
        QTest::newRow("whole minutes") << "5" << 179 << "Refreshing In 2:00";
        QTest::newRow("first tick of a day") << "1440" << 0 << "Refreshing In 1439:59";
    }

    void countdownTexts()
    {
        QFETCH(QString, interval);
        QFETCH(int, counted);
        QFETCH(QString, text);
        frmMain* w = open();
        typeInterval(w, interval);
        QCOMPARE(w->iRefresh, interval.toInt() * 60);
        w->iTimRefresh = counted;
        w->timRefresh_Action(w->timRefresh);
        QCOMPARE(statusText(w), text);
        QCOMPARE(w->iTimRefresh, counted + 1);
    }

    void refreshFallsOnTheIntervalTick()
    {
        frmMain* w = open();
        typeInterval(w, "1");
        for (int i = 0; i < 59; ++i)
            w->timRefresh_Action(w->timRefresh);
        QCOMPARE(statusText(w), QStringLiteral("Refreshing In 1 Seconds"));
        env->debugLines.clear();
        w->timRefresh_Action(w->timRefresh);
        QCOMPARE(env->debugLines,
                 QStringList({"main window: external lookup", "main window: internal lookup"}));
        QCOMPARE(w->iTimRefresh, 0);
        QCOMPARE(statusText(w), QStringLiteral("Complete"));
    }

    void typedIntervalAppliesAtEveryKey()
    {
        frmMain* w = open();
        QLineEdit* edit = w->cmbInterval->lineEdit();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_1);
        QCOMPARE(w->iRefresh, 60);
        QCOMPARE(modPalisade::getPrefsData("cmbInterval", ""), QStringLiteral("1"));
        QVERIFY(w->timRefresh->isActive());
        w->iTimRefresh = 30;
        QTest::keyClick(edit, Qt::Key_5);
        QCOMPARE(w->iRefresh, 900);
        QCOMPARE(w->iTimRefresh, 0);
        QCOMPARE(modPalisade::getPrefsData("cmbInterval", ""), QStringLiteral("15"));
        // Return does not make the typed text a row of the list.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(w->cmbInterval->count(), 10);
    }

    void intervalTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("seconds");
        QTest::newRow("0 stops") << "0" << false << 900;
        QTest::newRow("00 stops") << "00" << false << 900;
        QTest::newRow("negative stops") << "-5" << false << 900;
        QTest::newRow("below a minute stops") << "0.5" << false << 900;
        QTest::newRow("letters leave it running") << "abc" << true << 900;
        QTest::newRow("empty leaves it running") << "" << true << 900;
        QTest::newRow("another number") << "2" << true << 120;
        QTest::newRow("huge stays in range") << "99999999999" << true << std::numeric_limits<qint32>::max();
    }

    void intervalTexts()
    {
        QFETCH(QString, typed);
        QFETCH(bool, running);
        QFETCH(int, seconds);
        frmMain* w = open();
        typeInterval(w, "15");
        w->timRefresh_Action(w->timRefresh);
        const QString countdown = statusText(w);
        typeInterval(w, typed);
        QCOMPARE(modPalisade::getPrefsData("cmbInterval", "unset"), typed);
        QCOMPARE(w->timRefresh->isActive(), running);
        QCOMPARE(w->iRefresh, seconds);
        // A stopped timer leaves its last countdown on view.
        QCOMPARE(statusText(w), countdown);
    }

    // ---- opening and closing ----------------------------------------------

    void openRunsItsStepsInOrder()
    {
        for (const char* name : {"chkEmail", "chkProgram1", "chkStartMin"})
            modPalisade::savePrefsData(name, "True");
        modPalisade::savePrefsData("chkWebsite", "yes");
        modPalisade::savePrefsData("cmbInterval", "-1");
        writeLog("10.0.0.5|d2|Internal\n");
        startWithStatusItem(true);
        // (The order of the opening's steps is held by what each leaves behind:
        // openingLeavesEachStepsEffect.)
        frmMain* w = open({"10.0.0.5"}, false);

        QVERIFY(w->chkEmail->isChecked() && w->chkProgram1->isChecked());
        QVERIFY(!w->chkWebsite->isChecked() && !w->chkEmail1->isChecked());
        QCOMPARE(w->cmbInterval->currentText(), QStringLiteral("0"));
        QCOMPARE(modPalisade::getPrefsData("cmbInterval", ""), QStringLiteral("0"));
        QVERIFY(!w->timRefresh->isActive());
        // The log was read before the lookup: the same address added nothing.
        QCOMPARE(rows(w->lstIPs), QStringList{"10.0.0.5;d2;Internal"});
        QCOMPARE(w->windowTitle(), QStringLiteral("Korvane"));

        // Hidden start: the box is ticked, the window stays out of sight after the
        // showing that opens it, and the status-bar menu is there.
        QVERIFY(w->chkStartMin->isChecked());
        QVERIFY(App::get().bMin);
        QCOMPARE(App::get().statusMenuItems.size(), 6);
        QCOMPARE(App::get().mStatusItem->Menu(), App::get().mStatusMenu.data());
        platform::showWindow(w);
        QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 1000);

        // The status-bar menu's program item brings it back for good.
        menuItemWithTag(3)->trigger();
        QVERIFY(w->isVisible());
        QTest::qWait(600);
        QVERIFY(w->isVisible());
        QVERIFY(!App::get().bMin);
    }

    void openingLeavesEachStepsEffect_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QStringList>("rowsAfter");   // the list once open, top first
        QTest::addColumn<QStringList>("linesAfter");  // the change log file once open
        const QByteArray both = "203.0.113.7|d1|External\n10.0.0.5|d2|Internal\n";
        // The log is read before the lookups, so addresses it holds are no change.
        QTest::newRow("log holds both addresses")
            << both << QStringList({"203.0.113.7;d1;External", "10.0.0.5;d2;Internal"})
            << QStringList({"203.0.113.7|d1|External", "10.0.0.5|d2|Internal"});
        // First sightings: the internal address is looked up first, so the external
        // one ends on top.
        QTest::newRow("first start, no log")
            << QByteArray() << QStringList({"203.0.113.7;" + kNow + ";External", "10.0.0.5;" + kNow + ";Internal"})
            << QStringList({"203.0.113.7|" + kNow + "|External", "10.0.0.5|" + kNow + "|Internal"});
    }

    void openingLeavesEachStepsEffect()
    {
        QFETCH(QByteArray, log);
        QFETCH(QStringList, rowsAfter);
        QFETCH(QStringList, linesAfter);
        if (!log.isEmpty())
            writeLog(log);
        // The tests after this one find the language as it was.
        const LanguageKept kept;
        modLanguages::createLanguageFiles();
        modLanguages::LoadLang("English - English");
        ScriptedHttpServer server;
        server.route("/extras/GetExternalIP.asp", HttpReply::ok("203.0.113.7|x", "text/plain"));
        frmMain::lookupAddress = server.url("/extras/GetExternalIP.asp");
        // The banner list, fetched by the build-up after the window is translated,
        // meets a proxy that wants credentials. While its message box is up the
        // language changes: what the opening does after the build-up comes out in
        // German, what it did before stays English.
        server.route("/banner/korvane/code.html", HttpReply::withStatus(407, "Proxy Authentication Required", ""));
        modLivery::lvBannerURL = server.url("/banner/korvane/code.html");
        modLivery::lvBanner = true;
        modLivery::lvBannerFull = true;
        int boxes = 0;
        platform::setMsgBoxHandler([&boxes](const platform::MsgBoxRequest&) {
            ++boxes;
            modLanguages::LoadLang("German - Deutsch");
            return platform::MsgResult::Ok;
        });

        // Only what this opening builds counts.
        App::get().statusMenuItems.clear();
        frmMain* w = open({"10.0.0.5"});
        QCOMPARE(boxes, 1);
        QCOMPARE(rows(w->lstIPs), rowsAfter);
        QCOMPARE(logLines(), linesAfter);
        // Translated before the language changed.
        QCOMPARE(w->lblExtIP->text(), QStringLiteral("External IP Address:"));
        // Headings set after the build-up, in the language of that moment.
        QCOMPARE(QStringList({w->lstIPs->heading(0), w->lstIPs->heading(1), w->lstIPs->heading(2)}),
                 QStringList({"IP-Adresse", "Datum", "Art"}));
        // The status-bar menu built last, with the addresses just looked up.
        QCOMPARE(menuTitles(), QStringList({"Intern - 10.0.0.5", "Extern - 203.0.113.7", "-", "Korvane", "-",
                                            "Beenden"}));
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != w && top->isVisible())
                top->close();
    }

    void hiddenStartNeedsAStatusBar_data()
    {
        QTest::addColumn<bool>("trayAtStart");
        QTest::addColumn<bool>("trayAtOpen");
        QTest::newRow("no tray") << false << false;
        // The status-bar item was made while there was no tray: it is in none.
        QTest::newRow("tray came after the status item") << false << true;
        QTest::newRow("tray went away") << true << false;
    }

    void hiddenStartNeedsAStatusBar()
    {
        QFETCH(bool, trayAtStart);
        QFETCH(bool, trayAtOpen);
        startWithStatusItem(trayAtStart);
        platform::setSystemTrayAvailableOverride(trayAtOpen);
        modPalisade::savePrefsData("chkStartMin", "True");
        frmMain* w = open({"10.0.0.5"}, false);
        QVERIFY(w->chkStartMin->isChecked());
        QVERIFY(!App::get().bMin);
        platform::showWindow(w);
        QTest::qWait(400);
        QVERIFY(w->isVisible());
        // The box stores what the user makes of it.
        w->TabPanel1->setCurrentIndex(1);
        clickButton(w->chkStartMin);
        QCOMPARE(modPalisade::getPrefsData("chkStartMin", ""), QStringLiteral("False"));
    }

    void storedIntervalAtOpen_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("running");
        QTest::newRow("-1 is 0") << "-1" << "0" << false;
        QTest::newRow("letters kept, off") << "abc" << "abc" << false;
        QTest::newRow("empty kept, off") << "" << "" << false;
        QTest::newRow("15 runs") << "15" << "15" << true;
    }

    void storedIntervalAtOpen()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(bool, running);
        modPalisade::savePrefsData("cmbInterval", stored);
        recordWritesOf("cmbInterval");
        frmMain* w = open();
        QCOMPARE(w->cmbInterval->currentText(), shown);
        QCOMPARE(modPalisade::getPrefsData("cmbInterval", "unset"), shown);
        // Stored again once: putting the text into the box is no change of the user's.
        QCOMPARE(recordedWrites(), QStringList{shown});
        QCOMPARE(w->timRefresh->isActive(), running);
        QCOMPARE(w->cmbInterval->count(), 10);
    }

    void closingSavesGeometryAndQuits_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("min");
        QTest::addColumn<bool>("sizeStored");
        QTest::newRow("normal") << int(Qt::WindowNoState) << "False" << "False" << true;
        QTest::newRow("maximised") << int(Qt::WindowMaximized) << "True" << "False" << false;
        QTest::newRow("minimised") << int(Qt::WindowMinimized) << "False" << "True" << false;
    }

    void closingSavesGeometryAndQuits()
    {
        QFETCH(int, state);
        QFETCH(QString, max);
        QFETCH(QString, min);
        QFETCH(bool, sizeStored);
        frmMain* w = open();
        w->resize(900, 600);
        w->setWindowState(Qt::WindowStates(state));
        QVERIFY(env->quits.isEmpty());
        w->close();
        QCOMPARE(env->quits, QList<int>{0});
        QCOMPARE(modPalisade::getPrefsData("KorvaneFRMMAIN2max", ""), max);
        QCOMPARE(modPalisade::getPrefsData("KorvaneFRMMAIN2min", ""), min);
        QCOMPARE(modPalisade::getPrefsData("KorvaneFRMMAIN2width", "none"), sizeStored ? "900" : "none");
    }

    // ---- status-bar menu ---------------------------------------------------

    // Alt and a letter opens the one menu, or runs the one item, that letter marks
    // on its level: two entries of one level marked alike leave Alt cycling between
    // them. Checked in every language the program ships and in the texts the menus
    // are built with, on the menu bar, in each of its menus and in the status-bar
    // menu.
    void accessKeysAreDistinctOnEachMenuLevel()
    {
        const LanguageKept kept;
        modLanguages::createLanguageFiles();
        const QList<QString> languages = modLanguages::ListLangs();
        QVERIFY2(languages.contains("English - English") && languages.contains("German - Deutsch"),
                 qPrintable(languages.join(", ")));

        // Each entry's key as Qt reads it from its text; duplicates reported by level.
        const auto clashes = [](const QString& level, const QList<QAction*>& entries) {
            QMap<QKeySequence, QString> taken;
            QStringList found;
            for (const QAction* entry : entries) {
                const QKeySequence key = QKeySequence::mnemonic(entry->text());
                if (key.isEmpty())
                    continue;
                if (taken.contains(key))
                    found.append(QStringLiteral("%1: \"%2\" and \"%3\"").arg(level, taken[key], entry->text()));
                else
                    taken.insert(key, entry->text());
            }
            return found;
        };

        // The empty name: the menus untranslated, as they are built.
        const QStringList rounds = QStringList(languages) << QString();
        for (const QString& language : rounds) {
            modLanguages::bNoTrans = language.isEmpty();
            modLanguages::LoadLang(language.isEmpty() ? QStringLiteral("English - English") : language);
            const QString name = language.isEmpty() ? QStringLiteral("as built") : language;
            frmMain* w = open();
            QStringList found;
            QMenuBar* bar = platform::windowMenuBar(w);
            QVERIFY(bar);
            found += clashes(name + ", menu bar", bar->actions());
            for (QMenu* menu : platform::menuBarMenus(bar))
                found += clashes(name + ", " + menu->title(), platform::menuItems(menu));
            QVERIFY(App::get().mStatusMenu);
            found += clashes(name + ", status-bar menu", App::get().mStatusMenu->actions());
            QVERIFY2(found.isEmpty(), qPrintable(found.join("; ")));
            discardMainWindow();
        }
    }

    void statusMenuShowsCopiesShowsAndQuits()
    {
        ScriptedHttpServer server;
        server.route("/extras/GetExternalIP.asp", HttpReply::ok("203.0.113.7|x", "text/plain"));
        frmMain::lookupAddress = server.url("/extras/GetExternalIP.asp");
        frmMain* w = open({"10.0.0.5", "192.168.1.20"});
        QCOMPARE(menuTitles(), QStringList({"Internal - 10.0.0.5|192.168.1.20", "External - 203.0.113.7", "-",
                                            "Korvane", "-", "Quit"}));
        QList<qint32> tags;
        for (platform::PlugMenuItem* item : App::get().statusMenuItems)
            if (!item->isSeparator())
                tags.append(item->tag());
        QCOMPARE(tags, QList<qint32>({1, 2, 3, 4}));
        QPointer<QMenu> menu = App::get().mStatusMenu.data();
        QCOMPARE(App::get().mStatusItem->Menu(), menu.data());
        QCOMPARE(menu->actions().size(), 6);
        QVERIFY(App::get().mStatusItem->Enabled());

        // Copying takes the field as it is now, not the item's title.
        menuItemWithTag(1)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("10.0.0.5|192.168.1.20"));
        server.route("/extras/GetExternalIP.asp", HttpReply::ok("<html>down</html>"));
        clickButton(w->cmdRefreshInt1);
        QCOMPARE(menuTitles()[1], QStringLiteral("External - 203.0.113.7"));
        menuItemWithTag(2)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Error"));
        w->txtExtIP->setFocus();
        w->txtExtIP->selectAll();
        QTest::keyClicks(w->txtExtIP, "198.51.100.4");
        menuItemWithTag(2)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("198.51.100.4"));
        QCOMPARE(menuTitles()[1], QStringLiteral("External - 203.0.113.7"));

        // A change builds a new menu of six items.
        platform::setInterfaceAddressesOverride(QStringList{"10.0.0.6"});
        clickButton(w->cmdRefreshInt);
        QVERIFY(App::get().mStatusMenu.data() != menu.data());
        QCOMPARE(App::get().statusMenuItems.size(), 6);
        QCOMPARE(App::get().mStatusMenu->actions().size(), 6);
        QCOMPARE(menuTitles()[0], QStringLiteral("Internal - 10.0.0.6"));
        QCOMPARE(App::get().mStatusItem->Menu(), App::get().mStatusMenu.data());
        QTRY_VERIFY(menu.isNull());

        w->hide();
        menuItemWithTag(3)->trigger();
        QVERIFY(w->isVisible());

        menuItemWithTag(4)->trigger();
        QCOMPARE(env->quits, QList<int>{0});
        QVERIFY(!modPalisade::getPrefsData("KorvaneFRMMAIN2width", "").isEmpty());
    }

    // ---- status line ---------------------------------------------------------

    void statusLineAcrossAReportAndTicks_data()
    {
        QTest::addColumn<QString>("report");
        QTest::newRow("launch fails") << "launch";
        QTest::newRow("e-mail refused") << "refused";
        QTest::newRow("e-mail delivered") << "delivered";
        QTest::newRow("clear log fails") << "clear";
    }

    void statusLineAcrossAReportAndTicks()
    {
        QFETCH(QString, report);
        ScriptedSmtpServer smtp;
        if (report == "refused")
            smtp.reply("RCPT", {"550 No such user here\r\n"});
        QTemporaryDir dir;
        const QString missing = dir.filePath("gone.sh");
        const QList<QPair<QString, QString>> settings = {
            {"EMSetup", "True"},          {"PROGSetup", "True"},
            {"EMServer", "127.0.0.1"},    {"EMPort", QString::number(smtp.port())},
            {"EMEmailFrom", "k@example.test"}, {"EMEmailTo", "owner@example.test"},
            {"PROGPath", missing},
        };
        for (const auto& [name, value] : settings)
            modPalisade::savePrefsData(name, value);
        frmMain* w = open({"10.0.0.5"});
        oneMinuteRefresh(w);

        QString text;
        const bool failure = report != "delivered";
        if (report == "clear") {
            // Something the program cannot delete sits where the log goes.
            QVERIFY(QFile::remove(logPath()));
            QVERIFY(QDir().mkpath(logPath() + "/inside"));
            w->TabPanel1->setCurrentIndex(1);
            env->answers = {platform::MsgResult::Ok};
            clickButton(w->PushButton1);
            text = "Error: File " + QDir::toNativeSeparators(logPath());
            QCOMPARE(statusText(w), text);
        } else {
            clickButton(report == "launch" ? w->chkProgram1 : w->chkEmail1);
            platform::setInterfaceAddressesOverride(QStringList{"10.0.0.7"});
            clickButton(w->cmdRefreshInt);
            if (report == "launch") {
                // The launch fails within the lookup, which then completes.
                text = "Error: File " + missing + " Does not exist.";
                QCOMPARE(statusText(w), statusLine({text, "Complete"}));
            } else {
                QTRY_VERIFY_WITH_TIMEOUT(emailFinished(), 20000);
                text = (failure ? "Error: 550 No such user here" : "Message sent") + QStringLiteral(" -  ") + kNow;
                QCOMPARE(statusText(w), text);
            }
        }

        // A failure stays readable with the countdown beside it; a success gives
        // way to the countdown after a few seconds.
        tick(w);
        QCOMPARE(statusText(w), failure ? statusLine({text, "Refreshing In 59 Seconds"}) : text);
        tick(w);
        QCOMPARE(statusText(w), failure ? statusLine({text, "Refreshing In 58 Seconds"}) : text);
        tick(w, 3);
        QCOMPARE(statusText(w),
                 failure ? statusLine({text, "Refreshing In 55 Seconds"}) : QStringLiteral("Refreshing In 55 Seconds"));
        tick(w, 54);
        QCOMPARE(statusText(w),
                 failure ? statusLine({text, "Refreshing In 1 Seconds"}) : QStringLiteral("Refreshing In 1 Seconds"));

        // The next refresh begins afresh.
        tick(w);
        QCOMPARE(w->iTimRefresh, 0);
        QCOMPARE(statusText(w), QStringLiteral("Complete"));
        tick(w);
        QCOMPARE(statusText(w), QStringLiteral("Refreshing In 59 Seconds"));
    }

    // With no countdown running, a success gives way by its own timer; one that
    // wakes a little early waits for the rest of the time.
    void successGivesWayWithoutACountdown()
    {
        frmMain* w = open({"10.0.0.5"});
        QCOMPARE(w->cmbInterval->currentText(), QStringLiteral("0"));
        QCOMPARE(statusText(w), QStringLiteral("Complete"));
        const QString sent = "Message sent -  " + kNow;
        w->showReport(sent, false);
        QCOMPARE(statusText(w), sent);

        auto* timer = w->findChild<QTimer*>(QStringLiteral("reportTimer"));
        QVERIFY(timer);
        // The single-shot timer goes off at what the clock calls 4.8 seconds.
        platform::setClockOverride(platform::currentDateTime().addMSecs(4800));
        timer->stop();
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        QCOMPARE(statusText(w), sent);
        platform::setClockOverride(platform::currentDateTime().addMSecs(300));
        QTRY_COMPARE(statusText(w), QStringLiteral("Complete"));
    }

    void logWriteFailureIsToldUntilAWriteSucceeds()
    {
        QByteArray old;
        for (int i = 0; i < 2000; ++i)
            old += "10.0.0." + QByteArray::number(i % 250) + "|2023-01-01 00:00:00|External\n";
        old.prepend("10.0.0.5|2023-02-01 00:00:00|Internal\n");
        writeLog(old);
        // The change is still announced: here by the call of a web address.
        ScriptedHttpServer web;
        web.setFallback([](const HttpRequest&) { return HttpReply::ok("noted", "text/plain"); });
        modPalisade::savePrefsData("WEBSetup", "True");
        modPalisade::savePrefsData("WEBURL", web.url("/hook?ip=$Internal$"));
        frmMain* w = open({"10.0.0.5"});
        clickButton(w->chkWebsite1);
        oneMinuteRefresh(w);
        const QString told = kCannotWrite + QDir::toNativeSeparators(logPath());

        // The disk takes no more than 16 KB per file: the new log cannot be written whole.
        auto limit = std::make_unique<FileSizeLimit>(16 * 1024);
        platform::setInterfaceAddressesOverride(QStringList{"10.0.0.9"});
        clickButton(w->cmdRefreshInt);
        QCOMPARE(readLog(), old);
        QCOMPARE(statusText(w), statusLine({told, "Complete"}));
        QCOMPARE(rows(w->lstIPs).first(), "10.0.0.9;" + kNow + ";Internal");
        QCOMPARE(web.requests().size(), 1);
        QCOMPARE(web.requests().first().target, QByteArray("/hook?ip=10.0.0.9"));

        // Neither the countdown nor the next refresh wipes it out.
        tick(w, 3);
        QCOMPARE(statusText(w), statusLine({told, "Refreshing In 57 Seconds"}));
        tick(w, 57);
        QCOMPARE(statusText(w), statusLine({told, "Complete"}));

        // Another change: told again, the file still as it was.
        const QString later = platform::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
        platform::setInterfaceAddressesOverride(QStringList{"10.0.0.10"});
        clickButton(w->cmdRefreshInt);
        QCOMPARE(readLog(), old);
        QCOMPARE(statusText(w), statusLine({told, "Complete"}));
        QCOMPARE(web.requests().size(), 2);

        // Room on the disk again: the next lookup writes the changes the file
        // lacks in front of it all, and the message goes.
        limit.reset();
        clickButton(w->cmdRefreshInt);
        QCOMPARE(readLog(), "10.0.0.10|" + later.toUtf8() + "|Internal\n10.0.0.9|" + kNow.toUtf8() + "|Internal\n"
                                + old);
        QCOMPARE(statusText(w), QStringLiteral("Complete"));
        QCOMPARE(web.requests().size(), 2);
        const QStringList leftovers = QDir(QFileInfo(logPath()).path()).entryList({"IPS.dat*"}, QDir::Files);
        QCOMPARE(leftovers, QStringList{"IPS.dat"});
    }

    void unreadableLogIsToldFromTheStart_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("a folder in its place") << true;
        QTest::newRow("a file without read permission") << false;
    }

    void unreadableLogIsToldFromTheStart()
    {
        QFETCH(bool, folder);
        const QByteArray kept = "10.0.0.1|2023-01-01 00:00:00|Internal\n";
        // Root reads every file whatever its permissions; here it reads as any
        // other user would.
        FilePermissionsHold hold;
        QVERIFY(hold.active());
        if (folder) {
            QVERIFY(QDir().mkpath(logPath()));
            QFile inside(logPath() + "/keep");
            QVERIFY(inside.open(QIODevice::WriteOnly));
        } else {
            writeLog(kept);
            QVERIFY(QFile(logPath()).setPermissions(QFile::WriteOwner));
        }
        // The status line says so as soon as the log has been read, before a lookup
        // would try to write it.
        QString beforeTheLookups;
        platform::setDebugLogSink([&beforeTheLookups](const QString& line) {
            if (line == QLatin1String("main window: internal lookup") && beforeTheLookups.isNull())
                beforeTheLookups = statusText(frmMain::get());
        });
        frmMain* w = open({"10.0.0.5"});
        platform::setDebugLogSink({});
        const QString told = kCannotRead + QDir::toNativeSeparators(logPath());
        QCOMPARE(beforeTheLookups, told);
        oneMinuteRefresh(w);
        // The address is shown (and announced: the program cannot tell it from a change).
        QCOMPARE(rows(w->lstIPs), QStringList{"10.0.0.5;" + kNow + ";Internal"});
        QCOMPARE(statusText(w), statusLine({told, "Complete"}));
        tick(w, 60);
        QCOMPARE(statusText(w), statusLine({told, "Complete"}));
        tick(w);
        QCOMPARE(statusText(w), statusLine({told, "Refreshing In 59 Seconds"}));

        // Once the log can be read, it is found whole and what the run saw goes
        // in front of it.
        if (folder) {
            QVERIFY(QFileInfo::exists(logPath() + "/keep"));
            QVERIFY(QDir(logPath()).removeRecursively());
            writeLog(kept);
        } else {
            QVERIFY(QFile(logPath()).setPermissions(QFile::ReadOwner | QFile::WriteOwner));
            QCOMPARE(readLog(), kept);
        }
        clickButton(w->cmdRefreshInt);
        QCOMPARE(readLog(), "10.0.0.5|" + kNow.toUtf8() + "|Internal\n" + kept);
        QCOMPARE(statusText(w), QStringLiteral("Complete"));
    }

    // A tick counts down and shows it: it touches no file and no setting, also while
    // the status line tells of a log that cannot be written.
    void ticksLeaveTheDiskAlone()
    {
        frmMain* w = open({"10.0.0.5"});
        oneMinuteRefresh(w);
        QVERIFY(QFile::remove(logPath()));
        QVERIFY(QDir().mkpath(logPath() + "/inside"));
        platform::setInterfaceAddressesOverride(QStringList{"10.0.0.9"});
        clickButton(w->cmdRefreshInt);
        const QString told = kCannotRead + QDir::toNativeSeparators(logPath());
        QCOMPARE(statusText(w), statusLine({told, "Complete"}));

        // The whole program folder goes away while the countdown runs.
        const QString folder = env->programFolder();
        QVERIFY(QDir().rename(folder, folder + ".away"));
        tick(w, 3);
        QCOMPARE(statusText(w), statusLine({told, "Refreshing In 57 Seconds"}));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(env->boxes.isEmpty());
        QVERIFY(QDir().rename(folder + ".away", folder));
    }

    // ---- change log columns ----------------------------------------------------

    void logColumnsShareTheListsWidth_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("rows read from the log") << true;
        QTest::newRow("rows added by the lookups") << false;
    }

    void logColumnsShareTheListsWidth()
    {
        QFETCH(bool, fromFile);
        platform::setClockOverride(QDateTime::fromString("2026-12-28 20:48:58", "yyyy-MM-dd HH:mm:ss"));
        ScriptedHttpServer server;
        server.route("/extras/GetExternalIP.asp", HttpReply::ok("203.0.113.7|", "text/plain"));
        frmMain::lookupAddress = server.url("/extras/GetExternalIP.asp");
        if (fromFile)
            writeLog("203.0.113.7|2026-12-12 12:00:00|External\n10.0.0.5|2026-12-28 08:08:08|Internal\n");
        frmMain* w = open({"10.0.0.5"});
        platform::ListBox* list = w->lstIPs;
        QCOMPARE(list->rowCount(), 2);

        // A cell's text is drawn inside the cell less the focus margin on either side.
        const QFontMetrics fm(list->font());
        const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        auto whole = [&](int column) {
            for (int row = 0; row < list->rowCount(); ++row)
                if (fm.horizontalAdvance(list->cell(row, column)) + margins > list->columnWidth(column))
                    return false;
            return true;
        };
        // The width a column needs for its heading and its cells to show whole.
        QHeaderView* heading = list->header();
        auto needed = [&](int column) {
            int most = heading->sectionSizeHint(column);
            for (int row = 0; row < list->rowCount(); ++row)
                most = qMax(most, fm.horizontalAdvance(list->cell(row, column)) + margins);
            return most;
        };
        // The columns reach the list's right edge and no further (it has no
        // horizontal scroll bar).
        auto filled = [list] {
            return list->columnWidth(0) + list->columnWidth(1) + list->columnWidth(2) == list->viewport()->width();
        };
        // Every date as the list draws it: whole, or its start and an ellipsis, and
        // inside its cell.
        auto datesWholeOrCut = [&](bool cut) {
            const QList<DrawnCell> drawn = drawnCells(list, 1);
            for (int row = 0; row < list->rowCount(); ++row) {
                const QString date = list->cell(row, 1);
                const QString text = drawn[row].text;
                const QRect place = list->visualRect(list->model()->index(row, 1));
                const QString seen = QStringLiteral("\"%1\" drawn for \"%2\" from %3 to %4 in %5 to %6")
                                         .arg(text, date)
                                         .arg(drawn[row].left)
                                         .arg(drawn[row].right)
                                         .arg(place.left())
                                         .arg(place.right() + 1);
                if (cut)
                    QVERIFY2(text.size() > 1 && text.endsWith(QChar(0x2026)) && date.startsWith(text.chopped(1)),
                             qPrintable(seen));
                else
                    QVERIFY2(text == date, qPrintable(seen));
                QVERIFY2(drawn[row].left >= place.left() && drawn[row].right <= place.right() + 1, qPrintable(seen));
            }
        };
        // The window cannot be narrower than it opens, and in some fonts every
        // column fits there; the room is made short as a wider address or a bigger
        // font would make it, by narrowing the list itself. Its place is laid out
        // afresh when the window changes size.
        auto shareRoom = [&](int room) {
            list->resize(list->width() - list->viewport()->width() + room, list->height());
            QCOMPARE(list->viewport()->width(), room);
        };
        const int address = needed(0), date = needed(1), type = needed(2);
        const int least = heading->minimumSectionSize();
        QVERIFY2(least + 2 < qMin(address, date),
                 qPrintable(QStringLiteral("least %1, address %2, date %3").arg(least).arg(address).arg(date)));
        QCOMPARE(list->textElideMode(), Qt::ElideRight);

        // At the opening size the addresses and types show whole; the date too
        // when this font leaves room for it, else it gives way.
        QVERIFY(whole(0));
        QVERIFY(whole(2));
        QVERIFY(filled());
        datesWholeOrCut(!whole(1));
        if (QTest::currentTestFailed())
            return;

        // Room for the addresses, the types and half a date: the date gives way and
        // ends in an ellipsis, the rest show whole.
        shareRoom(address + type + (least + date) / 2);
        QVERIFY(whole(0));
        QVERIFY(whole(2));
        QVERIFY(!whole(1));
        QVERIFY(filled());
        datesWholeOrCut(true);
        if (QTest::currentTestFailed())
            return;

        // Not even that: the date keeps a column's least width, and only now do
        // the addresses give way; the types still show whole.
        shareRoom(type + least + (least + address) / 2);
        QCOMPARE(list->columnWidth(1), least);
        QVERIFY(!whole(0));
        QVERIFY(whole(2));
        QVERIFY(filled());

        // A wider window: the date whole too, the rest to the address.
        w->resize(w->width() + 100, w->height());
        QTRY_VERIFY(whole(1));
        QVERIFY(whole(0));
        QVERIFY(whole(2));
        QVERIFY(filled());

        // The user sizes every column by dragging its right-hand divider (by up to
        // 20 pixels, staying clear of a column's least width, which depends on the font).
        for (int column = 0; column < 3; ++column) {
            QCOMPARE(heading->sectionResizeMode(column), QHeaderView::Interactive);
            const QList<int> before = {list->columnWidth(0), list->columnWidth(1), list->columnWidth(2)};
            const int by = qMin(20, (before[column] - least) / 2);
            QVERIFY2(by >= 2, qPrintable(QStringLiteral("%1 wide, least %2").arg(before[column]).arg(least)));
            dragDivider(heading, column, by);
            for (int other = 0; other < 3; ++other)
                QCOMPARE(list->columnWidth(other), before[other] - (other == column ? by : 0));
        }
    }

    void statusMenuProgramName_data()
    {
        QTest::addColumn<int>("custId");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("title");
        QTest::newRow("this build") << 8129 << "Lokal" << "Korvane";
        QTest::newRow("localised brand") << 6 << "Lokal" << "Lokal";
        QTest::newRow("localised brand, no local name") << 6 << "" << "Korvane";
    }

    void statusMenuProgramName()
    {
        QFETCH(int, custId);
        QFETCH(QString, local);
        QFETCH(QString, title);
        frmMain* w = open();
        modLivery::lvCustID = custId;
        modLanguages::lvCaptionLocal = local;
        w->updateStatusMenu();
        QCOMPARE(menuTitles()[3], title);
    }
};

QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
