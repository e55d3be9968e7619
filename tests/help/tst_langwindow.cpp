// The language window, opened from another window as the main window's Languages
// menu opens it: trying and confirming a language, the translation-source line, the update check
// against a scripted translation service on loopback and the add-translation page.
#include "LanguageText.h"
#include "MainWindowFixture.h"
#include "ScriptedHttpServer.h"
#include "TestEnv.h"
#include "WindowsOfKind.h"

#include "core/modPalisade.h"
#include "help/frmAbout.h"
#include "help/frmHelp.h"
#include "help/frmLangs.h"
#include "localization/modLanguages.h"
#include "monitor/frmMain.h"
#include "platform/HtmlView.h"
#include "platform/ListBox.h"
#include "platform/Controls.h"
#include "platform/Window.h"
#include "settings_windows/frmProxy.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QRegularExpression>
#include <QtTest>

using namespace modLanguages;

namespace {

// Default for getPrefsData. A result equal to it means nothing is stored under the key.
const QString kUnset = QStringLiteral("<unset>");

// Language windows currently shown. Empty after OK means the window closed itself.
QList<frmLangs*> languageWindows()
{
    return shownWindows<frmLangs>();
}

// As the main window's "Change Language" item opens the window, here from the
// connection settings window, whose title the shipped languages translate.
frmLangs* openLanguages()
{
    // The caller is set before the window is built. Choosing a language retranslates it, which
    // callerTitle shows.
    frmCalling = frmProxy::get();
    frmCallingName = "FRMPROXY";
    frmLangs* w = frmLangs::get();
    platform::showWindow(w);
    return w;
}

enum class Pick { Mouse, Keyboard };

// Picks a row of the language list as a user does: opens the list with a click on
// its arrow and clicks the row, or opens it with Alt+Down, walks to the row with
// the arrow keys and presses Return.
void choose(frmLangs* w, const QString& name, Pick how = Pick::Mouse)
{
    // The box is editable (it has a line edit), so the style option below is marked editable to
    // get the arrow where the box draws it.
    QComboBox* box = w->cmbLang;
    const int row = box->findText(name);
    // Fails with the missing name when the list has no such row.
    QVERIFY2(row >= 0, qPrintable(name));
    QAbstractItemView* list = box->view();
    if (how == Pick::Mouse) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = true;
        const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
        // The pointer goes to the arrow, clicks, travels to the row and clicks it.
        QTest::mouseMove(box, arrow.center());
        QTest::mouseClick(box, Qt::LeftButton, {}, arrow.center());
        // The popup opens asynchronously, so the test waits until it is visible before reading its
        // row geometry.
        QTRY_VERIFY(list->isVisible());
        const QRect cell = list->visualRect(box->model()->index(row, 0));
        QTest::mouseMove(list->viewport(), cell.center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    } else {
        box->lineEdit()->setFocus();
        QTest::keyClick(box->lineEdit(), Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(list->isVisible());
        // Starts from the popup's current row. At most one of the two loops runs, stepping down or
        // up to the wanted row.
        const int from = list->currentIndex().row();
        for (int i = from; i < row; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        for (int i = from; i > row; --i)
            QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
    }
    // Waits for the popup to close so that the choice has been handled before the caller checks
    // its effects.
    QTRY_VERIFY(!list->isVisible());
}

// Ctrl+A selects the whole field, so the typed keys replace the shown name instead of adding to
// it.
void typeName(frmLangs* w, const QString& name)
{
    QLineEdit* field = w->cmbLang->lineEdit();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, name);
}

// Title of the calling connection settings window. It changes only when the language window
// retranslates its caller.
QString callerTitle()
{
    return frmProxy::get()->windowTitle();
}

} // namespace

// Each test starts from fresh language files with English loaded and confirmed, translation source
// "Human", no help loaded and the scripted service as translationService.
class tst_langwindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<ScriptedHttpServer> service;

