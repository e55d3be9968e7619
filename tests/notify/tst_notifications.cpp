// The notifications an address change sets off, driven through the main window:
// the placeholders, the switches and their setup windows, and the e-mail, web
// call and program launch as they reach loopback peers.
#include "AiosmtpdServer.h"
#include "DeadIPv6Route.h"
#include "FileSizeLimit.h"
#include "MainWindowFixture.h"
#include "ScriptedHttpServer.h"
#include "ScriptedSmtpServer.h"
#include "TestCertificates.h"
#include "TestEnv.h"

#include "core/modLivery.h"
#include "core/modPalisade.h"
#include "core/modProgramSpecific.h"
#include "localization/modLanguages.h"
#include "monitor/Toolbar1.h"
#include "monitor/frmMain.h"
#include "notify/clsSMTP.h"
#include "platform/Clock.h"
#include "platform/ListBox.h"
#include "platform/Network.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

namespace {

// The clock is fixed to this moment in init and again before a reopened window, so every $Date$
// fill and every status line ending in a date can be compared as plain text; the text must keep
// the "yyyy-MM-dd HH:mm:ss" form that fromString parses.
const QString kNow = QStringLiteral("2024-05-01 12:00:00");
// The sender and recipient that useMailServer stores, checked again against the envelope the mail
// server recorded.
const QString kFrom = QStringLiteral("korvane@example.test");
const QString kTo = QStringLiteral("owner@example.test");
// The login that useMailServer stores; the servers built with these same values accept it, and
// their recorded login attempts begin with kUser.
const QString kUser = QStringLiteral("owner");
const QString kPassword = QStringLiteral("s3cret pass");
// The three "set up" settings that switchOn marks True, one per notification kind; with a flag
// False, ticking that kind's box opens its setup window instead of only storing.
const QList<QByteArray> kSetupFlags = {"EMSetup", "WEBSetup", "PROGSetup"};
// Between a report and what the status line says after it.
const QString kThen = QStringLiteral(" \u2014 ");

// Reads a stored setting, with "(unset)" as the fallback so that a value never written differs
// from a stored "False".
QString setting(const QString& name)
{
    return modPalisade::getPrefsData(name, QStringLiteral("(unset)"));
}

// Writes through the same preferences store the program reads, so a value saved here is what the
// next window opening sees.
void save(const QString& name, const QString& value)
{
    modPalisade::savePrefsData(name, value);
}

// The mail settings as the e-mail setup window stores them, for a server on loopback.
void useMailServer(quint16 port, bool auth = false, bool ssl = false)
{
    // The server is the loopback address; the dead-route test later overwrites EMServer with a
    // host name.
    save("EMServer", "127.0.0.1");
    // Every other mail setting below is fixed; only the port and the two switches differ between
    // tests.
    save("EMPort", QString::number(port));
    save("EMEmailFrom", kFrom);
    save("EMEmailTo", kTo);
    save("EMUsername", kUser);
    save("EMPassword", kPassword);
    // Booleans are stored as the words "True" and "False", the form the switch settings also use.
    save("EMAuth", auth ? "True" : "False");
    save("EMSSL", ssl ? "True" : "False");
}

// Ticks the boxes as a user does, every kind set up already.
void switchOn(const QList<QCheckBox*>& boxes)
{
    // The flags are saved before any box is ticked, because a tick on a kind not yet set up would
    // open its setup window in the middle of the test.
    for (const QByteArray& flag : kSetupFlags)
        save(QString::fromLatin1(flag), "True");
    // An empty list only marks every kind as set up and ticks nothing.
    for (QCheckBox* box : boxes)
        clickButton(box);
}

// Counts visible top-level windows whose class inherits className, as Qt's inherits() compares
// against the meta-object names; hidden or closed setup windows do not count.
int shownWindows(const char* className)
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits(className) && w->isVisible())
            ++n;
    return n;
}

// Closes every visible top-level window except the main window, such as setup windows opened by a
// tick.
void closeOtherWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<frmMain*>(w))
            w->close();
    // Runs the deletions queued by deleteLater now, so that windows closed here are gone before
    // the next count or the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Replaces the address log with the given bytes, each line being address|date|type, so the window
