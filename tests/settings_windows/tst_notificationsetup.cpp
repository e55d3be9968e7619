// The website and the program notification windows, driven as a user would: the
// Insert list, OK and Cancel against a real main window, the website test against
// a loopback server, the program test with a script that records its arguments,
// Browse, and the window frame.
#include "MainWindowFixture.h"
#include "ScriptedHttpServer.h"
#include "TestEnv.h"
#include "WindowsOfKind.h"

#include "core/modPalisade.h"
#include "localization/modLanguages.h"
#include "monitor/Toolbar1.h"
#include "monitor/frmMain.h"
#include "platform/FileDialog.h"
#include "platform/Launcher.h"
#include "settings_windows/frmProgramSetup.h"
#include "settings_windows/frmProxy.h"
#include "settings_windows/frmWebsiteSetup.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using modPalisade::getPrefsData;
using modPalisade::savePrefsData;

namespace {

using Settings = QList<QPair<QString, QString>>;

// Returned by stored() for a key that was never written, unlike any value the tests store.
const QString kUnset = QStringLiteral("<unset>");
// The template the website window shows when nothing is stored under WEBURL.
const QString kWebsiteDefault = QStringLiteral("http://www.example.com/getip.php?int=$Internal$&ext=$External$");
// The argument template the program window shows when nothing is stored under PROGArgs.
const QString kProgramDefault = QStringLiteral("int=$Internal$ ext=$External$");

QString stored(const QString& key)
{
    return getPrefsData(key, kUnset);
}

// Data rows carry this as int and the slots cast it back with Which(which).
enum Which { Website, Program };

// What both windows have, so one table of cases serves both.
struct SetupWindow {
    // The window itself, used for show, close, geometry and tab order.
    QWidget* window = nullptr;
    QString key;             // the window key
    QString templateSetting; // where OK keeps the template
    QString setupSetting;    // the mark that the notification is set up
    QLineEdit* templateField = nullptr;
    // The Insert list, whose rows are Internal, External and Default.
    QComboBox* insert = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* test = nullptr;
    QCheckBox* externalBox = nullptr; // the main window's boxes of this kind
    QCheckBox* internalBox = nullptr;
};

// Gathers one window's controls, and the main window's pair of boxes of the same kind, under
// shared names. It calls the window's get(), which creates the window when none exists, so calling
// it can raise setupWindowCount from 0 to 1.
SetupWindow setupWindow(Which which)
{
    frmMain* main = frmMain::get();
    if (which == Website) {
        frmWebsiteSetup* w = frmWebsiteSetup::get();
        // For the website kind, chkWebsite is the external box and chkWebsite1 the internal one;
        // chkProgram and chkProgram1 are paired the same way.
        return {w, "FRMWEBSITESETUP", "WEBURL", "WEBSetup", w->txtURL, w->cmbInsert, w->cmdOK, w->cmdCancel, w->cmdTest,
                main->chkWebsite, main->chkWebsite1};
    }
    frmProgramSetup* w = frmProgramSetup::get();
    return {w, "FRMPROGRAMSETUP", "PROGArgs", "PROGSetup", w->txtArgs, w->cmbInsert, w->cmdOK, w->cmdCancel, w->cmdTest,
            main->chkProgram, main->chkProgram1};
}

SetupWindow openSetup(Which which)
{
    // Shows the window so that focus, popups and key events work on it.
    SetupWindow s = setupWindow(which);
    s.window->show();
    return s;
}

// Every window of the class, shown or not.
template <class W>
QList<W*> windowsOf()
{
    // Takes in hidden top-level windows too, so closed but not yet deleted windows are counted.
    QList<W*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<W*>(w))
            out.append(x);
    return out;
}

int setupWindowCount()
{
    // Runs pending deleteLater calls first, so a window that was closed and is awaiting deletion
    // no longer counts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return int(windowsOf<frmWebsiteSetup>().size() + windowsOf<frmProgramSetup>().size());
}