    QString file(const QString& name) const { return env->programFolder() + "/" + name; }

private slots:
    // The listed languages come from the files created just before, so the combo box rows depend
    // on this order.
    void init()
    {
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
        service = std::make_unique<ScriptedHttpServer>();
        translationService = service->url(QString());
        aLangData.clear();
        langTransSource = "Human";
        bNoTrans = false;
        createLanguageFiles();
        aLangList = ListLangs();
        strLang = "English - English";
        LoadLang(strLang);
        strHelpFile.clear();
    }
    void cleanup()
    {
        // All four kinds of window a test may open are discarded before the service and env are
        // released.
        discardWindows<frmLangs, frmProxy, frmHelp, frmAbout>();
        service.reset();
        env.reset();
    }

    void opensWithTheConfirmedLanguage()
    {
        // Snapshot of the loaded captions, compared after opening to show that opening loads
        // nothing.
        const QList<QString> loaded = aLangData;
        frmLangs* w = openLanguages();
        QStringList rows;
        for (int i = 0; i < w->cmbLang->count(); ++i)
            rows << w->cmbLang->itemText(i);
        QCOMPARE(rows, QStringList({"English - English", "German - Deutsch"}));
        QCOMPARE(w->cmbLang->currentText(), QStringLiteral("English - English"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Languages"));
        QCOMPARE(w->txtProgramName->text(), QStringLiteral("Korvane"));
        QCOMPARE(w->lblSource->text(), QStringLiteral("Translation Source: Human"));
        // Opening shows the loaded language; it loads nothing.
        QCOMPARE(aLangData, loaded);

        // Only the banner, the label, the combo box and OK show, whatever the size.
        for (int round = 0; round < 2; ++round) {
            for (QWidget* shown : {static_cast<QWidget*>(w->imgBanner), static_cast<QWidget*>(w->lblLanguage),
                                   static_cast<QWidget*>(w->cmbLang), static_cast<QWidget*>(w->cmdOK)})
                QVERIFY2(shown->isVisible(), qPrintable(shown->objectName()));
            for (QWidget* hidden : {static_cast<QWidget*>(w->cmdUpdates), static_cast<QWidget*>(w->cmdTrans),
                                    static_cast<QWidget*>(w->PushButton1), static_cast<QWidget*>(w->PushButton2),
                                    static_cast<QWidget*>(w->lblSource)})
                QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
            w->resize(900, 600);
        }
    }

    void tryingThenConfirmingALanguage()
    {
        // Help for both languages, so trying German reloads the help page in German.
        QVERIFY(writeTextFile(file("Help.xml"),
                              languageFileHead() + languageGroup("en", "English - English", {"<h1>Help</h1>"})
                                  + languageGroup("de", "German - Deutsch", {"<h1>Hilfe</h1>"})));
        frmLangs* w = openLanguages();
        QCOMPARE(callerTitle(), QStringLiteral("Connection Settings"));

        choose(w, "German - Deutsch");
        QCOMPARE(w->windowTitle(), QStringLiteral("Sprachen"));
        QCOMPARE(w->lblLanguage->text(), QStringLiteral("Sprache:"));
        QCOMPARE(w->lblSource->text(), QStringLiteral("Herkunft der Übersetzung: Von Hand"));
        QCOMPARE(callerTitle(), QStringLiteral("Verbindungseinstellungen"));
        // Trying a language already rebuilds the help page in it.
        QVERIFY(strHelpFile.contains("<a name='Hilfe'>"));
        // Tried, not yet confirmed.
        QCOMPARE(modPalisade::getPrefsData("Language", kUnset), kUnset);
        QCOMPARE(strLang, QStringLiteral("English - English"));

        // OK stores the language in the preferences, makes it strLang, clears the caller name and
        // closes the window.
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        QCOMPARE(modPalisade::getPrefsData("Language", kUnset), QStringLiteral("German - Deutsch"));
        QCOMPARE(strLang, QStringLiteral("German - Deutsch"));
        QCOMPARE(frmCallingName, QString());
        QVERIFY(languageWindows().isEmpty());
    }

    void closingWithoutOkKeepsTheConfirmedLanguage()
    {
        frmLangs* w = openLanguages();
        choose(w, "German - Deutsch");
        w->close();
        // Runs the window's deferred deletion so the next opening builds a new window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frmCallingName, QString());
        // The tried German captions stay loaded after closing without OK, though nothing was
        // stored.
        QCOMPARE(getCaption("MSG_INIT01"), QStringLiteral("IP-Adresse"));
        QCOMPARE(modPalisade::getPrefsData("Language", kUnset), kUnset);
        // Closing still stores the window's width.
        QVERIFY(!modPalisade::getPrefsData("KorvaneFRMLANGSwidth", kUnset).isEmpty());

        w = openLanguages();
        QCOMPARE(w->cmbLang->currentText(), QStringLiteral("English - English"));
        // OK without a change stores the shown language.
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        QCOMPARE(modPalisade::getPrefsData("Language", kUnset), QStringLiteral("English - English"));
    }

    // After a language was tried and the window closed without OK, the window
    // opens on the confirmed language while the tried one is still loaded: picking
    // the row it shows, or typing its name, loads that language again.
    void pickingTheShownLanguageLoadsIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("mouse") << "mouse";
        QTest::newRow("keyboard") << "keyboard";
        QTest::newRow("typed") << "typed";
    }
    // One pick routine per data row: typing the name, or choosing the row by mouse or keyboard.
    void pickingTheShownLanguageLoadsIt()
    {
        QFETCH(QString, how);
        const auto pick = [&how](frmLangs* w, const QString& name) {
            if (how == "typed")
                typeName(w, name);
            else
                choose(w, name, how == "mouse" ? Pick::Mouse : Pick::Keyboard);
        };
        frmLangs* w = openLanguages();
        pick(w, "German - Deutsch");
        QCOMPARE(callerTitle(), QStringLiteral("Verbindungseinstellungen"));
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The reopened window shows the confirmed English row, but its title is German because
        // German is still loaded.
        w = openLanguages();
        QCOMPARE(w->cmbLang->currentText(), QStringLiteral("English - English"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Sprachen"));
        // Picking the row already shown, or typing its name, still reloads English and
        // retranslates the window and its caller.
        pick(w, "English - English");
        QCOMPARE(getCaption("MSG_INIT01"), QStringLiteral("IP Address"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Languages"));
        QCOMPARE(w->lblLanguage->text(), QStringLiteral("Language:"));
        QCOMPARE(callerTitle(), QStringLiteral("Connection Settings"));
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        QCOMPARE(modPalisade::getPrefsData("Language", kUnset), QStringLiteral("English - English"));
        QCOMPARE(getCaption("MSG_INIT01"), QStringLiteral("IP Address"));
    }

    // Another language than English puts missing language files back first.
    void languageFilesInstalledBeforeOtherLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("installed");
        QTest::newRow("English") << "English - English" << false;
        QTest::newRow("German") << "German - Deutsch" << true;
    }
    void languageFilesInstalledBeforeOtherLanguages()
    {
        QFETCH(QString, language);
        QFETCH(bool, installed);
        frmLangs* w = openLanguages();
        // Choosing a language twice runs every step again: start from the other one.
        choose(w, language == "German - Deutsch" ? "English - English" : "German - Deutsch");
        QFile::remove(file("LocalizationGlobal.xml"));
        choose(w, language);
        QCOMPARE(QFileInfo::exists(file("LocalizationGlobal.xml")), installed);
    }

    // A typed name matching no language loads nothing and leaves English captions, yet OK stores
    // it as the confirmed language.
    void typedNameOfNoLanguage()
    {
        frmLangs* w = openLanguages();
        typeName(w, "Nowhere");
        QCOMPARE(w->cmbLang->currentText(), QStringLiteral("Nowhere"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Languages"));
        QCOMPARE(getCaption("MSG_INIT01"), QStringLiteral("IP Address"));
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        QCOMPARE(modPalisade::getPrefsData("Language", kUnset), QStringLiteral("Nowhere"));
        QCOMPARE(strLang, QStringLiteral("Nowhere"));
    }

    // Computer and Human are shown as they are. Any other value, empty included, shows as Unknown.
    void translationSourceLine_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("line");
        QTest::newRow("computer") << "Computer" << "Translation Source: Computer";
        QTest::newRow("human") << "Human" << "Translation Source: Human";
        QTest::newRow("anything else") << "Robot" << "Translation Source: Unknown";
        QTest::newRow("empty") << "" << "Translation Source: Unknown";
    }
    void translationSourceLine()
    {
        QFETCH(QString, source);
        QFETCH(QString, line);
        // A language "Test" whose group carries a TRANSLATION_SOURCE element placed before its
        // items.
        QString group = languageGroup("xx", "Test", {});
        group.replace("<TRANSLATION_ITEMS>", "<TRANSLATION_SOURCE>" + source + "</TRANSLATION_SOURCE>\n<TRANSLATION_ITEMS>");
        QVERIFY(writeTextFile(file("Localization.xml"), languageFileHead() + group));
        // With every language file there, choosing a language installs none anew.
        QVERIFY(writeTextFile(file("Help.xml"), " "));
        frmLangs* w = openLanguages();
        // Typing the whole name loads "Test", whose source decides the line.
        typeName(w, "Test");
        QCOMPARE(w->lblSource->text(), line);
    }

    // Reply of the version check, whether the file download arrives whole, the expected boxes, and
    // whether Localization.xml is replaced.
    void updateCheck_data()
    {
        QTest::addColumn<QByteArray>("check");
        QTest::addColumn<bool>("downloadWhole");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("newer, downloaded") << QByteArray("1.1|") << true
                                           << QStringList{"The language file has been updated with version 1.1."} << true;
        QTest::newRow("same") << QByteArray("1.0|") << true << QStringList{"No updates available."} << false;
        QTest::newRow("garbage") << QByteArray("<html>oops</html>") << true << QStringList{"No updates available."}
                                 << false;
        QTest::newRow("newer, download cut short") << QByteArray("1.1|") << false << QStringList{} << false;
    }
    void updateCheck()
    {
        QFETCH(QByteArray, check);
        QFETCH(bool, downloadWhole);
        QFETCH(QStringList, boxes);
        QFETCH(bool, replaced);
        // Version 1.1 language text with new captions for both languages. When the update is
        // applied, getCaption returns "Address".
        const QString newer = languageFileHead("1.1")
                            + languageGroup("en", "English - English", {"<MSG_INIT01>Address</MSG_INIT01>"})
                            + languageGroup("de", "German - Deutsch", {"<MSG_INIT01>Adresse</MSG_INIT01>"});
        HttpReply download = HttpReply::ok(newer.toUtf8(), "text/xml");
        if (!downloadWhole)
            download.mode = HttpReply::Mode::CutShort;
        // The check route answers only a query carrying version 1.0.
        service->route("/checkvers.asp?doc_id=96&vers=1.0", HttpReply::ok(check, "text/plain"));
        // Every other request, the download among them, gets the language text, whole or cut
        // short.
        service->setFallback([download](const HttpRequest&) { return download; });
        // Contents before the check, expected back unchanged whenever no update is applied.
        const QString before = readTextFile(file("Localization.xml"));

        frmLangs* w = openLanguages();
        w->cmdUpdates->click();
        QCOMPARE(env->boxes, boxes);
        // A replaced file holds the downloaded text trimmed.
        QCOMPARE(readTextFile(file("Localization.xml")), replaced ? newer.trimmed() : before);
        // Help.xml exists afterwards only when the language file was replaced.
        QCOMPARE(QFileInfo::exists(file("Help.xml")), replaced);
        // The replaced file is loaded at once, changing the caption to "Address".
        QCOMPARE(getCaption("MSG_INIT01"), replaced ? QStringLiteral("Address") : QStringLiteral("IP Address"));
        // Open windows keep their texts until they are translated again.
        QCOMPARE(callerTitle(), QStringLiteral("Connection Settings"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Languages"));
    }

    // The add-translation button hands the service's addtrans page to the browser.
    void addTranslationOpensTheServicePage()
    {
        frmLangs* w = openLanguages();
        w->cmdTrans->click();
        QCOMPARE(env->browsed, QStringList{service->url("/addtrans.asp?doc_id=96")});
    }

    // Each key the shipped languages hold for the help, language and about windows
    // names the window's title or one of its controls, and both languages hold the
    // same keys.
    void shippedLanguagesNameOnlyControlsOfTheWindows()
    {
        // One instance of each window supplies its controls for the key check.
        const QList<QPair<QString, QWidget*>> windows = {
            {"FRMHELP", frmHelp::get()}, {"FRMLANGS", frmLangs::get()}, {"FRMABOUT", frmAbout::get()}};
        for (const QString& shipped : {QStringLiteral("Localization.txt"), QStringLiteral("LocalizationGlobal.txt")}) {
            QMap<QString, QStringList> keysByLanguage;
            scanLanguageGroups(readTextFile(sourceResourcesFolder() + "/" + shipped), [&](const QString& group) {
                QString name;
                elementText(group, "<LANGUAGE_NAME>", "</LANGUAGE_NAME>", name);
                // An item key is an upper-case name at the start of a line. MultilineOption lets ^
                // match at every line of the group.
                static const QRegularExpression itemKey("^<([A-Z0-9_]+)>", QRegularExpression::MultilineOption);
                for (auto m = itemKey.globalMatch(group); m.hasNext();)
                    keysByLanguage[name] << m.next().captured(1);
                return true;
            });
            // QMap keys come out sorted, so English is listed before German.
            QCOMPARE(keysByLanguage.keys(), QStringList({"English - English", "German - Deutsch"}));
            for (const auto& [windowKey, window] : windows) {
                // The keys a window may use: its caption key and, for each of its controls, the
                // window key joined to the control name in upper case.
                QStringList known = {windowKey + "_CAPTION"};
                for (QObject* control : platform::windowControls(window))
                    known << (windowKey + "_" + platform::controlName(control)).toUpper();
                // QMap iteration follows the key order, so index 0 holds English keys and index 1
                // German keys.
                QStringList perLanguage[2];
                int i = 0;
                for (const QStringList& keys : keysByLanguage) {
                    for (const QString& key : keys)
                        if (key.startsWith(windowKey + "_")) {
                            QVERIFY2(known.contains(key), qPrintable(shipped + ": " + key));
                            perLanguage[i] << key;
                        }
                    ++i;
                }
                // Both languages must hold the same keys for the window, in the same order.
                QCOMPARE(perLanguage[1], perLanguage[0]);
            }
        }
    }

    // The main window's menus open the three windows; a language chosen in the
    // language window translates the main window (its log headings too), and the
    // help window opened afterwards shows the confirmed language.
    void mainWindowMenusOpenTheWindows()
    {
        // The main window's first log heading starts in English.
        frmMain* main = openMainWindow();
        QCOMPARE(main->lstIPs->heading(0), QStringLiteral("IP Address"));

        // The Languages menu opens one language window with the main window as caller.
        main->mnuChangeLanguages()->trigger();
        QCOMPARE(languageWindows().size(), 1);
        QCOMPARE(frmCallingName, QStringLiteral("FRMMAIN"));
        choose(languageWindows()[0], "German - Deutsch");
        // Trying German already translates the main window's log heading.
        QCOMPARE(main->lstIPs->heading(0), QStringLiteral("IP-Adresse"));
        QTest::mouseClick(languageWindows()[0]->cmdOK, Qt::LeftButton);
        QVERIFY(languageWindows().isEmpty());

        // Help and About open after German was confirmed, so both show German texts.
        main->mnuViewHelp()->trigger();
        main->mnuAboutThis()->trigger();
        QCOMPARE(shownWindows<frmHelp>().size(), 1);
        QCOMPARE(shownWindows<frmAbout>().size(), 1);
        frmHelp* help = shownWindows<frmHelp>()[0];
        QCOMPARE(help->windowTitle(), QStringLiteral("Hilfe"));
        QVERIFY(help->HTMLViewer1->toPlainText().contains("Erste Schritte"));
        QCOMPARE(shownWindows<frmAbout>()[0]->lblOwner->text(), QStringLiteral("Inhaber:"));
        discardMainWindow();
    }

    // bMin and bMax follow the window state. Closing stores the last state, so minimised is saved
    // as "False" after the state was reset.
    void stateFlagsFollowTheWindow()
    {
        frmLangs* w = openLanguages();
        w->setWindowState(Qt::WindowMinimized);
        QVERIFY(w->bMin);
        w->setWindowState(Qt::WindowNoState);
        QVERIFY(!w->bMin && !w->bMax);
        w->close();
        QCOMPARE(modPalisade::getPrefsData("KorvaneFRMLANGSmin", kUnset), QStringLiteral("False"));
    }
};

QTEST_MAIN(tst_langwindow)
#include "tst_langwindow.moc"