// starts up knowing these addresses and reports no change on opening.
void writeLog(const QByteArray& bytes)
{
    // The log's folder may not exist yet in a fresh environment, so it is created first.
    QDir().mkpath(QFileInfo(frmMain::logFilePath()).path());
    QFile f(frmMain::logFilePath());
    // QVERIFY returns from this helper only, so when the open fails the failure is recorded and
    // the calling test carries on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Clicks the toolbar button of an action the way a user would; when the action has no button or
// the button is hidden, the action is triggered directly, which runs the same handler.
void clickTool(const frmMain* w, QAction* action)
{
    auto* button = qobject_cast<QToolButton*>(w->tbMain->widgetForAction(action));
    if (button && button->isVisible())
        QTest::mouseClick(button, Qt::LeftButton);
    else
        action->trigger();
}

// The lookups and notifications the debug log saw, in order.
QStringList notificationSteps(const QStringList& debugLines)
{
    // Keeps only the lines whose prefixes mark a lookup by the main window or a notification, in
    // the order they were logged; the dispatch test then strips each prefix at the first ": ".
    QStringList out;
    for (const QString& line : debugLines)
        if (line.startsWith("notification: ") || line.startsWith("main window: "))
            out << line;
    return out;
}

// The interfaces now show another address, and the user refreshes the internal one.
void refreshWithInternalAddress(frmMain* w, const QString& address)
{
    // The next interface scan reports only this address, and clicking the internal refresh makes
    // the window read it and compare it with the one it shows.
    platform::setInterfaceAddressesOverride(QStringList{address});
    clickButton(w->cmdRefreshInt);
}

// The web server of a test: the lookup page, which the program is pointed at,
// answers 203.0.113.7; every other address (a web notification) is noted.
void serveLookupAndNotes(ScriptedHttpServer& web)
{
    web.route("/extras/GetExternalIP.asp", HttpReply::ok("203.0.113.7|", "text/plain"));
    // Any other path gets a success, so each web notification completes and stays listed in
    // requests() with its full target.
    web.setFallback([](const HttpRequest&) { return HttpReply::ok("noted", "text/plain"); });
    // Points the program's external lookup at this server instead of its default address.
    frmMain::lookupAddress = web.url("/extras/GetExternalIP.asp");
}

bool emailFinished()
{
    // myEmail is null before the first send and again after cleanup resets it, so the pointer is
    // checked before HasFinished is asked.
    return modProgramSpecific::myEmail && modProgramSpecific::myEmail->HasFinished();
}

// A program that writes the arguments it was given (each ended by a NUL) to a
// file of its own, one file per launch.
class LaunchRecorder {
public:
    // The script names its output after the shell's process id ($$), so launches that run side by
    // side write separate files.
    LaunchRecorder()
    {
        script = dir.filePath("recorder.sh");
        QFile f(script);
        // The arguments go to a .tmp file first and are then renamed to .args, so launches() never
        // reads a half-written file.
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral("#!/bin/sh\nout='%1/launch.'$$\n"
                                   "printf '%s\\0' \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out.args\"\n")
                        .arg(dir.path())
                        .toUtf8());
        f.close();
        // Adds execute rights for the owner so the program can start the script directly.
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }

    // Each launch's arguments, sorted (launches run side by side).
    QList<QStringList> launches() const
    {
        // Each .args file holds one launch; splitting on NUL leaves an empty last piece after the
        // final terminator, which removeLast drops. For instance "int=1\0ext=2\0" becomes
        // ["int=1", "ext=2"], and an empty file becomes [].
        QList<QStringList> out;
        // Only the finished .args files are listed; .tmp files still being written are left out.
        for (const QString& name : QDir(dir.path()).entryList({"*.args"}, QDir::Files)) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0));
            args.removeLast();
            out << args;
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // A temporary folder that Qt removes with its contents when the recorder is destroyed, taking
    // the script and every record with it.
    QTemporaryDir dir;
    // The full path of the script, stored as PROGPath by the tests.
    QString script;
};

} // namespace

// Each slot drives a real main window and checks what loopback mail and web servers, or the launch
// recorder, actually received.
class tst_notifications : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