// Picks a row of the list the way a user does: open it, move to the row, Return.
void choose(QComboBox* list, int row)
{
    // The popup is opened and checked for visibility before a row is chosen. The current row is
    // set and Return pressed, so the choice arrives as a user's pick would; the wait for the popup
    // to close keeps the next step from racing it.
    list->showPopup();
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    view->setCurrentIndex(list->model()->index(row, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
}

// Replaces the field's text by typing: select all, then keys.
void typeInto(QLineEdit* field, const QString& text)
{
    // Ctrl+A and Backspace clear the field with key events, then the text is typed key by key.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

void click(QAbstractButton* button)
{
    // Clicks the button's centre.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// The list's rows as shown, in order.
QStringList itemTexts(const QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

// The keys that a language group of the shipped language file holds for a window.
QStringList shippedKeys(const QString& languageCode, const QString& windowKey)
{
    // Searches the shipped localisation text for the group whose xml:lang matches the code, up to
    // that group's closing tag. Within the group it takes every tag named with the window key, an
    // underscore and capitals or digits; for the key FRMPROGRAMSETUP a tag such as
    // <FRMPROGRAMSETUP_X1> would match. The names come back sorted.
    const QString text = modLanguages::LocalizationLocal();
    const qsizetype start = text.indexOf(QStringLiteral("xml:lang=\"%1\"").arg(languageCode));
    const qsizetype end = text.indexOf(QStringLiteral("</LANGUAGE_GROUP>"), start);
    QStringList keys;
    const QRegularExpression item(QStringLiteral("<(%1_[A-Z0-9]+)>").arg(windowKey));
    for (const auto& m : item.globalMatch(text.mid(start, end - start)))
        keys << m.captured(1);
    keys.sort();
    return keys;
}

// A script that writes each argument it gets, ended by a NUL, into the file `out`.
QString writeRecorder(const QString& folder, const QString& out)
{
    // The script sits next to the output, inside the caller's folder.
    const QString path = QDir(folder).filePath(QStringLiteral("recorder.sh"));
    QFile f(path);
    // An empty path tells the caller the script could not be written.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // Each argument is printed followed by a NUL, so blanks, quotes and "|" inside an argument
    // survive. The output goes to a .tmp file that is then moved into place, so the file appears
    // only once it is complete and a reader waiting for it never sees half of it.
    f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(out).toUtf8());
    f.close();
    // The script needs the execute bit to be launched directly.
    f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    return path;
}

} // namespace

class tst_notificationsetup : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // The main window opened in init, whose boxes, interval list and refresh timer OK acts on.
    frmMain* main = nullptr;

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
        // The internal address comes from openMainWindow's list and the external one is typed into
        // the field, so both are known before any setup window opens.
        main = openMainWindow({QStringLiteral("10.0.0.5")});
        main->txtExtIP->setText(QStringLiteral("203.0.113.7"));
    }

    void cleanup()
    {
        // Removes any setup and proxy windows left behind, then the main window. Clearing the
        // loaded language data keeps a language loaded by one test out of the next.
        discardWindows<frmWebsiteSetup, frmProgramSetup, frmProxy>();
        discardMainWindow();
        modLanguages::aLangData.clear();
        env.reset();
    }

    // ---- opening ------------------------------------------------------------

    void openingShowsTheStoredTemplate_data()
    {
        // Each row stores a template, or none, and checks what opening shows. An empty stored
        // template is shown as empty, not replaced by the default, and blanks and unknown words
        // such as $Extern$ are kept as stored.
        QTest::addColumn<int>("which");
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QString>("shown");
        QTest::newRow("website, nothing stored") << int(Website) << Settings{} << kWebsiteDefault;
        QTest::newRow("website, stored empty") << int(Website) << Settings{{"WEBURL", ""}} << "";
        QTest::newRow("website, stored as typed")
            << int(Website) << Settings{{"WEBURL", " http://127.0.0.1/x?a=$Extern$ "}} << " http://127.0.0.1/x?a=$Extern$ ";
        QTest::newRow("program, nothing stored") << int(Program) << Settings{} << kProgramDefault;
        QTest::newRow("program, stored empty") << int(Program) << Settings{{"PROGArgs", ""}} << "";
        QTest::newRow("program, stored as typed") << int(Program) << Settings{{"PROGArgs", "-v  $Internal$ "}}
                                                  << "-v  $Internal$ ";
    }
    void openingShowsTheStoredTemplate()
    {
        QFETCH(int, which);
        QFETCH(Settings, settings);
        QFETCH(QString, shown);
        for (const auto& s : settings)
            savePrefsData(s.first, s.second);

        const SetupWindow s = openSetup(Which(which));

        // Opening always starts with the English list on its Internal row, and the list cannot be
        // typed into.
        QCOMPARE(s.templateField->text(), shown);
        QCOMPARE(itemTexts(s.insert), (QStringList{"Internal", "External", "Default"}));
        QCOMPARE(s.insert->currentText(), QStringLiteral("Internal"));
        QVERIFY(!s.insert->isEditable());
        // The program path and the website test box both start empty.
        if (which == Program)
            QCOMPARE(frmProgramSetup::get()->txtPath->text(), QString());
        else
            QCOMPARE(frmWebsiteSetup::get()->taTest->toPlainText(), QString());
        // Opening stores nothing.
        QCOMPARE(stored(s.templateSetting), settings.isEmpty() ? kUnset : settings.first().second);
        // Opening never marks the notification as set up.
        QCOMPARE(stored(s.setupSetting), kUnset);
    }

    // In another language the texts, the list and the default template follow it,
    // and the language file's keys are exactly the window's translatable controls.
    void openingInGerman_data()
    {
        // Each row gives the German title and the German default template, whose placeholders are
        // $Intern$ and $Extern$.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("defaultTemplate");
        QTest::newRow("website") << int(Website) << "Webseiten-Benachrichtigung einrichten"
                                 << "http://www.example.com/getip.php?int=$Intern$&ext=$Extern$";
        QTest::newRow("program") << int(Program) << "Programm-Benachrichtigung einrichten" << "int=$Intern$ ext=$Extern$";
    }
    void openingInGerman()
    {
        QFETCH(int, which);
        QFETCH(QString, title);
        QFETCH(QString, defaultTemplate);
        // Writes the shipped language files, then loads the German one, before the window is
        // opened.
        modLanguages::createLanguageFiles();
        modLanguages::LoadLang(QStringLiteral("German - Deutsch"));

        const SetupWindow s = openSetup(Which(which));

        QCOMPARE(s.window->windowTitle(), title);
        QCOMPARE(s.cancel->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(itemTexts(s.insert), (QStringList{"Intern", "Extern", "Standard"}));
        QCOMPARE(s.templateField->text(), defaultTemplate);
        // Row 1 inserts the German external placeholder at the end of the default.
        choose(s.insert, 1);
        QCOMPARE(s.templateField->text(), defaultTemplate + "$Extern$");

        QStringList written;
        // getLangXML returns one tag per line; with MultilineOption, ^ matches at the start of
        // every line, so each line's tag name is captured.
        const QRegularExpression line(QStringLiteral("^<([A-Z0-9_]+)>"), QRegularExpression::MultilineOption);
        for (const auto& m : line.globalMatch(modLanguages::getLangXML(s.window, s.key)))
            written << m.captured(1);
        written.sort();
        // The two windows differ in how many translatable controls they have: eight for the
        // website window and ten for the program window.
        QCOMPARE(written.size(), which == Website ? 8 : 10);
        QCOMPARE(written, shippedKeys(QStringLiteral("en"), s.key));
        // The English and German groups must both hold exactly the keys the window writes, no more
        // and no fewer.
        QCOMPARE(written, shippedKeys(QStringLiteral("de"), s.key));
    }

    // ---- the Insert list -------------------------------------------------------

    void insertListEditsTheTemplate_data()
    {
        // Each row types a text, picks rows from the Insert list in order and expects the
        // resulting template; both kinds run through the same rows.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("result");
        for (int which : {int(Website), int(Program)}) {
            const char* name = which == Website ? "website" : "program";
            const QString def = which == Website ? kWebsiteDefault : kProgramDefault;
            // Inserts always go at the end of the text, with no blank added, whatever the caret or
            // selection.
            QTest::addRow("%s: internal twice, straight after the text", name)
                << which << "x=" << QList<int>{0, 0} << "x=$Internal$$Internal$";
            QTest::addRow("%s: external after a word, no blank put in", name)
                << which << "word" << QList<int>{1} << "word$External$";
            QTest::addRow("%s: trailing blank kept", name) << which << "a " << QList<int>{1} << "a $External$";
            // Default replaces everything with the kind's default template, and a later insert
            // adds to that.
            QTest::addRow("%s: default discards the typing", name)
                << which << "typed text" << QList<int>{0, 2} << def;
            QTest::addRow("%s: default, then a placeholder", name)
                << which << "" << QList<int>{2, 0} << def + "$Internal$";
        }
    }
    void insertListEditsTheTemplate()
    {
        QFETCH(int, which);
        QFETCH(QString, typed);
        QFETCH(QList<int>, rows);
        QFETCH(QString, result);
        const SetupWindow s = openSetup(Which(which));
        typeInto(s.templateField, typed);
        // The caret at the start and some text selected play no part.
        s.templateField->setSelection(0, 1);

        for (int row : rows)
            choose(s.insert, row);

        QCOMPARE(s.templateField->text(), result);
        // Inserting only edits the field; nothing is stored until OK.
        QCOMPARE(stored(s.templateSetting), kUnset);
    }

    // ---- OK and Cancel ---------------------------------------------------------

    void okStoresAndSwitchesOn_data()
    {
        // Rows vary which of this kind's boxes were ticked before and the refresh interval, and
        // type a template, possibly empty or padded with blanks.
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("externalBefore");
        QTest::addColumn<bool>("internalBefore");
        QTest::addColumn<QString>("intervalBefore");
        QTest::addColumn<QString>("typed");
        for (int which : {int(Website), int(Program)}) {
            const char* name = which == Website ? "website" : "program";
            QTest::addRow("%s: neither box, no refresh", name) << which << false << false << "0" << " $External$ x ";
            QTest::addRow("%s: external box only, refresh 5", name) << which << true << false << "5" << "";
            QTest::addRow("%s: internal box only, no refresh", name) << which << false << true << "0" << "y";
        }
    }
    void okStoresAndSwitchesOn()
    {
        QFETCH(int, which);
        QFETCH(bool, externalBefore);
        QFETCH(bool, internalBefore);
        QFETCH(QString, intervalBefore);
        QFETCH(QString, typed);
        // The boxes as an earlier run left them, set without their tick handling.
        for (QCheckBox* box : {main->chkWebsite, main->chkWebsite1, main->chkProgram, main->chkProgram1}) {
            // Blocking signals keeps the boxes' tick handling, which stores settings and can open
            // a setup window, from running while the test arranges them.
            const QSignalBlocker quiet(box);
            const bool external = box == main->chkWebsite || box == main->chkProgram;
            // A box belongs to this kind when its website-ness matches the row's; every box of the
            // other kind ends up unticked.
            const bool ofThisKind = (box == main->chkWebsite || box == main->chkWebsite1) == (which == Website);
            box->setChecked(ofThisKind && (external ? externalBefore : internalBefore));
        }
        main->cmbInterval->setCurrentText(intervalBefore);
        const SetupWindow s = openSetup(Which(which));
        // The typed text is stored exactly, blanks included.
        typeInto(s.templateField, typed);
        if (which == Program)
            typeInto(frmProgramSetup::get()->txtPath, " /no/such/tool ");

        click(s.ok);

        QCOMPARE(stored(s.templateSetting), typed);
        if (which == Program)
            QCOMPARE(stored("PROGPath"), QStringLiteral(" /no/such/tool "));
        QCOMPARE(stored(s.setupSetting), QStringLiteral("True"));
        // When neither box was ticked, OK ticks both; otherwise it keeps the ticks as they were.
        const bool neither = !externalBefore && !internalBefore;
        QCOMPARE(s.externalBox->isChecked(), externalBefore || neither);
        QCOMPARE(s.internalBox->isChecked(), internalBefore || neither);
        // Ticked here, the boxes store their switch as a click does.
        for (QCheckBox* box : {s.externalBox, s.internalBox})
            QCOMPARE(stored(box->objectName()), neither ? QStringLiteral("True") : kUnset);
        // An interval of "0" is raised to "60" and a non-zero one is kept. The timer runs with
        // iRefresh in seconds, so "60" gives 3600 and "5" gives 300.
        const QString interval = intervalBefore == "0" ? QStringLiteral("60") : intervalBefore;
        QCOMPARE(main->cmbInterval->currentText(), interval);
        QCOMPARE(stored("cmbInterval"), interval);
        QVERIFY(main->timRefresh->isActive());
        QCOMPARE(main->iRefresh, interval.toInt() * 60);
        // The other kind's boxes are not touched, and the window closed for good.
        const QList<QCheckBox*> others = which == Website ? QList<QCheckBox*>{main->chkProgram, main->chkProgram1}
                                                          : QList<QCheckBox*>{main->chkWebsite, main->chkWebsite1};
        for (QCheckBox* other : others)
            QVERIFY(!other->isChecked());
        // OK deletes the window rather than hiding it.
        QCOMPARE(setupWindowCount(), 0);
    }

    // Until the first OK a tick in the main window opens the window; OK keeps the
    // tick the user made and asks no more.
    void tickOpensTheWindowUntilSetUp_data()
    {
        // One row per kind.
        QTest::addColumn<int>("which");
        QTest::newRow("website") << int(Website);
        QTest::newRow("program") << int(Program);
    }
    void tickOpensTheWindowUntilSetUp()
    {
        QFETCH(int, which);
        // Fetching the window is only a way to reach the main window's boxes; it is then closed so
        // that the test starts with no setup window.
        SetupWindow s = setupWindow(Which(which));
        QCheckBox* internalBox = s.internalBox;
        QCheckBox* externalBox = s.externalBox;
        s.window->close();
        QCOMPARE(setupWindowCount(), 0);

        // Before the first OK, ticking a box opens the setup window.
        clickButton(internalBox);

        QCOMPARE(setupWindowCount(), 1);
        s = setupWindow(Which(which));
        QVERIFY(s.window->isVisible());
        click(s.ok);
        QCOMPARE(setupWindowCount(), 0);
        // One box was already ticked, so OK leaves the other unticked.
        QVERIFY(internalBox->isChecked());
        QVERIFY(!externalBox->isChecked());
        QCOMPARE(stored(s.setupSetting), QStringLiteral("True"));

        // After setup, ticks open nothing and each box stores its switch. The internal box is
        // clicked twice so that it ends ticked.
        clickButton(externalBox);
        clickButton(internalBox);
        clickButton(internalBox);
        QCOMPARE(setupWindowCount(), 0);
        QCOMPARE(stored(externalBox->objectName()), QStringLiteral("True"));
        QCOMPARE(stored(internalBox->objectName()), QStringLiteral("True"));
    }

    void cancelStoresNothing_data()
    {
        // One row per kind.
        QTest::addColumn<int>("which");
        QTest::newRow("website") << int(Website);
        QTest::newRow("program") << int(Program);
    }
    void cancelStoresNothing()
    {
        QFETCH(int, which);
        // WEBURL is stored for both kinds, so the program row also shows that Cancel leaves the
        // other kind's setting alone.
        savePrefsData("WEBURL", "http://127.0.0.1:1/kept");
        SetupWindow s = openSetup(Which(which));
        typeInto(s.templateField, "edited");
        choose(s.insert, 0);

        click(s.cancel);

        // Cancel deletes the window without storing the template, the path or the setup mark,
        // without ticking boxes and without changing the interval.
        QCOMPARE(setupWindowCount(), 0);
        QCOMPARE(stored("WEBURL"), QStringLiteral("http://127.0.0.1:1/kept"));
        for (const char* key : {"PROGArgs", "PROGPath", "WEBSetup", "PROGSetup"})
            QCOMPARE(stored(key), kUnset);
        QVERIFY(!s.externalBox->isChecked() && !s.internalBox->isChecked());
        QCOMPARE(main->cmbInterval->currentText(), QStringLiteral("0"));
        // Geometry is all a close keeps; the next opening reads the settings afresh.
        QVERIFY(stored("Korvane" + s.key + "width") != kUnset);
        s = openSetup(Which(which));
        // The reopened window reads the store again, so the edits are gone: it shows the kept URL
        // or the program default.
        QCOMPARE(s.templateField->text(), which == Website ? QStringLiteral("http://127.0.0.1:1/kept") : kProgramDefault);
    }

    // ---- the website test ------------------------------------------------------

    void websiteTestShowsTheReply_data()
    {
        // Each row gives the URL as typed, the exact path the server must see and the text
        // expected after "Returned:". The placeholders are matched in any letter case, and blanks
        // go out as %20.
        QTest::addColumn<QString>("typed"); // "SERVER" stands for the server's address
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("returned");
        QTest::newRow("placeholders and a blank") << "SERVER/getip.php?int=$Internal$&ext=$External$&n=a b"
                                                  << QByteArray("/getip.php?int=10.0.0.5&ext=203.0.113.7&n=a%20b")
                                                  << "<html><body>\nstored\n</body></html>";
        QTest::newRow("placeholders in any letter case")
            << "SERVER/x?a=$internal$&b=$EXTERNAL$" << QByteArray("/x?a=10.0.0.5&b=203.0.113.7") << "ok";
        // $Intern$ is not a placeholder, so the request misses every route and gets the fallback's
        // "Not Found".
        QTest::newRow("other words stay") << "SERVER/x?$Intern$" << QByteArray() << "Not Found";
        QTest::newRow("refused") << "http://127.0.0.1:1/$Internal$" << QByteArray() << "Connection Error";
        // An empty field, like a refused port, ends in "Connection Error".
        QTest::newRow("empty field") << "" << QByteArray() << "Connection Error";
    }
    void websiteTestShowsTheReply()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, target);
        QFETCH(QString, returned);
        ScriptedHttpServer server;
        if (!target.isEmpty())
            server.route(target, HttpReply::ok(returned.toUtf8()));
        // Any path without a route gets a 404 whose body is "Not Found".
        server.setFallback([](const HttpRequest&) { return HttpReply::withStatus(404, "Not Found", "Not Found"); });
        frmWebsiteSetup* w = frmWebsiteSetup::get();
        w->show();
        // replace changes typed in place, so the expected text built below already contains the
        // server's address.
        typeInto(w->txtURL, typed.replace("SERVER", server.url(QString())));
        // The box's earlier text must be replaced by the test's output.
        w->taTest->setPlainText("typed before the test");

        click(w->cmdTest);

        QString expanded = typed;
        expanded.replace("$Internal$", "10.0.0.5").replace("$External$", "203.0.113.7").replace(" ", "%20");
        if (!target.isEmpty())
            expanded = server.url(QString::fromLatin1(target));
        QCOMPARE(w->taTest->toPlainText(),
                 "Connecting: " + expanded + "\n\nReturned:\n" + returned + "\n\nComplete");
        // A routed row must reach the server exactly once.
        if (!target.isEmpty())
            QCOMPARE(server.requests().size(), 1);
        // The test stores nothing, not even what it tried.
        QCOMPARE(stored("WEBURL"), kUnset);
        QCOMPARE(stored("WEBSetup"), kUnset);
    }

    // The user closes the window from inside a message box of its test: the
    // proxy's demand for credentials, or a program that is not there.
    void closingWhileTheTestWaitsIsSafe_data()
    {
        // The expected box text for each kind, in English.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("box");
        QTest::newRow("website")
            << int(Website) << "Your proxy requires authentication.  Please configure your proxy settings and try again.";
        QTest::newRow("program") << int(Program) << "Error: File /no/such/tool Does not exist.";
    }
    void closingWhileTheTestWaitsIsSafe()
    {
        QFETCH(int, which);
        QFETCH(QString, box);
        ScriptedHttpServer proxy;
        proxy.setFallback([](const HttpRequest&) { return HttpReply::withStatus(407, "Proxy Authentication Required", ""); });
        // The manual proxy mode sends the website test through a proxy that answers 407. The
        // program test instead stops at a box because its path is missing.
        for (const auto& s : Settings{{"iProxy", "3"}, {"sProxyServer", "127.0.0.1"},
                                      {"iProxyPort", QString::number(proxy.port())}})
            savePrefsData(s.first, s.second);
        const SetupWindow s = openSetup(Which(which));
        QPointer<QWidget> first = s.window;
        if (which == Website)
            s.templateField->setText("http://127.0.0.1:1/");
        else
            frmProgramSetup::get()->txtPath->setText("/no/such/tool");
        // The box handler closes the window and runs deferred deletions while the test's code is
        // still waiting on the box.
        platform::setMsgBoxHandler([&](const platform::MsgBoxRequest& r) {
            env->boxes.append(r.text);
            first->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return platform::MsgResult::Ok;
        });

        click(s.test);

        // Exactly one box is shown, and the window goes without a second box or a crash.
        QCOMPARE(env->boxes, QStringList{box});
        QTRY_VERIFY(first.isNull());
        QCOMPARE(setupWindowCount(), 0);
        // A new get() builds a fresh window, which now counts as the only one.
        QVERIFY(setupWindow(Which(which)).window != nullptr);
        QCOMPARE(setupWindowCount(), 1);
        // The closed window's test stored nothing.
        QCOMPARE(stored(s.templateSetting), kUnset);
    }

    // ---- the program test ------------------------------------------------------

    void programTestLaunchesWithTheArguments()
    {
        // The recorder lives in a temporary folder that is removed when the test ends.
        QTemporaryDir dir;
        const QString out = dir.filePath("args");
        const QString recorder = writeRecorder(dir.path(), out);
        // The addresses contain "|" and a blank, which must pass through unsplit.
        main->txtIntIP->setText("10.0.0.5|192.168.1.2");
        main->txtExtIP->setText("203.0.113.7 x");
        frmProgramSetup* w = frmProgramSetup::get();
        w->show();
        typeInto(w->txtPath, recorder);
        // Double quotes keep "two words" together, and single quotes keep the expanded external
        // address whole. $EXTERNAL$ expands too, since case is ignored, while $Intern$ is left as
        // it is. The four arguments are compared below.
        typeInto(w->txtArgs, "int=$Internal$ \"two words\" '$External$' $EXTERNAL$;$Intern$");

        click(w->cmdTest);

        // The program runs on its own, so the test waits up to ten seconds for the recorder's
        // output to appear.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Every argument ends in a NUL, so the split leaves one empty piece at the end, which the
        // next line removes.
        QList<QByteArray> received = f.readAll().split('\0');
        QCOMPARE(received.takeLast(), QByteArray());
        QCOMPARE(received, (QList<QByteArray>{"int=10.0.0.5|192.168.1.2", "two words", "203.0.113.7 x",
                                              "203.0.113.7 x;$Intern$"}));
        // A launch that works shows no box, keeps the window open and stores nothing.
        QCOMPARE(env->boxes, QStringList());
        QVERIFY(w->isVisible());
        for (const char* key : {"PROGArgs", "PROGPath", "PROGSetup"})
            QCOMPARE(stored(key), kUnset);
    }

    void programTestSaysWhatCannotLaunch_data()
    {
        // Each row names a path and says whether the desktop opener accepts a document. The box
        // text is the exact message expected, with DIR replaced the same way as in the path.
        QTest::addColumn<QString>("path"); // "DIR" stands for a temporary folder
        QTest::addColumn<bool>("opens");   // what the desktop says to a document
        QTest::addColumn<QString>("box");  // empty: none
        // An empty, relative, folder, unopenable or uninterpretable path gets "Error loading file"
        // followed by the path; a missing absolute path gets the "Does not exist" wording instead.
        QTest::newRow("empty") << "" << true << "Error loading file ";
        QTest::newRow("relative") << "bin/tool" << true << "Error loading file bin/tool";
        QTest::newRow("missing") << "DIR/missing" << true << "Error: File DIR/missing Does not exist.";
        QTest::newRow("folder") << "DIR" << true << "Error loading file DIR";
        QTest::newRow("document opens") << "DIR/notes.txt" << true << "";
        QTest::newRow("document nothing opens") << "DIR/notes.txt" << false << "Error loading file DIR/notes.txt";
        QTest::newRow("interpreter missing") << "DIR/broken.sh" << true << "Error loading file DIR/broken.sh";
    }
    void programTestSaysWhatCannotLaunch()
    {
        QFETCH(QString, path);
        QFETCH(bool, opens);
        QFETCH(QString, box);
        QTemporaryDir dir;
        QFile notes(dir.filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("hello");
        notes.close();
        // Executable, but its interpreter line names a program that is not there, so starting it
        // fails.
        QFile broken(dir.filePath("broken.sh"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("#!/nonexistent/interpreter\n");
        broken.close();
        broken.setPermissions(broken.permissions() | QFile::ExeOwner);
        QStringList openedFiles;
        // Stands in for the desktop's file opener, recording each file handed to it and answering
        // with the row's opens value.
        platform::setFileOpener([&](const QUrl& url) {
            openedFiles << url.toLocalFile();
            return opens;
        });
        path.replace("DIR", dir.path());
        box.replace("DIR", dir.path());
        frmProgramSetup* w = frmProgramSetup::get();
        w->show();
        typeInto(w->txtPath, path);

        click(w->cmdTest);

        QCOMPARE(env->boxes, box.isEmpty() ? QStringList() : QStringList{box});
        // Only the document is handed to the opener; the other paths never reach it.
        QCOMPARE(openedFiles, path.endsWith("notes.txt") ? QStringList{path} : QStringList());
        QVERIFY(w->isVisible());
        QCOMPARE(stored("PROGPath"), kUnset);
    }

    // ---- Browse ----------------------------------------------------------------

    void browseFillsThePath()
    {
        // chosenFiles holds what the file dialog answers.
        frmProgramSetup* w = frmProgramSetup::get();
        w->show();
        typeInto(w->txtPath, "/usr/bin/before");
        env->chosenFiles = {"/opt/tools/notify me.sh"};

        // The chosen path replaces the typed one as a whole, blank included.
        click(w->cmdBrowse);
        QCOMPARE(w->txtPath->text(), QStringLiteral("/opt/tools/notify me.sh"));

        // The dialog cancelled: the path stays. Return in a field presses Browse, not OK.
        typeInto(w->txtArgs, "x");
        QTest::keyClick(w->txtArgs, Qt::Key_Return);
        QCOMPARE(w->txtPath->text(), QStringLiteral("/opt/tools/notify me.sh"));
        env->chosenFiles = {"/opt/tools/other"};
        // Enter in the path field also runs Browse, this time with a new file to choose.
        QTest::keyClick(w->txtPath, Qt::Key_Enter);
        QCOMPARE(w->txtPath->text(), QStringLiteral("/opt/tools/other"));
        QVERIFY(w->isVisible());
        // Browse only fills the field; nothing is stored.
        QCOMPARE(stored("PROGPath"), kUnset);
        QCOMPARE(stored("PROGSetup"), kUnset);
    }

    // The window closed while its file dialog is open: it stays until Browse is done
    // with it, then goes, and the next opening is a new window.
    void closingWhileTheFileDialogIsOpenIsSafe()
    {
        frmProgramSetup* w = frmProgramSetup::get();
        w->show();
        QPointer<frmProgramSetup> first = w;
        bool keptDuringTheDialog = false;
        // Stands in for the file dialog, closing the window and running deferred deletions while
        // the dialog is open. It then records whether the window survived that.
        platform::setFileChooser([&](QWidget*) {
            first->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            keptDuringTheDialog = !first.isNull();
            return QStringLiteral("/opt/tools/notify");
        });

        click(w->cmdBrowse);

        // The window must outlive the dialog, so Browse can finish with it.
        QVERIFY(keptDuringTheDialog);
        // Once Browse returns, the window is deleted.
        QTRY_VERIFY(first.isNull());
        QCOMPARE(setupWindowCount(), 0);
        // The chosen path died with the window: the new one starts empty and nothing was stored.
        QCOMPARE(frmProgramSetup::get()->txtPath->text(), QString());
        QCOMPARE(stored("PROGPath"), kUnset);
    }

    // ---- window frame and instances ------------------------------------------------

    // Tab walks the controls in the window's order, through the test box too, to OK
    // and Cancel.
    void tabWalksTheControlsInOrder_data()
    {
        // The expected focus stops, from the first control to Cancel.
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("website") << int(Website)
                                 << QStringList{"txtURL", "cmbInsert", "cmdTest", "taTest", "cmdOK", "cmdCancel"};
        QTest::newRow("program") << int(Program)
                                 << QStringList{"txtPath", "cmdBrowse", "txtArgs", "cmbInsert", "cmdTest", "cmdOK",
                                                "cmdCancel"};
    }
    void tabWalksTheControlsInOrder()
    {
        QFETCH(int, which);
        QFETCH(QStringList, order);
        const SetupWindow s = openSetup(Which(which));
        // Keyboard focus only moves within the active window, so the window is activated and the
        // test waits until it is.
        QApplication::setActiveWindow(s.window);
        QVERIFY(QTest::qWaitForWindowActive(s.window));
        s.window->findChild<QWidget*>(order.first())->setFocus();

        QStringList walked;
        // Each pass records where focus is, then presses Tab, so the list holds the stops in the
        // order the keyboard visits them.
        for (qsizetype i = 0; i < order.size(); ++i) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            walked << focused->objectName();
            QTest::keyClick(focused, Qt::Key_Tab);
        }

        QCOMPARE(walked, order);
    }

    void geometryIsKeptUnderTheWindowKey_data()
    {
        // The size expected after a 640 by 400 resize: the website window takes it, while the
        // program window keeps its fixed 603 by 281.
        QTest::addColumn<int>("which");
        QTest::addColumn<QSize>("size");
        QTest::newRow("website") << int(Website) << QSize(640, 400);
        QTest::newRow("program") << int(Program) << QSize(603, 281); // fixed
    }
    void geometryIsKeptUnderTheWindowKey()
    {
        QFETCH(int, which);
        QFETCH(QSize, size);
        SetupWindow s = openSetup(Which(which));
        // Both windows open at their own starting size.
        QCOMPARE(s.window->size(), which == Website ? QSize(501, 320) : QSize(603, 281));
        s.window->move(40, 50);
        s.window->resize(640, 400);

        s.window->close();

        // Every geometry key is the same stem followed by a suffix such as "left" or "max".
        const QString stem = "Korvane" + s.key;
        QCOMPARE(stored(stem + "left"), QStringLiteral("40"));
        QCOMPARE(stored(stem + "top"), QStringLiteral("50"));
        QCOMPARE(stored(stem + "width"), QString::number(size.width()));
        QCOMPARE(stored(stem + "height"), QString::number(size.height()));
        QCOMPARE(stored(stem + "max"), QStringLiteral("False"));
        QCOMPARE(stored(stem + "min"), QStringLiteral("False"));
        QCOMPARE(setupWindowCount(), 0);

        // The reopened window takes its position and size from the stored keys.
        s = openSetup(Which(which));
        QCOMPARE(s.window->pos(), QPoint(40, 50));
        QCOMPARE(s.window->size(), size);

        // A minimised close keeps the flag and leaves the last size as it was.
        s.window->setWindowState(Qt::WindowMinimized);
        s.window->close();
        QCOMPARE(stored(stem + "min"), QStringLiteral("True"));
        QCOMPARE(stored(stem + "width"), QString::number(size.width()));
    }

    // Every opener reaches the one window; while it is open its edits stay.
    void oneWindowOfEachKind_data()
    {
        // One row per kind, naming the toolbar item that opens that window.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("toolItem");
        QTest::newRow("website") << int(Website) << "tiWeb";
        QTest::newRow("program") << int(Program) << "tiProgram";
    }
    void oneWindowOfEachKind()
    {
        QFETCH(int, which);
        QFETCH(QString, toolItem);
        // The toolbar action that opens this kind of window.
        QAction* item = which == Website ? main->tbMain->tiWeb : main->tbMain->tiProgram;
        QCOMPARE(item->objectName(), toolItem);

        item->trigger();
        QCOMPARE(setupWindowCount(), 1);
        SetupWindow s = setupWindow(Which(which));
        QVERIFY(s.window->isVisible());
        typeInto(s.templateField, "edited");
        // A value stored while the window is open, which the open window must not pick up.
        savePrefsData(s.templateSetting, "stored meanwhile");

        // A second trigger reaches the open window instead of making another, and the typed edit
        // stays.
        item->trigger();
        QCOMPARE(setupWindowCount(), 1);
        QCOMPARE(setupWindow(Which(which)).window, s.window);
        QCOMPARE(s.templateField->text(), QStringLiteral("edited"));

        // After a close, the next trigger makes a new window, which reads the store afresh.
        s.window->close();
        QCOMPARE(setupWindowCount(), 0);
        item->trigger();
        QCOMPARE(setupWindow(Which(which)).templateField->text(), QStringLiteral("stored meanwhile"));
    }
};

// Builds the application object and runs the slots in declaration order.
QTEST_MAIN(tst_notificationsetup)
#include "tst_notificationsetup.moc"
