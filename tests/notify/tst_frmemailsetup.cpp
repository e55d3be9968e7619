// The e-mail setup window, driven through its controls: what it shows, presets,
// Easy mode, the Insert list, OK and Cancel, its layout and keyboard order, and
// the test send against real servers on loopback with its transcript and Copy.
#include "AiosmtpdServer.h"
#include "DesignFont.h"
#include "MainWindowFixture.h"
#include "ScriptedSmtpServer.h"
#include "TestCertificates.h"
#include "TestEnv.h"
#include "WindowsOfKind.h"

#include "core/modLivery.h"
#include "core/modPalisade.h"
#include "core/modProgramSpecific.h"
#include "localization/modLanguages.h"
#include "monitor/frmMain.h"
#include "notify/clsSMTP.h"
#include "notify/frmEmailSetup.h"
#include "platform/Controls.h"
#include "platform/EdgeLocks.h"
#include "platform/Network.h"
#include "platform/Resources.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QtTest>

using modPalisade::getPrefsData;
using modPalisade::savePrefsData;

namespace {

// The account the tests type into the fields and, where a row wants a login, also give the
// loopback server. An accepted AUTH LOGIN therefore shows that the typed username and password
// reached the wire.
const QString kUser = QStringLiteral("owner");
const QString kPassword = QStringLiteral("s3cret pass");
const QString kFrom = QStringLiteral("korvane@example.test");
const QString kTo = QStringLiteral("owner@example.test");
// The built-in account a brand build gives Easy mode; the tests give their own.
const QString kEasyAccount = QStringLiteral("easy.korvane@example.test");
// init puts this into frmEmailSetup::EasyPassword and cleanup clears it. Each test therefore
// starts with Easy mode available unless it sets its own pair.
const QString kEasyPassword = QStringLiteral("20481357");

// The settings the window owns, with what each holds ("-" when absent).
const QStringList kKeys = {"EMServer",   "EMPort", "EMEmailFrom", "EMEmailTo", "EMUsername", "EMPassword",
                           "EMSSL",      "EMAuth", "EMMessage",   "EasyMode",  "EMSetup"};

// Reads every key in kKeys with "-" as the fallback, so a key never written and one stored empty
// come out different. Comparing two snapshots shows whether the window wrote any of its settings
// in between.
QMap<QString, QString> stored()
{
    QMap<QString, QString> values;
    for (const QString& key : kKeys)
        values[key] = getPrefsData(key, QStringLiteral("-"));
    return values;
}

// frmEmailSetup::get hands out the window, and it is a new one after closeSetup has let the old
// one go. Waiting for exposure lets key and mouse events reach laid-out controls. A timeout only
// warns, so the test's own checks report what went wrong.
frmEmailSetup* openSetup()
{
    frmEmailSetup* w = frmEmailSetup::get();
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("setup window not exposed");
    return w;
}

// Closes the setup window as its close box does and lets it go, so the next use
// builds a new one.
void closeSetup()
{
    // Closes each shown setup window, then delivers the pending deferred deletes right away. A
    // window queued for deletion is gone before the next get.
    for (frmEmailSetup* w : shownWindows<frmEmailSetup>())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// True while any frmEmailSetup is shown. Tests call it after flushing deferred deletes, so a
// closed window no longer counts.
bool setupOpen()
{
    return !shownWindows<frmEmailSetup>().isEmpty();
}

// Selecting all and pressing Delete empties whatever the field held. Real key clicks then enter
// the text, so the field sees the same edits a user's typing makes.
void type(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// What a user does to pick a row: moves to it in the drop-down list and presses Return.
void choose(QComboBox* box, int row)
{
    // Makes the row current in the popup's view and presses Return there, so the box takes the row
    // as a pick, as a user's choice does. Callers give a row that exists; the string overload
    // checks this first.
    QAbstractItemView* view = box->view();
    view->setCurrentIndex(box->model()->index(row, 0));
    QTest::keyClick(view, Qt::Key_Return);
}

void choose(QComboBox* box, const QString& text)
{
    // findText matches the whole entry text. A name not in the list fails the test here and
    // returns before any key reaches the list. The caller goes on, but the failure is already
    // recorded.
    const int row = box->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    choose(box, row);
}

// Every row's text in list order. Tests use it for the transcript and join it with " | " in
// failure messages.
QStringList rows(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Gives an empty string for an empty list, so a startsWith check on it fails instead of reading a
// row that isn't there.
QString lastRow(const QListWidget* list)
{
    return list->count() > 0 ? list->item(list->count() - 1)->text() : QString();
}

// The English message a fresh window and the Insert list's Default entry put in the editor. Its
// first line has $Date$ with a capital, unlike the layout text shown when an empty template is
// stored. Split on line ends it makes nine lines.
QString englishTemplate()
{
    return QStringLiteral("IP Address changed on $Date$:\n\nInternal IP Address: $Internal$\n"
                          "External IP Address: $External$\n\nThank you for using $Program$.\n\n"
                          "$Company$\n$Website$");
}

} // namespace

// init builds a new TestEnv before each test, and cleanup closes the window, the main window and
// the shared client and clears the globals. The certificates are built once and shared by the TLS
// rows.
class tst_frmemailsetup : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Made in initTestCase and kept for the whole run. It gives the loopback server its
    // certificate and key, and the main window's SSL socket the authority that signed them.
    std::unique_ptr<TestCertificates> certs;

private slots:
    // Without SSL support the TLS rows and the secure socket cannot run, so the whole run stops
    // here. A non-empty error means the certificates could not be made.
    void initTestCase()
    {
        QVERIFY(QSslSocket::supportsSsl());
        certs = std::make_unique<TestCertificates>();
        QVERIFY2(certs->error.isEmpty(), qPrintable(certs->error));
    }

    // The environment comes first and the core setup runs on it. The Easy account is then set for
    // every test, so Easy mode can be switched on unless a test blanks it.
    void init()
    {
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
        frmEmailSetup::EasyAccount = kEasyAccount;
        frmEmailSetup::EasyPassword = kEasyPassword;
    }

    // The window is closed and flushed before it is discarded. The shared client is reset so no
    // socket or timer from one test reaches the next. The language data is cleared so a German
    // test leaves English behind it, and the environment goes last.
    void cleanup()
    {
        closeSetup();
        discardWindows<frmEmailSetup>();
        discardMainWindow();
        modProgramSpecific::myEmail.reset();
        modLanguages::aLangData.clear();
        frmEmailSetup::EasyAccount.clear();
        frmEmailSetup::EasyPassword.clear();
        env.reset();
    }

    // ---- opening -----------------------------------------------------------

    void freshWindowShowsItsDefaults()
    {
        // With nothing stored, each field shows the window's own example value.
        frmEmailSetup* w = openSetup();
        QCOMPARE(w->windowTitle(), QStringLiteral("Email Notification Setup"));
        QCOMPARE(w->txtServer->text(), frmEmailSetup::ExampleServer);
        QCOMPARE(w->txtPort->text(), QStringLiteral("25"));
        QCOMPARE(w->txtEmailFrom->text(), frmEmailSetup::ExampleAddress);
        QCOMPARE(w->txtEmailTo->text(), frmEmailSetup::ExampleAddress);
        QCOMPARE(w->txtUsername->text(), QStringLiteral("Username"));
        QCOMPARE(w->txtPassword->text(), QString());
        QVERIFY(!w->chkSSL->isChecked());
        QVERIFY(!w->chkAuth->isChecked());
        QVERIFY(!w->chkEasy->isChecked());
        QCOMPARE(w->cmbFormat->currentText(), QStringLiteral("MIME"));
        QVERIFY(!w->cmdLaunch->isEnabled());
        QCOMPARE(w->EditField1->toPlainText(), englishTemplate());
        QCOMPARE(w->sDefaultMessage, englishTemplate());
        QVERIFY(w->lstEmailStatus->count() == 0);

        // The presets are listed, none chosen; the Insert list shows its first word.
        QCOMPARE(w->cmbPresets->count(), 11);
        // No preset is chosen, so the index is -1 and the text empty. The Insert list is also at
        // -1, yet its typing field shows the first word.
        QCOMPARE(w->cmbPresets->currentIndex(), -1);
        QCOMPARE(w->cmbPresets->currentText(), QString());
        QCOMPARE(w->cmbInsert->count(), 7);
        QCOMPARE(w->cmbInsert->itemText(6), QStringLiteral("Default"));
        QCOMPARE(w->cmbInsert->currentIndex(), -1);
        QCOMPARE(w->cmbInsert->currentText(), QStringLiteral("Internal"));

        // The opening's client holds the presets and nothing to send with.
        QVERIFY(modProgramSpecific::myEmail);
        // One entry per row of the preset list, eleven in all. No socket and no timer means
        // opening the window starts no send.
        QCOMPARE(modProgramSpecific::myEmail->aDefaults.size(), 11);
        QVERIFY(!modProgramSpecific::myEmail->myTCPSocket && !modProgramSpecific::myEmail->mySSLSocket);
        QVERIFY(!modProgramSpecific::myEmail->myTimer);

        // Opening and closing writes no setting of the window's.
        const auto before = stored();
        closeSetup();
        QCOMPARE(stored(), before);
        // "-" means EMSetup was never written. Only OK writes it, with "True".
        QCOMPARE(before.value("EMSetup"), QStringLiteral("-"));
    }

    void storedSettingsFillTheFields()
    {
        // Every field gets a value that differs from the example defaults, so each comparison
        // below proves the stored value was read.
        savePrefsData("EMServer", "mail.example.net");
        savePrefsData("EMPort", "2525");
        savePrefsData("EMEmailFrom", kFrom);
        savePrefsData("EMEmailTo", kTo);
        savePrefsData("EMUsername", kUser);
        savePrefsData("EMPassword", kPassword);
        savePrefsData("EMSSL", "True");
        savePrefsData("EMAuth", "True");
        // A stored template keeps its wording, an old misspelling too.
        savePrefsData("EMMessage", "Now $Internal$\nIntermal IP Address: $External$");
        frmEmailSetup* w = openSetup();
        QCOMPARE(QStringList({w->txtServer->text(), w->txtPort->text(), w->txtEmailFrom->text(),
                              w->txtEmailTo->text(), w->txtUsername->text(), w->txtPassword->text()}),
                 QStringList({"mail.example.net", "2525", kFrom, kTo, kUser, kPassword}));
        QVERIFY(w->chkSSL->isChecked());
        QVERIFY(w->chkAuth->isChecked());
        QCOMPARE(w->EditField1->toPlainText(), QStringLiteral("Now $Internal$\nIntermal IP Address: $External$"));
        // The password shows only as masking characters.
        QVERIFY(!w->txtPassword->displayText().contains("s3cret"));
        // One mask character per typed character: the eleven characters of kPassword show as
        // eleven.
        QCOMPARE(w->txtPassword->displayText().size(), kPassword.size());
    }

    // SSL and authentication tick only for "true" in any letter case, while Easy mode also takes
    // "1" and "-1". So "1" turns Easy mode on but would leave the two boxes unticked. An empty
    // value and "yes" turn nothing on.
    void storedSwitches_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("boxTicked");   // SSL and authentication
        QTest::addColumn<bool>("easyMode");
        QTest::newRow("True") << "True" << true << true;
        QTest::newRow("true") << "true" << true << true;
        QTest::newRow("TRUE") << "TRUE" << true << true;
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("-1") << "-1" << false << true;
        QTest::newRow("False") << "False" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("yes") << "yes" << false << false;
    }

    // The same value goes under all three keys. The server field is disabled exactly when Easy
    // mode is on. The box checks are skipped in Easy mode because Easy mode ticks SSL and
    // authentication itself.
    void storedSwitches()
    {
        QFETCH(QString, value);
        QFETCH(bool, boxTicked);
        QFETCH(bool, easyMode);
        savePrefsData("EMSSL", value);
        savePrefsData("EMAuth", value);
        savePrefsData("EasyMode", value);
        frmEmailSetup* w = openSetup();
        QCOMPARE(w->chkEasy->isChecked(), easyMode);
        QCOMPARE(w->txtServer->isEnabled(), !easyMode);
        if (!easyMode) {
            QCOMPARE(w->chkSSL->isChecked(), boxTicked);
            QCOMPARE(w->chkAuth->isChecked(), boxTicked);
        }
    }

    // An empty stored template counts as none, so the layout's own nine-line text stays in the
    // editor.
    void emptyStoredTemplateKeepsTheLayoutText()
    {
        savePrefsData("EMMessage", "");
        frmEmailSetup* w = openSetup();
        // The layout's own text, with its lower-case date word.
        QVERIFY(w->EditField1->toPlainText().startsWith("IP Address changed on $date$:\n"));
        QVERIFY(w->EditField1->toPlainText().contains("\nInternal IP Address: $Internal$\n"));
        QCOMPARE(w->EditField1->toPlainText().split('\n').size(), 9);
    }

    // ---- Insert list -------------------------------------------------------

    void insertAppendsPlaceholders_data()
    {
        // The picks are rows of the Insert list: 0 Internal, 1 External, 2 Date, 3 Website, 4
        // Program, 5 Company, 6 Default. Each pick adds a space and the word in dollar signs. So "
        // Hello there \n\n" with row 1 is trimmed and becomes "Hello there $External$". An empty
        // editor gets " $Internal$" with its leading space.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("picks");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty editor") << "" << QList<int>{0} << " $Internal$";
        QTest::newRow("blanks around the text go")
            << "  Hello there \n\n" << QList<int>{1} << "Hello there $External$";
        QTest::newRow("every word, the same twice")
            << "Hi" << QList<int>{2, 3, 4, 5, 5}
            << "Hi $Date$ $Website$ $Program$ $Company$ $Company$";
        QTest::newRow("Default puts the template back") << "whatever" << QList<int>{0, 6} << englishTemplate();
    }

    // A pick adds at the end wherever the cursor is, and repeated picks keep adding. Default
    // replaces the whole text, so picking 0 and then 6 leaves only the template.
    void insertAppendsPlaceholders()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, picks);
        QFETCH(QString, expected);
        frmEmailSetup* w = openSetup();
        w->EditField1->setPlainText(text);
        // Put the cursor at the start: the word still goes to the end.
        w->EditField1->moveCursor(QTextCursor::Start);
        for (int row : picks)
            choose(w->cmbInsert, row);
        QCOMPARE(w->EditField1->toPlainText(), expected);
        // Typing into the list inserts nothing.
        QTest::keyClicks(w->cmbInsert->lineEdit(), "Extern");
        QCOMPARE(w->EditField1->toPlainText(), expected);
    }

    // Only a pick from the list inserts: passing through it with Tab, or typing an
    // entry's word into it and pressing Return or leaving it, leaves the template
    // as it is.
    void passingThroughTheInsertListInsertsNothing()
    {
        // Tab moves focus only once the window is active. From the editor, two Tabs land on OK,
        // going through the Insert list on the way.
        frmEmailSetup* w = openSetup();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->EditField1->setPlainText("Mine");
        w->EditField1->setFocus();
        QTest::keyClick(w->EditField1, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->cmdOK);
        QCOMPARE(w->EditField1->toPlainText(), QStringLiteral("Mine"));

        // For each word, the typing field is focused, the word typed and Return pressed. Focus
        // then moves to another field, which covers both committing by Return and leaving the
        // list.
        for (const QString& word : {QStringLiteral("External"), QStringLiteral("Default")}) {
            w->cmbInsert->lineEdit()->setFocus();
            type(w->cmbInsert->lineEdit(), word);
            QTest::keyClick(w->cmbInsert->lineEdit(), Qt::Key_Return);
            w->txtServer->setFocus();
            QCOMPARE(w->EditField1->toPlainText(), QStringLiteral("Mine"));
        }
        // A real pick still works after all that typing, so the earlier checks did not pass only
        // because the list had stopped responding.
        choose(w->cmbInsert, 1);
        QCOMPARE(w->EditField1->toPlainText(), QStringLiteral("Mine $External$"));
    }

    // ---- language ----------------------------------------------------------

    void germanWordsAndCaptions()
    {
        // The language tests all set up a language with these three calls in this order: write the
        // files, list them, then load one by its listed name.
        modLanguages::createLanguageFiles();
        modLanguages::ListLangs();
        modLanguages::LoadLang("German - Deutsch");
        frmEmailSetup* w = openSetup();
        QCOMPARE(w->windowTitle(), QStringLiteral("E-Mail-Benachrichtigung einrichten"));
        QCOMPARE(w->cmdCancel->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(w->GroupBox2->title(), QStringLiteral("E-Mail-Einstellungen"));
        QCOMPARE(w->cmbInsert->currentText(), QStringLiteral("Intern"));
        QCOMPARE(w->cmbInsert->itemText(6), QStringLiteral("Standard"));
        // Only the placeholder words are translated; the template's fixed wording stays English.
        QVERIFY(w->EditField1->toPlainText().startsWith("IP Address changed on $Datum$:\n"));
        QVERIFY(w->EditField1->toPlainText().contains("\nInternal IP Address: $Intern$\n"));
        QVERIFY(w->EditField1->toPlainText().endsWith("$Firma$\n$Webseite$"));
        w->EditField1->clear();
        choose(w->cmbInsert, 1);
        QCOMPARE(w->EditField1->toPlainText(), QStringLiteral(" $Extern$"));
        // Easy mode's list text is in the language too.
        QTest::mouseClick(w->chkEasy, Qt::LeftButton, {}, QPoint(8, w->chkEasy->height() / 2));
        QCOMPARE(w->cmbPresets->currentText(), QStringLiteral("Einfach"));
    }

    // Every text of the window has its key in both shipped languages, and the
    // English one reads as the window's own.
    void shippedLanguagesCarryTheWindowsKeys()
    {
        // getLangXML gives one line per text of the window under the FRMEMAILSETUP key. Each line
        // must appear whole in the English part of the shipped file. Its key, the text up to and
        // including the first '>', must start a line in the German part.
        modLanguages::createLanguageFiles();
        modLanguages::ListLangs();
        modLanguages::LoadLang("English - English");
        frmEmailSetup* w = openSetup();
        const QStringList lines =
            modLanguages::getLangXML(w, QStringLiteral("FRMEMAILSETUP")).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 20);  // the title and nineteen captions
        const QString shipped = platform::resourceText("Localization.txt");
        // The shipped file is cut where the German group begins: everything before it is English,
        // everything after it German.
        const qsizetype german = shipped.indexOf("<LANGUAGE_GROUP xml:lang=\"de\">");
        QVERIFY(german > 0);
        const QString english = shipped.left(german);
        const QString deutsch = shipped.mid(german);
        for (const QString& line : lines) {
            QVERIFY2(english.contains(line + '\n'), qPrintable(line));
            const QString key = line.section('>', 0, 0) + '>';
            QVERIFY2(deutsch.contains('\n' + key), qPrintable(key));
        }
    }

    // ---- presets -----------------------------------------------------------

    void presetsFillTheFields()
    {
        // A password is typed and the plain format picked first. This shows that a preset empties
        // the password and puts the format back to row 0 (MIME).
        frmEmailSetup* w = openSetup();
        type(w->txtPassword, "old password");
        choose(w->cmbFormat, 1);
        choose(w->cmbPresets, "GMail");
        QCOMPARE(w->txtServer->text(), QStringLiteral("smtp.gmail.com"));
        QCOMPARE(w->txtPort->text(), QStringLiteral("465"));
        QCOMPARE(w->txtEmailFrom->text(), QStringLiteral("ACCOUNT@gmail.com"));
        QCOMPARE(w->txtEmailTo->text(), QStringLiteral("ACCOUNT@gmail.com"));
        QCOMPARE(w->txtUsername->text(), QStringLiteral("ACCOUNT@gmail.com"));
        QCOMPARE(w->txtPassword->text(), QString());
        QVERIFY(w->chkSSL->isChecked());
        QVERIFY(w->chkAuth->isChecked());
        QCOMPARE(w->cmbFormat->currentIndex(), 0);
        // Launch is enabled only once a preset is chosen. Its click is recorded in env->browsed
        // instead of opening a browser.
        QVERIFY(w->cmdLaunch->isEnabled());
        QTest::mouseClick(w->cmdLaunch, Qt::LeftButton);
        QCOMPARE(env->browsed, QStringList({"https://accounts.google.com/signup"}));

        // A second preset overwrites all of it.
        choose(w->cmbPresets, "Lycos");
        QCOMPARE(w->txtPort->text(), QStringLiteral("25"));
        QVERIFY(!w->chkSSL->isChecked());
        QCOMPARE(w->txtEmailFrom->text(), QStringLiteral("ACCOUNT@lycos.com"));
        choose(w->cmbPresets, "Yahoo");
        QCOMPARE(w->txtUsername->text(), QStringLiteral("ACCOUNT"));

        // Typed text that names no preset changes nothing.
        type(w->txtServer, "mine.example.net");
        // "GMa" is only part of a preset name, so no preset applies. The server and port keep the
        // typed and the Yahoo values.
        type(w->cmbPresets->lineEdit(), "GMa");
        QCOMPARE(w->txtServer->text(), QStringLiteral("mine.example.net"));
        QCOMPARE(w->txtPort->text(), QStringLiteral("465"));

        // Another client in the global does not take the presets away.
        modProgramSpecific::myEmail = std::make_shared<clsSMTP>();
        choose(w->cmbPresets, "AOL");
        QCOMPARE(w->txtServer->text(), QStringLiteral("smtp.aol.com"));
        QCOMPARE(w->txtPort->text(), QStringLiteral("587"));
    }

    // ---- Easy mode ---------------------------------------------------------

    void easyModeFillsTheBuiltInAccount()
    {
        // The recipient is typed before Easy mode goes on, to show the switch leaves it alone. The
        // locked list holds every control Easy mode disables.
        frmEmailSetup* w = openSetup();
        type(w->txtEmailTo, kTo);
        const QList<QWidget*> locked = {w->cmbPresets, w->cmdLaunch,   w->txtServer,    w->txtPort, w->txtUsername,
                                        w->txtPassword, w->txtEmailFrom, w->chkSSL,     w->chkAuth, w->cmbFormat};
        // The plain format is picked first, so the MIME check below shows that Easy mode resets
        // the format.
        choose(w->cmbFormat, 1);
        QTest::mouseClick(w->chkEasy, Qt::LeftButton, {}, QPoint(8, w->chkEasy->height() / 2));
        QVERIFY(w->chkEasy->isChecked());
        QCOMPARE(getPrefsData("EasyMode", "-"), QStringLiteral("True"));  // at once, not at OK
        for (QWidget* c : locked)
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        for (QWidget* c : QList<QWidget*>{w->txtEmailTo, w->EditField1, w->cmbInsert, w->cmdTest, w->cmdCopy, w->cmdOK,
                                          w->cmdCancel, w->chkEasy})
            QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
        QCOMPARE(w->cmbPresets->currentText(), QStringLiteral("Easy Mode"));
        QCOMPARE(w->cmbFormat->currentText(), QStringLiteral("MIME"));
        QCOMPARE(w->txtServer->text(), QStringLiteral("smtp.gmail.com"));
        QCOMPARE(w->txtPort->text(), QStringLiteral("465"));
        QVERIFY(w->chkSSL->isChecked() && w->chkAuth->isChecked());
        const QString account = w->txtEmailFrom->text();
        QCOMPARE(account, kEasyAccount);
        QCOMPARE(w->txtUsername->text(), account);
        QCOMPARE(w->txtPassword->text(), kEasyPassword);
        // With a built-in account present, the Easy box carries no tooltip; without one, it
        // explains why it is disabled.
        QVERIFY(w->chkEasy->toolTip().isEmpty());
        // The locked account reads whole in the fields' tips.
        QCOMPARE(w->txtEmailFrom->toolTip(), account);
        QCOMPARE(w->txtUsername->toolTip(), account);
        // After the switch, focus sits on the recipient, the one address field left to fill.
        QCOMPARE(w->focusWidget(), w->txtEmailTo);
        QCOMPARE(w->txtEmailTo->text(), kTo);

        // Off again: editable, the account still in place.
        QTest::mouseClick(w->chkEasy, Qt::LeftButton, {}, QPoint(8, w->chkEasy->height() / 2));
        QCOMPARE(getPrefsData("EasyMode", "-"), QStringLiteral("False"));
        for (QWidget* c : locked)
            QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
        QCOMPARE(w->txtEmailFrom->text(), account);
        // Editable again, the field scrolls and the tip would tell of a value it no
        // longer holds once the user types.
        QVERIFY(w->txtEmailFrom->toolTip().isEmpty());
        QVERIFY(w->txtUsername->toolTip().isEmpty());
        QTest::mouseClick(w->cmdLaunch, Qt::LeftButton);  // no preset chosen: nothing opens
        QVERIFY(env->browsed.isEmpty());

        // On again and OK: the account goes under the ordinary keys.
        QTest::mouseClick(w->chkEasy, Qt::LeftButton, {}, QPoint(8, w->chkEasy->height() / 2));
        const QString password = w->txtPassword->text();
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        const auto values = stored();
        QCOMPARE(values.value("EMServer"), QStringLiteral("smtp.gmail.com"));
        QCOMPARE(values.value("EMPort"), QStringLiteral("465"));
        QCOMPARE(values.value("EMEmailFrom"), account);
        QCOMPARE(values.value("EMUsername"), account);
        QCOMPARE(values.value("EMPassword"), password);
        QCOMPARE(values.value("EMEmailTo"), kTo);
        QCOMPARE(values.value("EasyMode"), QStringLiteral("True"));
    }

    // A build without a brand account has no Easy mode to offer: the box is
    // disabled and says why, and a stored choice of Easy mode does not switch
    // it on (the settings stay as they are).
    void easyModeNeedsABuiltInAccount_data()
    {
        // Each row blanks the address, the password or both. Either one missing is enough to
        // withhold Easy mode. The German row checks that the reason is translated.
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("why");
        const QString english = "Easy mode needs a mail account built into the program, and this build has none.";
        QTest::newRow("neither") << QString() << QString() << "English - English" << english;
        QTest::newRow("no password") << kEasyAccount << QString() << "English - English" << english;
        QTest::newRow("no address") << QString() << kEasyPassword << "English - English" << english;
        QTest::newRow("neither, in German")
            << QString() << QString() << "German - Deutsch"
            << "Der einfache Modus braucht ein in das Programm eingebautes E-Mail-Konto, und diese Ausgabe hat keines.";
    }

    void easyModeNeedsABuiltInAccount()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, language);
        QFETCH(QString, why);
        modLanguages::createLanguageFiles();
        modLanguages::ListLangs();
        modLanguages::LoadLang(language);
        frmEmailSetup::EasyAccount = account;
        frmEmailSetup::EasyPassword = password;
        // A stored "True" would switch Easy mode on if it were offered. The box stays unticked,
        // the fields stay editable, and a click on the disabled box changes neither the box nor
        // the setting.
        savePrefsData("EasyMode", "True");
        frmEmailSetup* w = openSetup();
        QVERIFY(!w->chkEasy->isEnabled());
        QVERIFY(!w->chkEasy->isChecked());
        QCOMPARE(w->chkEasy->toolTip(), why);
        QVERIFY(w->txtServer->isEnabled() && w->txtPassword->isEnabled() && w->cmbPresets->isEnabled());
        QCOMPARE(w->txtServer->text(), frmEmailSetup::ExampleServer);
        QTest::mouseClick(w->chkEasy, Qt::LeftButton, {}, QPoint(8, w->chkEasy->height() / 2));
        QVERIFY(!w->chkEasy->isChecked());
        QCOMPARE(getPrefsData("EasyMode", "-"), QStringLiteral("True"));
    }

    // ---- OK and Cancel -----------------------------------------------------

    void okStoresEverySetting()
    {
        // SSL is clicked from unticked to ticked and authentication is left alone. The expected
        // "True" and "False" therefore show each box stored from its own state.
        frmEmailSetup* w = openSetup();
        type(w->txtServer, "mail.example.net");
        type(w->txtPort, "abc");  // not a number: stored as typed
        type(w->txtEmailFrom, kFrom);
        type(w->txtEmailTo, kTo);
        type(w->txtUsername, kUser);
        type(w->txtPassword, kPassword);
        QTest::mouseClick(w->chkSSL, Qt::LeftButton, {}, QPoint(8, w->chkSSL->height() / 2));
        w->EditField1->clear();
        QTest::keyClicks(w->EditField1, "Line one");
        QTest::keyClick(w->EditField1, Qt::Key_Return);
        QTest::keyClicks(w->EditField1, "Line two");
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        // The window closed by OK is deleted at once, so setupOpen sees it gone and the reopening
        // builds a new window that reads the stored values.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(!setupOpen());
        // EasyMode stays "-": here OK wrote no EasyMode, since only the Easy box itself has
        // written that key in these tests.
        QMap<QString, QString> expected{{"EMServer", "mail.example.net"},
                                        {"EMPort", "abc"},
                                        {"EMEmailFrom", kFrom},
                                        {"EMEmailTo", kTo},
                                        {"EMUsername", kUser},
                                        {"EMPassword", kPassword},
                                        {"EMSSL", "True"},
                                        {"EMAuth", "False"},
                                        {"EMMessage", "Line one\nLine two"},
                                        {"EasyMode", "-"},
                                        {"EMSetup", "True"}};
        QCOMPARE(stored(), expected);

        // The next opening shows what was stored.
        w = openSetup();
        QCOMPARE(w->txtPort->text(), QStringLiteral("abc"));
        QCOMPARE(w->EditField1->toPlainText(), QStringLiteral("Line one\nLine two"));
        QVERIFY(w->chkSSL->isChecked());
        QVERIFY(!w->chkAuth->isChecked());
    }

    // Without a refresh no change is ever found to notify about: OK starts the
    // hourly one when none runs, and leaves a chosen interval alone.
    void okStartsAStoppedRefresh_data()
    {
        QTest::addColumn<QString>("intervalBefore");
        QTest::addColumn<QString>("intervalAfter");
        // "0" stops the refresh. OK then picks 60 minutes, which the main window keeps in seconds:
        // 60 × 60 = 3600. A running 5-minute refresh stays at 5, or 300 seconds.
        QTest::newRow("no refresh") << "0" << "60";
        QTest::newRow("every 5 minutes") << "5" << "5";
    }

    void okStartsAStoppedRefresh()
    {
        QFETCH(QString, intervalBefore);
        QFETCH(QString, intervalAfter);
        // OK acts on the main window's interval list and refresh timer, so that window must exist
        // first.
        frmMain* main = openMainWindow();
        main->cmbInterval->setCurrentText(intervalBefore);
        // The refresh timer runs exactly when the interval is not "0".
        QCOMPARE(main->timRefresh->isActive(), intervalBefore != "0");
        frmEmailSetup* w = openSetup();
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);

        QCOMPARE(main->cmbInterval->currentText(), intervalAfter);
        QCOMPARE(getPrefsData("cmbInterval", "-"), intervalAfter);
        QVERIFY(main->timRefresh->isActive());
        QCOMPARE(main->iRefresh, intervalAfter.toInt() * 60);
        // The notification switches stay as they were.
        QVERIFY(!main->chkEmail->isChecked() && !main->chkEmail1->isChecked());
    }

    void leavingWithoutOkStoresNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("close box") << "close";
    }

    void leavingWithoutOkStoresNothing()
    {
        QFETCH(QString, how);
        // Stored values that differ from what is then typed, so any write on leaving would change
        // the snapshot.
        savePrefsData("EMServer", "kept.example.net");
        savePrefsData("EMSetup", "True");
        const auto before = stored();
        frmEmailSetup* w = openSetup();
        type(w->txtServer, "lost.example.net");
        type(w->txtPassword, "lost");
        QTest::mouseClick(w->chkAuth, Qt::LeftButton, {}, QPoint(8, w->chkAuth->height() / 2));
        w->EditField1->setPlainText("lost");
        if (how == "cancel")
            QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        else
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!setupOpen());
        QCOMPARE(stored(), before);
        // The geometry is kept all the same.
        QCOMPARE(getPrefsData(modLivery::lvProgName + "FRMEMAILSETUPwidth", "-"), QStringLiteral("840"));
    }

    void returnAndEscapePressNoButton()
    {
        // Activation makes the keys reach the window as a user's would. The short wait lets any
        // queued close run before the window is checked to be still open and no server stored.
        frmEmailSetup* w = openSetup();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->txtServer->setFocus();
        type(w->txtServer, "typed.example.net");
        QTest::keyClick(w->txtServer, Qt::Key_Return);
        QTest::keyClick(w->txtServer, Qt::Key_Escape);
        QTest::keyClick(w, Qt::Key_Escape);
        QTest::qWait(20);
        QVERIFY(setupOpen());
        QCOMPARE(getPrefsData("EMServer", "-"), QStringLiteral("-"));
    }

    // ---- layout ------------------------------------------------------------

    // The Email Settings group as laid out: captions right-aligned in 100 pixels
    // on the left of each field, a long address in a locked field read in its tip.
    void settingsStandInTheirPlaces_data()
    {
        // Places are in the group's own coordinates. Captions sit in 100-pixel-wide cells at x 35
        // or 309, and their fields start at about 148 or 422.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        const QList<QPair<const char*, QRect>> places = {
            {"lblLogin", {35, 162, 100, 20}},     {"lblEmailFrom", {35, 128, 100, 20}},
            {"txtEmailFrom", {148, 126, 149, 22}}, {"txtServer", {148, 92, 149, 22}},
            {"lblServer", {35, 94, 100, 20}},     {"lblPresets", {35, 62, 100, 20}},
            {"cmbPresets", {147, 62, 112, 20}},   {"cmbFormat", {421, 62, 150, 20}},
            {"lblFormat", {309, 62, 100, 20}},    {"lblPort", {309, 94, 100, 20}},
            {"txtPort", {422, 92, 149, 22}},      {"txtEmailTo", {422, 126, 149, 22}},
            {"lblEmailTo", {309, 128, 100, 20}},  {"lblPassword", {309, 162, 100, 20}},
            {"txtPassword", {422, 160, 149, 22}}, {"chkSSL", {422, 194, 150, 20}},
            {"chkAuth", {147, 194, 150, 20}},     {"txtUsername", {148, 160, 149, 22}},
            {"cmdLaunch", {271, 61, 26, 22}},
        };
        for (const auto& [name, place] : places)
            QTest::newRow(name) << QString::fromLatin1(name) << place;
    }

    void settingsStandInTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        // These places hold with the design font in effect. The test stops with a message when
        // DesignFont reports it missing.
        const DesignFont designed;
        QVERIFY2(designed.installed(), "Noto Sans is not installed");
        frmEmailSetup* w = openSetup();
        auto* control = w->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget(), w->GroupBox2);
        QCOMPARE(platform::controlPlace(control), place);
    }

    void resizingMovesAndStretchesTheRightControls()
    {
        // 840 × 464 is the opening size. Asking for 600 × 300 gives 840 × 410, so neither
        // dimension goes below those limits.
        frmEmailSetup* w = openSetup();
        QCOMPARE(w->size(), QSize(840, 464));
        w->resize(600, 300);
        QCOMPARE(w->size(), QSize(840, 410));

        w->resize(840, 464);
        // The short waits let the resize be laid out before places are read.
        QTest::qWait(10);
        QMap<QString, QRect> before;
        for (QObject* c : platform::windowControls(w))
            before[c->objectName()] = platform::controlPlace(static_cast<QWidget*>(c));
        w->resize(940, 514);
        QTest::qWait(10);
        // True when the named control moved by dx, dy and grew by dw, dh against its place before
        // the 100 × 50 enlargement.
        auto moved = [&](const char* name, int dx, int dy, int dw, int dh) {
            const QRect now = platform::controlPlace(w->findChild<QWidget*>(name));
            const QRect was = before.value(name);
            return now == QRect(was.x() + dx, was.y() + dy, was.width() + dw, was.height() + dh);
        };
        // OK and Cancel follow the bottom-right corner. The transcript group and its list take all
        // the extra space. The Easy box only widens. The template group and its editor only grow
        // taller. The settings group stays put.
        QVERIFY(moved("cmdOK", 100, 50, 0, 0));
        QVERIFY(moved("cmdCancel", 100, 50, 0, 0));
        QVERIFY(moved("GroupBox3", 0, 0, 100, 50));
        QVERIFY(moved("lstEmailStatus", 0, 0, 100, 50));
        QVERIFY(moved("chkEasy", 0, 0, 100, 0));
        QVERIFY(moved("GroupBox1", 0, 0, 0, 50));
        QVERIFY(moved("EditField1", 0, 0, 0, 50));
        QVERIFY(moved("GroupBox2", 0, 0, 0, 0));
        QVERIFY(moved("txtServer", 0, 0, 0, 0));
        // The Insert list stays in its group, which keeps its width.
        QVERIFY(moved("lblInsert", 0, 0, 0, 0));
        QVERIFY(moved("cmbInsert", 0, 0, 0, 0));
        QVERIFY(w->GroupBox1->rect().contains(w->cmbInsert->geometry()));
    }

    void keyboardOrder()
    {
        frmEmailSetup* w = openSetup();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The list ends with the presets again, so the last Tab, from the Easy box, wraps round to
        // the first control.
        const QList<QWidget*> order = {w->cmbPresets,  w->cmbFormat, w->txtServer,      w->txtPort,
                                       w->txtEmailFrom, w->txtEmailTo, w->txtUsername,  w->txtPassword,
                                       w->chkAuth,      w->chkSSL,    w->cmdTest,        w->cmdCopy,
                                       w->lstEmailStatus, w->EditField1, w->cmbInsert,  w->cmdOK,
                                       w->cmdCancel,    w->chkEasy,   w->cmbPresets};
        // Editable lists put focus on their inner typing field; this maps it back to the list so
        // it can be compared with the order.
        auto focused = [] {
            QWidget* f = QApplication::focusWidget();
            // An editable list's typing field stands for the list.
            if (f && qobject_cast<QComboBox*>(f->parentWidget()))
                return f->parentWidget();
            return f;
        };
        order.first()->setFocus();
        QTRY_COMPARE(focused(), order.first());
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(focused() == order[i], qPrintable(QStringLiteral("after %1 came %2")
                                                             .arg(order[i - 1]->objectName(),
                                                                  focused() ? focused()->objectName() : "nothing")));
        }
    }

    void closingSavesTheWindowState()
    {
        // A stored top value is set before opening, to show that closing while maximized leaves it
        // as it was.
        savePrefsData(modLivery::lvProgName + "FRMEMAILSETUPtop", "77");
        frmEmailSetup* w = openSetup();
        w->showMaximized();
        // Maximizing completes asynchronously, so this polls until the window has noted it.
        QTRY_VERIFY(w->bMax);
        closeSetup();
        QCOMPARE(getPrefsData(modLivery::lvProgName + "FRMEMAILSETUPmax", "-"), QStringLiteral("True"));
        QCOMPARE(getPrefsData(modLivery::lvProgName + "FRMEMAILSETUPtop", "-"), QStringLiteral("77"));
        // get after the close builds a new window from the stored state, and that window opens
        // maximized.
        w = frmEmailSetup::get();
        QVERIFY(w->windowState() & Qt::WindowMaximized);
    }

    // ---- test send ---------------------------------------------------------

    void testSendsThroughARealServer_data()
    {
        // Format 0 is MIME and 1 plain text. An empty preset means every field is typed and the
        // port set to the server's; a named preset keeps its own port and SSL.
        QTest::addColumn<bool>("login");
        QTest::addColumn<bool>("starttls");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("preset");  // empty: every field typed
        QTest::newRow("plain, no login, MIME") << false << false << 0 << QString();
        QTest::newRow("AUTH LOGIN, plain format") << true << false << 1 << QString();
        QTest::newRow("STARTTLS and AUTH LOGIN") << true << true << 0 << QString();
        // The preset's own port and SSL, as the program speaks on them: the
        // server wants TLS from the first byte.
        QTest::newRow("GMail preset, TLS from the first byte") << true << false << 0 << "GMail";
    }

    void testSendsThroughARealServer()
    {
        QFETCH(bool, login);
        QFETCH(bool, starttls);
        QFETCH(int, format);
        QFETCH(QString, preset);
        // Only a preset row uses TLS from the first byte. STARTTLS rows upgrade a plain
        // connection.
        const bool implicit = !preset.isEmpty();
        AiosmtpdServer::Options o;
        if (login) {
            o.user = kUser;
            o.password = kPassword;
        }
        if (starttls || implicit) {
            o.tls = starttls ? AiosmtpdServer::Tls::StartTls : AiosmtpdServer::Tls::Implicit;
            o.cert = certs->serverCert();
            o.key = certs->serverKey();
            o.authNeedsTls = starttls;  // aiosmtpd counts only STARTTLS as encryption
        }
        AiosmtpdServer server(o);
        QVERIFY2(server.error.isEmpty(), qPrintable(server.error));

        frmMain* main = openMainWindow({QStringLiteral("10.0.0.5")});
        QSslConfiguration tls = main->SSLSocket1->sslConfiguration();
        tls.addCaCertificates(certs->authority());
        main->SSLSocket1->setSslConfiguration(tls);

        frmEmailSetup* w = openSetup();
        const auto before = stored();
        if (implicit) {
            choose(w->cmbPresets, preset);
            QVERIFY(w->chkSSL->isChecked() && w->chkAuth->isChecked());
            // The preset's port only the superuser may listen on: it leads to the test's server.
            const quint16 port = quint16(w->txtPort->text().toUInt());
            platform::setConnectionPortOverride(QHash<quint16, quint16>{{port, server.port()}});
        } else {
            type(w->txtPort, QString::number(server.port()));
        }
        type(w->txtServer, "127.0.0.1");
        type(w->txtEmailFrom, kFrom);
        type(w->txtEmailTo, kTo);
        type(w->txtUsername, kUser);
        type(w->txtPassword, kPassword);
        // A preset already ticks authentication, so it is clicked only for typed rows, where
        // clicking turns it on.
        if (login && !implicit)
            QTest::mouseClick(w->chkAuth, Qt::LeftButton, {}, QPoint(8, w->chkAuth->height() / 2));
        if (starttls)
            QTest::mouseClick(w->chkSSL, Qt::LeftButton, {}, QPoint(8, w->chkSSL->height() / 2));
        choose(w->cmbFormat, format);
        QTest::mouseClick(w->cmdTest, Qt::LeftButton);

        // Waits up to 20 seconds for the delivery row, then for the 221 reply to QUIT as the last
        // row.
        QTRY_VERIFY2_WITH_TIMEOUT(rows(w->lstEmailStatus).contains("Message sent"),
                                  qPrintable(rows(w->lstEmailStatus).join(" | ")), 20000);
        QTRY_VERIFY(lastRow(w->lstEmailStatus).startsWith("221"));
        const QStringList transcript = rows(w->lstEmailStatus);
        // The first row shows whether the connection began encrypted or plain. STARTTLS rows show
        // "SSL Connected" later, after the upgrade.
        QCOMPARE(transcript.first(), implicit ? QStringLiteral("SSL Connected") : QStringLiteral("Connected"));
        QCOMPARE(transcript.contains("SSL Connected"), starttls || implicit);
        QCOMPARE(transcript.contains("STARTTLS"), starttls);
        QCOMPARE(transcript.contains("AUTH LOGIN"), login);

        const QList<ReceivedMail> mails = server.messages();
        QCOMPARE(mails.size(), 1);
        const QJsonObject info = mails[0].info;
        QCOMPARE(info.value("mail_from").toString(), kFrom);
        QCOMPARE(info.value("rcpt_tos").toArray(), QJsonArray({kTo}));
        QCOMPARE(info.value("subject").toString(), QStringLiteral("Korvane - IP Address Changed"));
        QCOMPARE(info.value("authenticated").toBool(), login);
        QCOMPARE(info.value("encrypted").toBool(), starttls || implicit);
        QCOMPARE(mails[0].raw.contains("MIME-Version: 1.0"), format == 0);
        // The format chosen in the list: the MIME message or the plain one.
        QCOMPARE(mails[0].header("Content-Type"), format == 0
                                                      ? QByteArray("multipart/mixed; boundary=\"BOUNDARY12345678\"")
                                                      : QByteArray("text/plain;charset=us-ascii"));
        // The template as the main window fills it in.
        const QString body = info.value("body").toString();
        QVERIFY2(body.contains("Internal IP Address: 10.0.0.5"), qPrintable(body));
        QVERIFY2(body.contains("Thank you for using Korvane."), qPrintable(body));
        // No dollar sign left means every placeholder was filled in.
        QVERIFY2(!body.contains('$'), qPrintable(body));
        // The server logs one attempt per login: the user and whether the channel was encrypted.
        if (login)
            QCOMPARE(server.authAttempts(),
                     QStringList({kUser + (starttls || implicit ? " encrypted ok" : " clear ok")}));

        // Copy: every row, each ended by a line end; never the password.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(w->cmdCopy, Qt::LeftButton);
        const QString copied = QGuiApplication::clipboard()->text();
        // Each row is followed by a line end, the last one too. The password appears neither as
        // typed nor base64-encoded, the form AUTH LOGIN sends. Its row shows eight asterisks
        // instead, present exactly when a login took place.
        QCOMPARE(copied, transcript.join('\n') + '\n');
        QVERIFY(!copied.contains(kPassword));
        QVERIFY(!copied.contains(QString::fromLatin1(kPassword.toUtf8().toBase64())));
        QCOMPARE(copied.contains("********"), login);

        // A test stores nothing; the preset list still works after it.
        QCOMPARE(stored(), before);
        // After the test send, a preset still fills the fields.
        choose(w->cmbPresets, "Yahoo");
        QCOMPARE(w->txtServer->text(), QStringLiteral("smtp.mail.yahoo.com"));
    }

    void testFailuresShowInTheTranscript_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("outcome");
        // A port that is not a number reads as 0, so the message names 0; 65536 is one above the
        // largest port. "refused" is replaced by a port with nothing listening.
        QTest::newRow("port not a number") << "abc" << kFrom << "Error: Port out of range: 0";
        QTest::newRow("port above 65535") << "65536" << kFrom << "Error: Port out of range: 65536";
        QTest::newRow("nobody listening") << "refused" << kFrom << "Error: ";
        // No address may add a command of its own.
        QTest::newRow("address that could end a command")
            << "refused" << "a@example.test> SIZE=1" << "Error: Address refused";
    }

    void testFailuresShowInTheTranscript()
    {
        QFETCH(QString, port);
        QFETCH(QString, from);
        QFETCH(QString, outcome);
        if (port == "refused") {
            // The probe takes a free loopback port and is destroyed at the end of this block. A
            // connection to that port is then most likely refused.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = QString::number(probe.serverPort());
        }
        openMainWindow();
        frmEmailSetup* w = openSetup();
        type(w->txtServer, "127.0.0.1");
        type(w->txtPort, port);
        type(w->txtEmailFrom, from);
        QTest::mouseClick(w->cmdTest, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!rows(w->lstEmailStatus).filter(QRegularExpression("^Error: ")).isEmpty(), 20000);
        // The wait ends at the first error row, and the expected outcome must be the last row. The
        // address row therefore expects the address to be named, not the connection.
        QVERIFY2(lastRow(w->lstEmailStatus).startsWith(outcome), qPrintable(rows(w->lstEmailStatus).join(" | ")));
        QVERIFY(!rows(w->lstEmailStatus).contains("Message sent"));
        // A failed test sends nothing and marks no setup done.
        QCOMPARE(getPrefsData("EMSetup", "-"), QStringLiteral("-"));
        // Test can be pressed again.
        QTest::mouseClick(w->cmdTest, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(lastRow(w->lstEmailStatus).startsWith(outcome), 20000);
    }

    void copyOfAnEmptyTranscriptIsEmpty()
    {
        frmEmailSetup* w = openSetup();
        QGuiApplication::clipboard()->setText("left over");
        // Copy with no rows replaces the clipboard's text with an empty one; it does not leave the
        // old text there.
        QTest::mouseClick(w->cmdCopy, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }

    // Closing while the server has not answered ends the window's test quietly.
    void closingMidDialogue()
    {
        ScriptedSmtpServer silent;
        // An empty greeting makes the server accept the connection but never speak, so the client
        // waits after "Connected".
        silent.greeting = {};
        frmMain* main = openMainWindow();
        frmEmailSetup* w = openSetup();
        type(w->txtServer, "127.0.0.1");
        type(w->txtPort, QString::number(silent.port()));
        QTest::mouseClick(w->cmdTest, Qt::LeftButton);
        QTRY_VERIFY(rows(w->lstEmailStatus).contains("Connected"));
        // The client the first Test made; the second Test must end it and replace it.
        const std::shared_ptr<clsSMTP> first = modProgramSpecific::myEmail;

        // Test again while the first still waits: the first ends, the transcript
        // is the second's alone.
        QTest::mouseClick(w->cmdTest, Qt::LeftButton);
        QTRY_COMPARE(silent.connections, 2);
        QTRY_VERIFY(rows(w->lstEmailStatus).contains("Connected"));
        // The first client ends undelivered. The transcript restarts, so only the second's
        // "Connected" row is left and no error is shown.
        QVERIFY(first->HasFinished() && !first->Delivered);
        QCOMPARE(rows(w->lstEmailStatus).count("Connected"), 1);
        QVERIFY(rows(w->lstEmailStatus).filter("Error").isEmpty());

        const std::shared_ptr<clsSMTP> test = modProgramSpecific::myEmail;
        QVERIFY(test != first && test->myListbox == w->lstEmailStatus);
        closeSetup();
        QTRY_VERIFY(silent.clientClosed);
        QVERIFY(!main->timSMTP->isActive());
        QVERIFY(test->HasFinished());
        QVERIFY(!test->Delivered);
        // Closing ends the window's client and drops its connection and timer, but leaves the
        // global pointing at it.
        QCOMPARE(modProgramSpecific::myEmail, test);
        // Ticks and socket events after the close find no window to write to.
        QTest::qWait(1200);
        QCOMPARE(main->TCPSocket1->state(), QAbstractSocket::UnconnectedState);
    }

    // An automatic e-mail running while the window is used is neither cut off by
    // a Test nor by closing the window.
    void aSendInProgressIsLeftToFinish()
    {
        AiosmtpdServer server;
        QVERIFY2(server.error.isEmpty(), qPrintable(server.error));
        frmMain* main = openMainWindow();
        frmEmailSetup* w = openSetup();
        type(w->txtServer, "127.0.0.1");
        type(w->txtPort, QString::number(server.port()));
        type(w->txtEmailFrom, kFrom);
        type(w->txtEmailTo, kTo);

        // What the automatic e-mail sends with: stored settings.
        savePrefsData("EMServer", "127.0.0.1");
        savePrefsData("EMPort", QString::number(server.port()));
        savePrefsData("EMEmailFrom", kFrom);
        savePrefsData("EMEmailTo", kTo);
        // Starts the main window's automatic send and returns the client it made.
        auto automatic = [main] {
            main->sendEmail();
            return modProgramSpecific::myEmail;
        };

        // The Test is pressed while this send is under way, and the automatic send still delivers.
        auto first = automatic();
        QTest::mouseClick(w->cmdTest, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(rows(w->lstEmailStatus).contains("Message sent"), 20000);
        QVERIFY(first->HasFinished() && first->Delivered);
        QCOMPARE(rows(w->lstEmailStatus).first(), QStringLiteral("Connected"));

        auto second = automatic();
        closeSetup();
        QTRY_VERIFY_WITH_TIMEOUT(second->HasFinished(), 20000);
        QVERIFY2(second->Delivered, qPrintable(second->FailReason));
        // Three mails reach the server: the first automatic one, the test, and the second
        // automatic one, which goes on after the window closed. The main window's status reports
        // its delivery.
        QCOMPARE(server.messages().size(), 3);
        QVERIFY2(main->txtStatus->text().startsWith("Message sent"), qPrintable(main->txtStatus->text()));
    }
};

// Builds the application object the widgets need and runs every private slot of the class. The moc
// include supplies the Q_OBJECT code of a class declared in this file.
QTEST_MAIN(tst_frmemailsetup)
#include "tst_frmemailsetup.moc"