private slots:
    void init()
    {
        // A fresh environment for every test function, so settings, debug lines and message boxes
        // never carry over from the one before.
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
        // Pins the clock before any window opens, so the dates it writes and shows are kNow.
        platform::setClockOverride(QDateTime::fromString(kNow, "yyyy-MM-dd HH:mm:ss"));
    }

    void cleanup()
    {
        // The steps run in order: other windows close first, the pending e-mail object goes next,
        // the main window is discarded, language lines are cleared, and the environment is
        // released last.
        closeOtherWindows();
        modProgramSpecific::myEmail.reset();
        discardMainWindow();
        modLanguages::aLangData.clear();
        env.reset();
    }

    // ---- placeholders ------------------------------------------------------

    void placeholders_data()
    {
        // The kind picks the substitution used: replaceMessage, replaceURL or replaceArgs.
        QTest::addColumn<QString>("kind");  // message, url or args
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("internal");
        QTest::addColumn<QString>("external");
        // Language lines of the form <KEY>word</KEY>; an empty list leaves only the English words.
        QTest::addColumn<QStringList>("language");  // language file lines in force
        QTest::addColumn<QString>("expected");      // {website} stands for the brand's address

        // Every word the e-mail message supports, so one row checks that all of them are filled
        // in.
        const QString all = "$Internal$ $External$ $Date$ $Website$ $Program$ $Company$";
        QTest::newRow("message: every word") << "message" << all << "10.0.0.5" << "203.0.113.7" << QStringList()
                                             << "10.0.0.5 203.0.113.7 " + kNow + " {website} Korvane Ostrell";
        // A lone "$5," is not a word, and an unknown $word$ passes through unchanged.
        QTest::newRow("message: no word, dollars kept")
            << "message" << "Costs $5, $Unknown$ stays" << "10.0.0.5" << "203.0.113.7" << QStringList()
            << "Costs $5, $Unknown$ stays";
        // Every occurrence is replaced whatever its letter case: "$INTERNAL$" and "$internal$"
        // both become 10.0.0.5.
        QTest::newRow("message: every occurrence, any letter case")
            << "message" << "$Internal$/$INTERNAL$/$internal$" << "10.0.0.5" << "x" << QStringList()
            << "10.0.0.5/10.0.0.5/10.0.0.5";
        // An empty field replaces its word with nothing, so "[$Internal$]" becomes "[]".
        QTest::newRow("message: empty field removes its word")
            << "message" << "[$Internal$]" << "" << "x" << QStringList() << "[]";
        // Whatever the external field shows is used as it is, even the caption a failed lookup
        // leaves there.
        QTest::newRow("message: failed lookup shows its caption")
            << "message" << "ext=$External$" << "10.0.0.5" << "Error" << QStringList() << "ext=Error";
        // The English words stay filled in another language: the default templates
        // hold them, and so does every template written before a switch.
        QTest::newRow("message: words of the current language and English ones")
            << "message" << "$Interne$ $Internal$ $Datum$ $Date$ $Company$" << "10.0.0.5" << "x"
            << QStringList{"<MSG_EMVAR01>Interne</MSG_EMVAR01>", "<MSG_EMVAR03>Datum</MSG_EMVAR03>"}
            << "10.0.0.5 10.0.0.5 " + kNow + " " + kNow + " Ostrell";
        QTest::newRow("url: English words in another language")
            << "url" << "http://h/?a=$Intern$&b=$Internal$&c=$Extern$&d=$External$" << "10.0.0.5" << "203.0.113.7"
            << QStringList{"<MSG_EMVAR01>Intern</MSG_EMVAR01>", "<MSG_EMVAR02>Extern</MSG_EMVAR02>"}
            << "http://h/?a=10.0.0.5&b=10.0.0.5&c=203.0.113.7&d=203.0.113.7";

        QTest::newRow("url: several internal addresses")
            << "url" << "http://127.0.0.1/getip.php?int=$Internal$&ext=$External$" << "10.0.0.5|192.168.1.2"
            << "203.0.113.7" << QStringList()
            << "http://127.0.0.1/getip.php?int=10.0.0.5%7C192.168.1.2&ext=203.0.113.7";
        // The filled value is percent-encoded: space gives %20, "&" %26, "=" %3D, "#" %23 and "%"
        // %25, so "&k=1" stays the only parameter added after ext.
        QTest::newRow("url: a value cannot add a parameter or end the address")
            << "url" << "http://h/?ext=$External$&k=1" << "" << "1 &admin=1#x%" << QStringList()
            << "http://h/?ext=1%20%26admin%3D1%23x%25&k=1";
        // Both ":" and the "%" that begins the zone are encoded, giving fe80%3A%3A1%25eth0.
        QTest::newRow("url: IPv6 with a zone")
            << "url" << "http://h/?int=$Internal$" << "fe80::1%eth0" << "" << QStringList()
            << "http://h/?int=fe80%3A%3A1%25eth0";
        // A blank in the template itself is encoded as %20, while $Date$ and $Company$ are not
        // replaced in a URL.
        QTest::newRow("url: blanks of the template, other words untouched")
            << "url" << "http://h/a b?d=$Date$&c=$Company$" << "" << "" << QStringList()
            << "http://h/a%20b?d=$Date$&c=$Company$";

        // Arguments are filled in without quoting or encoding, and $Date$ is not one of their
        // words; how the launch keeps them harmless is tested separately.
        QTest::newRow("args: values as they are, other words untouched")
            << "args" << "int=$Internal$ ext=$External$ $Date$" << "10.0.0.5|10.0.0.6" << "; rm -rf ~"
            << QStringList() << "int=10.0.0.5|10.0.0.6 ext=; rm -rf ~ $Date$";
        // A template without words comes back unchanged.
        QTest::newRow("args: no word") << "args" << "--verbose" << "10.0.0.5" << "x" << QStringList()
                                       << "--verbose";
    }

    void placeholders()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, internal);
        QFETCH(QString, external);
        QFETCH(QStringList, language);
        QFETCH(QString, expected);
        frmMain* w = openMainWindow({QStringLiteral("10.0.0.5")}, false);
        // The language lines are set after opening, so the replace call below sees them and
        // nothing loaded at startup replaces them.
        modLanguages::aLangData = language;
        w->txtIntIP->setText(internal);
        w->txtExtIP->setText(external);
        // The brand's address is read from the livery at run time, so the row does not repeat it.
        expected.replace("{website}", modLivery::lvWebsiteURL);

        const QString got = kind == "message" ? w->replaceMessage(text)
                          : kind == "url"     ? w->replaceURL(text)
                                              : w->replaceArgs(text);
        QCOMPARE(got, expected);
    }

    // ---- switches, setup windows, dispatch -----------------------------------

    void switchesStoreThemselvesAndOpenTheirSetupWindow_data()
    {
        // The box name and the Configure button name of one kind; names ending in 1 belong to the
        // internal address.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QByteArray>("window");
        QTest::newRow("e-mail, external") << "chkEmail" << "cmdConfigEmail" << "EMSetup" << QByteArray("frmEmailSetup");
        QTest::newRow("e-mail, internal") << "chkEmail1" << "cmdConfigEmail1" << "EMSetup" << QByteArray("frmEmailSetup");
        QTest::newRow("website, external") << "chkWebsite" << "cmdConfigWebsite" << "WEBSetup"
                                           << QByteArray("frmWebsiteSetup");
        QTest::newRow("website, internal") << "chkWebsite1" << "cmdConfigWebsite1" << "WEBSetup"
                                           << QByteArray("frmWebsiteSetup");
        QTest::newRow("program, external") << "chkProgram" << "cmdConfigProgram" << "PROGSetup"
                                           << QByteArray("frmProgramSetup");
        QTest::newRow("program, internal") << "chkProgram1" << "cmdConfigProgram1" << "PROGSetup"
                                           << QByteArray("frmProgramSetup");
    }

    void switchesStoreThemselvesAndOpenTheirSetupWindow()
    {
        QFETCH(QString, box);
        QFETCH(QString, button);
        QFETCH(QString, flag);
        QFETCH(QByteArray, window);
        // Opens with nothing set up, since init starts from a fresh environment.
        frmMain* w = openMainWindow();
        auto* check = w->findChild<QCheckBox*>(box);
        QVERIFY(check);

        // Never set up: ticking opens the setup window, and again at every tick.
        for (int round = 0; round < 2; ++round) {
            // Two rounds show that the setup window opens on every tick and not only the first.
            clickButton(check);
            QCOMPARE(setting(box), QStringLiteral("True"));
            QCOMPARE(shownWindows(window), 1);
            // Closing the window before unticking lets the count of 0 below show that unticking
            // opens nothing.
            closeOtherWindows();
            clickButton(check);
            QCOMPARE(setting(box), QStringLiteral("False"));
            QCOMPARE(shownWindows(window), 0);
        }

        // Set up: ticking only stores; the hidden Configure button still opens it.
        save(flag, "True");
        clickButton(check);
        QCOMPARE(setting(box), QStringLiteral("True"));
        QCOMPARE(shownWindows(window), 0);
        // click() is used instead of a mouse event, as it acts on a button whether or not it is
        // shown.
        w->findChild<QPushButton*>(button)->click();
        QCOMPARE(shownWindows(window), 1);
        closeOtherWindows();

        // A stored switch whose kind is not set up opens the window at the next start.
        discardMainWindow();
        save(flag, "False");
        w = openMainWindow();
        QVERIFY(w->findChild<QCheckBox*>(box)->isChecked());
        QCOMPARE(shownWindows(window), 1);
    }

    void dispatchFollowsTheSwitchOfTheChangedType_data()
    {
        // The kinds in the order their notifications must be logged, given which switches are
        // ticked and which address type changed.
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("sent");
        const QStringList all = {"e-mail", "website", "program"};
        const QStringList external = {"chkEmail", "chkWebsite", "chkProgram"};
        const QStringList internal = {"chkEmail1", "chkWebsite1", "chkProgram1"};
        QTest::newRow("external change, external switches") << external << "External" << all;
        QTest::newRow("internal change, external switches") << external << "Internal" << QStringList();
        QTest::newRow("internal change, internal switches") << internal << "Internal" << all;
        QTest::newRow("external change, internal switches") << internal << "External" << QStringList();
        // A mix where only the external switches of e-mail and program fire on an external change;
        // chkWebsite1 is an internal switch and stays silent.
        QTest::newRow("some of each") << QStringList{"chkEmail", "chkWebsite1", "chkProgram"} << "External"
                                      << QStringList{"e-mail", "program"};
        QTest::newRow("nothing switched on") << QStringList() << "External" << QStringList();
    }

    void dispatchFollowsTheSwitchOfTheChangedType()
    {
        QFETCH(QStringList, switches);
        QFETCH(QString, type);
        QFETCH(QStringList, sent);
        ScriptedSmtpServer smtp;
        useMailServer(smtp.port());
        // The web call goes to an address that refuses connections, so no server is needed; the
        // step is logged all the same.
        save("WEBURL", TestEnv::refusedAddress("/getip.php?ext=$External$"));
        frmMain* w = openMainWindow();
        QList<QCheckBox*> boxes;
        for (const QString& name : switches)
            boxes << w->findChild<QCheckBox*>(name);
        switchOn(boxes);
        // Clears what opening the window logged, so only the steps of the call below are compared.
        env->debugLines.clear();

        // Calls the dispatch directly with a new address and its type, skipping any lookup.
        w->checkUpdates(QStringLiteral("10.9.9.9"), type);
        QStringList ran;
        for (const QString& step : notificationSteps(env->debugLines))
            ran << step.section(": ", 1);
        QCOMPARE(ran, sent);
        if (sent.contains("e-mail")) {
            // The send runs asynchronously; waiting for it to finish ensures the server's
            // connection count is final.
            QTRY_VERIFY(emailFinished());
            QCOMPARE(smtp.connections, 1);
        }
    }

    // ---- one refresh, both addresses changed ---------------------------------

    void oneRefreshWithBothChangesNotifiesTwiceInOrder()
    {
        // The server accepts mail only after a login with these credentials.
        AiosmtpdServer::Options login;
        login.user = kUser;
        login.password = kPassword;
        AiosmtpdServer smtp(login);
        // A non-empty error means the server did not start; its text is shown in the failure
        // message.
        QVERIFY2(smtp.error.isEmpty(), qPrintable(smtp.error));
        ScriptedHttpServer web;
        serveLookupAndNotes(web);
        LaunchRecorder recorder;
        // Authentication is on and SSL is off, so the login goes over a plain connection, as
        // "clear ok" shows below.
        useMailServer(smtp.port(), true);
        save("WEBURL", web.url("/getip.php?int=$Internal$&ext=$External$"));
        save("PROGPath", recorder.script);
        save("PROGArgs", "int=$Internal$ ext=$External$");
        // The log knows both addresses, so opening announces nothing.
        writeLog("203.0.113.7|2024-04-30 08:00:00|External\n10.0.0.5|2024-04-30 08:00:00|Internal\n");

        frmMain* w = openMainWindow({QStringLiteral("10.0.0.5")});
        // All six switches, so both the external change and the internal one notify through all
        // three kinds.
        switchOn({w->chkEmail, w->chkWebsite, w->chkProgram, w->chkEmail1, w->chkWebsite1, w->chkProgram1});
        // The requests and lines from opening are dropped, so only the refresh is compared.
        web.clearRequests();
        env->debugLines.clear();

        platform::setInterfaceAddressesOverride(QStringList{QStringLiteral("10.0.0.7")});
        web.route("/extras/GetExternalIP.asp", HttpReply::ok("203.0.113.9|", "text/plain"));
        clickTool(w, w->tbMain->tiRefresh);

        // The external change first, while the internal field still holds the
        // old address; each change runs e-mail, web call, launch in that order.
        QCOMPARE(notificationSteps(env->debugLines),
                 QStringList({"main window: external lookup", "notification: e-mail", "notification: website",
                              "notification: program", "main window: internal lookup", "notification: e-mail",
                              "notification: website", "notification: program"}));
        QStringList targets;
        for (const HttpRequest& r : web.requests())
            targets << QString::fromUtf8(r.target);
        QCOMPARE(targets, QStringList({"/extras/GetExternalIP.asp", "/getip.php?int=10.0.0.5&ext=203.0.113.9",
                                       "/getip.php?int=10.0.0.7&ext=203.0.113.9"}));

        // Sending is asynchronous, so the test waits up to 30 s for both messages.
        QTRY_COMPARE_WITH_TIMEOUT(smtp.messages().size(), 2, 30000);
        const QList<ReceivedMail> mails = smtp.messages();
        QStringList bodies;
        for (const ReceivedMail& m : mails) {
            QCOMPARE(m.info.value("subject").toString(), QStringLiteral("Korvane - IP Address Changed"));
            QCOMPARE(m.info.value("mail_from").toString(), kFrom);
            QCOMPARE(m.info.value("rcpt_tos").toArray(), QJsonArray({kTo}));
            // The automatic e-mail is always the MIME message.
            QCOMPARE(m.header("Content-Type"), QByteArray("multipart/mixed; boundary=\"BOUNDARY12345678\""));
            // Trimmed so that the line endings the mail body carries do not matter.
            bodies << m.info.value("body").toString().trimmed();
        }
        QCOMPARE(bodies, QStringList({"Internal: 10.0.0.5 - External: 203.0.113.9",
                                      "Internal: 10.0.0.7 - External: 203.0.113.9"}));
        // One plain-connection login per message, each accepted.
        QCOMPARE(smtp.authAttempts(), QStringList({kUser + " clear ok", kUser + " clear ok"}));

        // Both launches may run at once; the recorder's sorting gives a fixed order to compare.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.launches().size(), 2, 10000);
        QCOMPARE(recorder.launches(), (QList<QStringList>{{"int=10.0.0.5", "ext=203.0.113.9"},
                                                          {"int=10.0.0.7", "ext=203.0.113.9"}}));
        QTRY_VERIFY(emailFinished());
        // The status line puts " -  " with two spaces between the outcome and the date.
        QCOMPARE(w->txtStatus->text(), "Message sent -  " + kNow);
    }

    // The lookup host, the banner host and the mail server all have names that
    // resolve first to an IPv6 address behind a dead route, then to an IPv4
    // address that answers, as on many networks: the opening's lookup, the banner
    // list and the e-mail of the first sighting all get through over IPv4, well
    // within the 15 s the mail server and the 30 s a connection attempt get.
    void anOpeningPastADeadIPv6Route()
    {
        // Default options, so no login is needed.
        AiosmtpdServer smtp(AiosmtpdServer::Options{});
        QVERIFY2(smtp.error.isEmpty(), qPrintable(smtp.error));
        ScriptedHttpServer web;
        web.route("/extras/GetExternalIP.asp", HttpReply::ok("203.0.113.7|", "text/plain"));
        web.route("/banner/korvane/code.html", HttpReply::ok("", "text/plain"));
        // Places a dead IPv6 route to the web server's port under the shared name; the macro fails
        // the test when the route could not be set up.
        DeadIPv6Route webRoute(web.port());
        QVERIFY_ROUTE_IN_PLACE(webRoute);
        DeadIPv6Route mailRoute(smtp.port());
        QVERIFY_ROUTE_IN_PLACE(mailRoute);
        // The lookup is reached through the name that first resolves to the dead IPv6 address.
        frmMain::lookupAddress = webRoute.url("http", "/extras/GetExternalIP.asp");
        const QString bannerURL = modLivery::lvBannerURL;
        // The banner URL is a global of the livery that outlasts this test, so its old value is
        // put back when the scope ends, whatever the outcome.
        const auto restore = qScopeGuard([bannerURL] { modLivery::lvBannerURL = bannerURL; });
        modLivery::lvBannerURL = webRoute.url("http", "/banner/korvane/code.html");
        // Both banner switches are turned on so that the opening fetches the banner list.
        modLivery::lvBanner = true;
        modLivery::lvBannerFull = true;
        useMailServer(smtp.port());
        // Replaces the loopback address that useMailServer stored with the name behind the dead
        // route.
        save("EMServer", DeadIPv6Route::kName);
        save("EMSetup", "True");
        // Set up and switched on before opening, and with no log written, so the opening's first
        // sighting of the address sends the e-mail.
        save("chkEmail", "True");

        frmMain* w = openMainWindow({QStringLiteral("10.0.0.5")});

        // The external field holds the lookup's answer, which could only arrive over the IPv4
        // fallback.
        QCOMPARE(w->txtExtIP->text(), QStringLiteral("203.0.113.7"));
        QStringList targets;
        for (const HttpRequest& r : web.requests())
            targets << QString::fromUtf8(r.target);
        // On failure, the paths the server did see are printed.
        QVERIFY2(targets.contains("/banner/korvane/code.html"), qPrintable(targets.join(' ')));
        QTRY_COMPARE_WITH_TIMEOUT(smtp.messages().size(), 1, 10000);
        QCOMPARE(smtp.messages()[0].info.value("body").toString().trimmed(),
                 QStringLiteral("Internal: 10.0.0.5 - External: 203.0.113.7"));
        QTRY_VERIFY(emailFinished());
        QCOMPARE(w->txtStatus->text(), "Message sent -  " + kNow);
    }

    // ---- after a switch to German ---------------------------------------------

    // Templates holding the English words (every default) and the German ones, with
    // German loaded: the e-mail, the web call and the launch all get the addresses.
    void notificationsInGermanFillEnglishAndGermanWords()
    {
        // Default options, so no login is needed.
        AiosmtpdServer smtp;
        QVERIFY2(smtp.error.isEmpty(), qPrintable(smtp.error));
        ScriptedHttpServer web;
        serveLookupAndNotes(web);
        LaunchRecorder recorder;
        useMailServer(smtp.port());
        // The message holds the German word and the English one for each address.
        save("EMMessage", "i=$Intern$ $Internal$ e=$Extern$ $External$");
        save("WEBURL", web.url("/getip.php?i=$Intern$,$Internal$&e=$Extern$,$External$"));
        save("PROGPath", recorder.script);
        save("PROGArgs", "i=$Intern$,$Internal$ e=$Extern$,$External$");
        writeLog("203.0.113.7|2024-04-30 08:00:00|External\n10.0.0.5|2024-04-30 08:00:00|Internal\n");
        // Writes the language files so that German can be loaded; the check below confirms
        // MSG_EMVAR01 reads "Intern".
        modLanguages::createLanguageFiles();
        modLanguages::LoadLang("German - Deutsch");
        QCOMPARE(modLanguages::getCaption("MSG_EMVAR01"), QStringLiteral("Intern"));

        frmMain* w = openMainWindow({QStringLiteral("10.0.0.5")});
        // Only the external switches are ticked, so only the external change below notifies.
        switchOn({w->chkEmail, w->chkWebsite, w->chkProgram});
        web.clearRequests();
        // The lookup now answers a new address, so the external refresh finds a change; the
        // internal address stays 10.0.0.5.
        web.route("/extras/GetExternalIP.asp", HttpReply::ok("203.0.113.9|", "text/plain"));
        // Refreshes the external address, which sets off the three notifications that are checked
        // below.
        clickButton(w->cmdRefreshInt1);

        QStringList targets;
        for (const HttpRequest& r : web.requests())
            targets << QString::fromUtf8(r.target);
        // Both words for each address are filled in within the web call.
        QCOMPARE(targets, QStringList({"/extras/GetExternalIP.asp",
                                       "/getip.php?i=10.0.0.5,10.0.0.5&e=203.0.113.9,203.0.113.9"}));
        // The launch gets the same filled words, each argument kept whole.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.launches().size(), 1, 10000);
        QCOMPARE(recorder.launches().first(), QStringList({"i=10.0.0.5,10.0.0.5", "e=203.0.113.9,203.0.113.9"}));
        // The e-mail can arrive last, so it gets the longest wait.
        QTRY_COMPARE_WITH_TIMEOUT(smtp.messages().size(), 1, 30000);
        QCOMPARE(smtp.messages().first().info.value("body").toString().trimmed(),
                 QStringLiteral("i=10.0.0.5 10.0.0.5 e=203.0.113.9 203.0.113.9"));
        QTRY_VERIFY(emailFinished());
    }

    // ---- program launch ------------------------------------------------------

    void addressesCannotAddArgumentsOrRunCommands_data()
    {
        // External addresses written as shell syntax; each row checks that it reaches the program
        // as one literal argument.
        QTest::addColumn<QString>("external");
        QTest::newRow("command after a semicolon") << "; rm -rf ~";
        QTest::newRow("command substitution") << "$(touch CANARY) `touch CANARY`";
    }

    void addressesCannotAddArgumentsOrRunCommands()
    {
        QFETCH(QString, external);
        // Were a shell involved, "~" would be this folder and the canary would appear.
        QTemporaryDir home;
        const QString keep = home.filePath("keep");
        {
            QFile f(keep);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("still here");
        }
        // The old HOME is restored once the launch has been seen, before any checks that could end
        // the test early.
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        LaunchRecorder recorder;
        // The canary path lies in the recorder's folder; a command run through a shell would
        // create it there.
        const QString canary = recorder.dir.filePath("canary");
        external.replace("CANARY", canary);
        save("PROGPath", recorder.script);
        save("PROGArgs", "int=$Internal$ ext=$External$");
        frmMain* w = openMainWindow();
        switchOn({w->chkProgram});

        // replaceArgs reads the external field, so the row's text is put there before the launch.
        w->txtExtIP->setText(external);
        // Calls the launch directly with the address and its type, without a refresh.
        w->execProgram(external, QStringLiteral("External"));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.launches().size(), 1, 10000);
        qputenv("HOME", oldHome);
        // The whole shell text arrives inside one argument, after "ext=".
        QCOMPARE(recorder.launches().first(), QStringList({"int=10.0.0.5", "ext=" + external}));
        // Gives any process other than the recorder time to run before the canary and the keep
        // file are checked.
        QTest::qWait(200);  // time for anything started beside the recorder to show
        QVERIFY(!QFile::exists(canary));
        QVERIFY(QFile::exists(keep));
        QCOMPARE(recorder.launches().size(), 1);
    }

    // A switch turned off while the settings file cannot be written stays off for the
    // run, as the window shows it, and reaches the file with the next setting written.
    void aSwitchTheFileCouldNotTakeIsObeyed()
    {
        // A working setup that launches on every internal change of the address.
        LaunchRecorder recorder;
        save("PROGPath", recorder.script);
        save("PROGArgs", "int=$Internal$");
        frmMain* w = openMainWindow({QStringLiteral("10.0.0.5")});
        switchOn({w->chkProgram1});
        // A first change launches once, showing the switch works before the file is made
        // unwritable.
        refreshWithInternalAddress(w, QStringLiteral("10.0.0.6"));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.launches().size(), 1, 10000);
        // Cleared so only the message box from the failed save is counted.
        env->boxes.clear();
        {
            // For as long as this block lasts, files may not grow beyond 1 byte; the limit ends
            // when full goes out of scope.
            FileSizeLimit full(1);  // as good as a full disk
            QVERIFY(full.active());
            clickButton(w->chkProgram1);
        }
        // The window holds the switch off although the file still says True.
        QVERIFY(!w->chkProgram1->isChecked());
        QCOMPARE(env->boxes.size(), 1);
        QVERIFY2(env->boxes.first().startsWith("Your preferences could not be saved."), qPrintable(env->boxes.first()));

        // The change is taken up, as the list shows, but no launch follows.
        refreshWithInternalAddress(w, QStringLiteral("10.0.0.7"));
        QCOMPARE(w->lstIPs->cell(0, 0), QStringLiteral("10.0.0.7"));
        // Time for a launch to write its record, had one been started.
        QTest::qWait(300);  // time for a launch to show, were one started
        QCOMPARE(recorder.launches().size(), 1);

        // The next setting that can be written takes the switch into the file with it.
        w->doChange();
        // Re-reads the paths the next start would use, so the value checked below comes from the
        // file.
        modPalisade::setDBPaths();  // what the next start reads
        QCOMPARE(setting("chkProgram1"), QStringLiteral("False"));
        // The successful write brings no new message box.
        QCOMPARE(env->boxes.size(), 1);
    }

    void launchFailuresStayInTheStatusLine_data()
    {
        // {dir} stands for a temporary folder, replaced in both the path and the expected text.
        QTest::addColumn<QString>("path");  // {dir} stands for a temporary folder
        QTest::addColumn<QByteArray>("content");  // written as an executable file when not empty
        QTest::addColumn<QString>("expected");
        // An empty path gives the message with nothing after "file ", its trailing space included.
        QTest::newRow("empty") << "" << QByteArray() << "Error loading file ";
        QTest::newRow("relative") << "bin/notify" << QByteArray() << "Error loading file bin/notify";
        QTest::newRow("missing") << "{dir}/gone.sh" << QByteArray() << "Error: File {dir}/gone.sh Does not exist.";
        // A folder exists but cannot be started.
        QTest::newRow("folder") << "{dir}" << QByteArray() << "Error loading file {dir}";
        // The file exists and is executable, but its first line names an interpreter that does not
        // exist, so starting it fails.
        QTest::newRow("fails to start") << "{dir}/broken.sh" << QByteArray("#!/nonexistent/interpreter\n")
                                        << "Error loading file {dir}/broken.sh";
    }

    void launchFailuresStayInTheStatusLine()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        path.replace("{dir}", dir.path());
        expected.replace("{dir}", dir.path());
        // Only rows with content get a file; the missing path and the others stay as they are.
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
            f.close();
            f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
        }
        save("PROGPath", path);
        frmMain* w = openMainWindow();
        switchOn({w->chkProgram1});

        // The lookup that found the change completes after the report,
        refreshWithInternalAddress(w, QStringLiteral("10.0.0.7"));
        // The report comes first, then kThen and the lookup's own result.
        QCOMPARE(w->txtStatus->text(), expected + kThen + "Complete");
        // the countdown goes on beside it,
        w->cmbInterval->setCurrentText("5");
        w->timRefresh_Action(w->timRefresh);
        QCOMPARE(w->txtStatus->text(), expected + kThen + "Refreshing In 4:59");
        // until the next refresh begins.
        clickButton(w->cmdRefreshInt);
        // A new refresh drops the old report and shows only its own result.
        QCOMPARE(w->txtStatus->text(), QStringLiteral("Complete"));
    }

    // ---- e-mail outcome ------------------------------------------------------

    void emailOutcomeInTheStatusLine_data()
    {
        // The name of the server behaviour set up in the test below.
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected");  // followed by " -  " and the date
        QTest::newRow("accepted") << "accepts" << kTo << "Message sent";
        QTest::newRow("recipient refused") << "refuses" << kTo << "Error: 550 No such user here";
        QTest::newRow("server silent") << "silent" << kTo << "Error: Timeout";
        QTest::newRow("server greets again and again")
            << "greets" << kTo << "Error: Unexpected reply: 220 scripted ESMTP";
        QTest::newRow("nobody listening") << "nobody" << kTo << "Error: Connection refused";
        // The address holds CR LF and angle brackets; it is refused before any connection, and the
        // status shows it with the line break removed.
        QTest::newRow("address that could end a command")
            << "accepts" << kTo + ">\r\nRCPT TO:<victim@example.test"
            << "Error: Address refused (it holds a line break, \"<\" or \">\"): owner@example.test>RCPT "
               "TO:<victim@example.test";
    }

    void emailOutcomeInTheStatusLine()
    {
        QFETCH(QString, server);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        ScriptedSmtpServer smtp;
        // Answers RCPT with a refusal, so the message is never accepted.
        if (server == "refuses")
            smtp.reply("RCPT", {"550 No such user here\r\n"});
        // An empty greeting leaves the server silent, so only the client's timer can end the
        // dialogue.
        if (server == "silent")
            smtp.greeting = {};
        // Every command gets the greeting again instead of a reply.
        if (server == "greets")
            smtp.anyCommand = {"220 scripted ESMTP\r\n"};
        quint16 port = smtp.port();
        // The QTcpServer listens only inside this block; when it is destroyed at the block's end,
        // its port refuses connections.
        if (server == "nobody") {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            port = closed.serverPort();
        }
        useMailServer(port);
        save("EMEmailTo", to);
        frmMain* w = openMainWindow();
        // Shortens the timer the client uses to give up, so the silent row ends within a fraction
        // of the timeout.
        w->timSMTP->setInterval(20);  // the silence runs out in a fraction of the time
        switchOn({w->chkEmail1});

        refreshWithInternalAddress(w, QStringLiteral("10.0.0.7"));
        // Nothing is "sent" while the dialogue has only begun; a refused address
        // is known at once.
        if (to == kTo)
            QCOMPARE(w->txtStatus->text(), QStringLiteral("Complete"));
        // Waits for every row's outcome, refusals and timeouts included.
        QTRY_VERIFY_WITH_TIMEOUT(emailFinished(), 20000);
        // Known at once, the refusal stands with the lookup's end after it (whole in
        // the line's tip where the line is cut to its width).
        const QString tip = w->txtStatus->toolTip();
        QCOMPARE(tip.isEmpty() ? w->txtStatus->text() : tip,
                 expected + " -  " + kNow + (to == kTo ? QString() : kThen + "Complete"));
        // The server stored message lines only in the accepting row with a valid address.
        QCOMPARE(smtp.messageLines.isEmpty(), server != "accepts" || to != kTo);
    }

    void aLaterSuccessDoesNotCoverAFailure()
    {
        // One change: the launch fails at once, the e-mail is delivered after it.
        ScriptedSmtpServer smtp;
        useMailServer(smtp.port());
        QTemporaryDir dir;
        const QString missing = dir.filePath("gone.sh");
        save("PROGPath", missing);
        frmMain* w = openMainWindow();
        switchOn({w->chkEmail1, w->chkProgram1});

        refreshWithInternalAddress(w, QStringLiteral("10.0.0.7"));
        const QString failure = "Error: File " + missing + " Does not exist." + kThen + "Complete";
        // The launch failure is reported at once, with the lookup's result after it.
        QCOMPARE(w->txtStatus->text(), failure);
        QTRY_VERIFY_WITH_TIMEOUT(emailFinished(), 20000);
        QVERIFY(modProgramSpecific::myEmail->Delivered);
        // The delivery that came later leaves the failure in place.
        QCOMPARE(w->txtStatus->text(), failure);

        // The next refresh starts afresh: its success is shown.
        save("PROGPath", "");
        switchOn({});
        w->chkProgram1->setChecked(false);
        refreshWithInternalAddress(w, QStringLiteral("10.0.0.8"));
        // The new refresh's success replaces the old failure in the status line.
        QTRY_VERIFY_WITH_TIMEOUT(emailFinished() && w->txtStatus->text().startsWith("Message sent"), 20000);
    }

    void startTlsThroughTheWindowsTlsSocket_data()
    {
        // Whether the client is given the test authority that signed the server's certificate.
        QTest::addColumn<bool>("trusted");
        QTest::newRow("trusted authority") << true;
        QTest::newRow("unknown authority") << false;
    }

    void startTlsThroughTheWindowsTlsSocket()
    {
        QFETCH(bool, trusted);
        TestCertificates certs;
        QVERIFY2(certs.error.isEmpty(), qPrintable(certs.error));
        AiosmtpdServer::Options o;
        // The server offers STARTTLS with a certificate from the test authority and refuses a
        // login before the connection is encrypted.
        o.tls = AiosmtpdServer::Tls::StartTls;
        o.cert = certs.serverCert();
        o.key = certs.serverKey();
        o.user = kUser;
        o.password = kPassword;
        o.authNeedsTls = true;
        AiosmtpdServer smtp(o);
        QVERIFY2(smtp.error.isEmpty(), qPrintable(smtp.error));
        // Authentication and SSL are both on.
        useMailServer(smtp.port(), true, true);
        frmMain* w = openMainWindow();
        if (trusted) {
            // Only in the trusted row is the authority added to the TLS socket's configuration;
            // the other row keeps the defaults, which do not know it.
            QSslConfiguration config = w->SSLSocket1->sslConfiguration();
            config.addCaCertificates(certs.authority());
            w->SSLSocket1->setSslConfiguration(config);
        }
        switchOn({w->chkEmail1});

        refreshWithInternalAddress(w, QStringLiteral("10.0.0.7"));
        QTRY_VERIFY_WITH_TIMEOUT(emailFinished(), 20000);
        if (trusted) {
            QCOMPARE(w->txtStatus->text(), "Message sent -  " + kNow);
            QCOMPARE(smtp.messages().size(), 1);
            // One login, made after the connection was encrypted.
            QCOMPARE(smtp.authAttempts(), QStringList{kUser + " encrypted ok"});
        } else {
            // The untrusted row fails: nothing is delivered and no login reaches the server.
            QVERIFY2(w->txtStatus->text().startsWith("Error: "), qPrintable(w->txtStatus->text()));
            QCOMPARE(smtp.messages().size(), 0);
            QCOMPARE(smtp.authAttempts(), QStringList());
        }
    }

    void closingMidDialogueEndsTheSend_data()
    {
        // Whether the send is ended by closing the sockets or by closing the whole window.
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("sockets closed") << false;
        QTest::newRow("window closed") << true;
    }

    void closingMidDialogueEndsTheSend()
    {
        QFETCH(bool, closeWindow);
        ScriptedSmtpServer smtp;
        // The reply to RCPT never ends: the client waits in the middle of it.
        smtp.reply("RCPT", {"250-first line of a reply that never ends\r\n"});
        useMailServer(smtp.port());
        frmMain* w = openMainWindow();
        switchOn({w->chkEmail1});
        refreshWithInternalAddress(w, QStringLiteral("10.0.0.7"));
        // Waits until the last command the server received is RCPT, where its reply never ends.
        QTRY_VERIFY(!smtp.commands.isEmpty() && smtp.commands.last().startsWith("RCPT"));
        // A short pause so the client is reading the unfinished reply.
        QTest::qWait(100);

        if (closeWindow) {
            // Discarding the main window must end the dialogue it started.
            discardMainWindow();
            QTest::qWait(100);
            // The clock override is set again before the new window opens, as in init.
            platform::setClockOverride(QDateTime::fromString(kNow, "yyyy-MM-dd HH:mm:ss"));
            w = openMainWindow({QStringLiteral("10.0.0.7")});
        } else {
            // As the e-mail setup window does when it closes.
            w->TCPSocket1->close();
            w->SSLSocket1->close();
            w->timSMTP->stop();
            // Closing the sockets ends the send, which finishes with an error in the status line.
            QTRY_VERIFY(emailFinished());
            QVERIFY2(w->txtStatus->text().startsWith("Error: "), qPrintable(w->txtStatus->text()));
        }
        // In both rows the server sees the client close its side.
        QTRY_VERIFY(smtp.clientClosed);

        // The next change sends on the same sockets.
        smtp.reply("RCPT", {"250 OK\r\n"});
        // A new change sends on the same sockets as before and must now succeed.
        refreshWithInternalAddress(w, QStringLiteral("10.0.0.8"));
        QTRY_VERIFY_WITH_TIMEOUT(emailFinished(), 20000);
        QCOMPARE(w->txtStatus->text(), "Message sent -  " + kNow);
    }
};

// QTEST_MAIN creates the QApplication that the windows need and runs every private slot, with init
// and cleanup around each test function.
QTEST_MAIN(tst_notifications)
#include "tst_notifications.moc"
