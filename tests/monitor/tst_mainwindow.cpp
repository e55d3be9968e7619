// The main window driven as a user drives it: its controls, the lookups, the
// change log, the interval, the opening and closing, and the status-bar menu.
#include "MainWindowFixture.h"
#include "ScriptedHttpServer.h"
#include "TestEnv.h"

#include "core/App.h"
#include "core/modLivery.h"
#include "core/modPalisade.h"
#include "localization/modLanguages.h"
#include "monitor/MyStatusItem.h"
#include "monitor/frmMain.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/EdgeLocks.h"
#include "platform/ListBox.h"
#include "platform/Network.h"
#include "platform/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>
#include <csignal>
#include <limits>
#include <sys/resource.h>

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

// Restores what a test changed in the process-wide state.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = saved;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
    rlimit saved {};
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
        QCOMPARE(w->txtStatus->text(), QStringLiteral("Complete"));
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
        QCOMPARE(w->txtStatus->text(), QStringLiteral("Complete"));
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

    void failedWriteLeavesTheOldLogWhole()
    {
        QByteArray old;
        for (int i = 0; i < 2000; ++i)
            old += "10.0.0." + QByteArray::number(i % 250) + "|2023-01-01 00:00:00|External\n";
        old.prepend("10.0.0.5|2023-02-01 00:00:00|Internal\n");
        writeLog(old);
        frmMain* w = open({"10.0.0.5"});
        QCOMPARE(readLog(), old);

        {
            // The disk takes no more than 16 KB per file: the new log cannot be written whole.
            FileSizeLimit limit(16 * 1024);
            platform::setInterfaceAddressesOverride(QStringList{"10.0.0.9"});
            clickButton(w->cmdRefreshInt);
        }
        QCOMPARE(readLog(), old);
        QCOMPARE(rows(w->lstIPs).first(), "10.0.0.9;" + kNow + ";Internal");
        const QStringList leftovers = QDir(QFileInfo(logPath()).path()).entryList({"IPS.dat*"}, QDir::Files);
        QCOMPARE(leftovers, QStringList{"IPS.dat"});

        // Once the disk takes it again, the next change is written in front of it all.
        platform::setInterfaceAddressesOverride(QStringList{"10.0.0.10"});
        clickButton(w->cmdRefreshInt);
        QCOMPARE(readLog(), "10.0.0.10|" + kNow.toUtf8() + "|Internal\n" + old);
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
        QCOMPARE(w->txtStatus->text(), "Error: File " + QDir::toNativeSeparators(logPath()));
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
        QCOMPARE(w->txtStatus->text(), text);
        QCOMPARE(w->iTimRefresh, counted + 1);
    }

    void refreshFallsOnTheIntervalTick()
    {
        frmMain* w = open();
        typeInterval(w, "1");
        for (int i = 0; i < 59; ++i)
            w->timRefresh_Action(w->timRefresh);
        QCOMPARE(w->txtStatus->text(), QStringLiteral("Refreshing In 1 Seconds"));
        env->debugLines.clear();
        w->timRefresh_Action(w->timRefresh);
        QCOMPARE(env->debugLines,
                 QStringList({"main window: external lookup", "main window: internal lookup"}));
        QCOMPARE(w->iTimRefresh, 0);
        QCOMPARE(w->txtStatus->text(), QStringLiteral("Complete"));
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
        const QString countdown = w->txtStatus->text();
        typeInterval(w, typed);
        QCOMPARE(modPalisade::getPrefsData("cmbInterval", "unset"), typed);
        QCOMPARE(w->timRefresh->isActive(), running);
        QCOMPARE(w->iRefresh, seconds);
        // A stopped timer leaves its last countdown on view.
        QCOMPARE(w->txtStatus->text(), countdown);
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
        env->debugLines.clear();
        frmMain* w = open({"10.0.0.5"}, false);

        QStringList steps;
        for (const QString& line : env->debugLines)
            if (line.startsWith("main window"))
                steps.append(line);
        QCOMPARE(steps, QStringList({
            "main window open: notification boxes", "main window open: interval", "main window open: change log",
            "main window open: lookups", "main window: internal lookup", "main window: external lookup",
            "main window open: build-up", "main window open: list headings", "main window open: hidden start",
            "main window open: status menu"}));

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
        frmMain* w = open();
        QCOMPARE(w->cmbInterval->currentText(), shown);
        QCOMPARE(modPalisade::getPrefsData("cmbInterval", "unset"), shown);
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
