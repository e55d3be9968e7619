// The developer's translation tools behind the language window's hidden buttons,
// run in a temporary working folder: the program's English language file, the
// translation template, the machine-translation page and the list of languages.
#include "LanguageText.h"
#include "TestEnv.h"
#include "WindowsOfKind.h"

#include "core/modProgramSpecific.h"
#include "help/frmLangs.h"
#include "localization/modLanguages.h"
#include "monitor/frmMain.h"
#include "notify/frmEmailSetup.h"
#include "settings_windows/frmProgramSetup.h"
#include "settings_windows/frmProxy.h"
#include "settings_windows/frmWebsiteSetup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace modLanguages;

namespace {

// The twelve language names in the order the template writes its groups, English first.
const QStringList kTemplateLanguages = {
    "English - English",  "Chinese (Simplified) - 中文（简体）", "Dutch - Nederlands", "French - Français",
    "German - Deutsch",   "Italian - Italiano",                "Japanese - 日本",     "Korean - 한국의",
    "Portuguese - Português", "Russian - Русский",             "Spanish - Español",   "Swedish - Svenska",
};

// Builds one expected template group with its xml:lang code, name, translation source and an empty
// items block holding a blank line; templateGroup("de", "German - Deutsch", "Computer") gives the
// German group.
QString templateGroup(const QString& code, const QString& name, const QString& source)
{
    return "<LANGUAGE_GROUP xml:lang=\"" + code + "\">\n<LANGUAGE_NAME>" + name + "</LANGUAGE_NAME>\n<TRANSLATION_SOURCE>"
         + source + "</TRANSLATION_SOURCE>\n<TRANSLATION_ITEMS>\n\n</TRANSLATION_ITEMS>\n</LANGUAGE_GROUP>\n";
}

} // namespace

class tst_devtools : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<QTemporaryDir> top;
    // Saved once before any test and restored in each cleanup, so the temporary folder is never
    // the current folder when it is deleted and every test starts from the same place.
    QString startFolder;

    // The working folder lies two levels below the temporary top, where "Files" goes.
    QString working() const { return top->path() + "/work/here"; }
    // Joins a name into the Files folder beside the working folder's parent chain, where the
    // make-file tool writes both of its outputs.
    QString files(const QString& name) const { return top->path() + "/Files/" + name; }

private slots:
    void initTestCase() { startFolder = QDir::currentPath(); }

    void init()
    {
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
        aLangData.clear();
        // Reset so that the make-file tool setting it is visible to the tests.
        bNoTrans = false;
        createLanguageFiles();
        aLangList = ListLangs();
        strLang = "English - English";
        LoadLang(strLang);
        top = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(working()));
        // The tools write relative to the current folder, so it is switched only after the
        // language files are made and English is loaded.
        QDir::setCurrent(working());
    }
    void cleanup()
    {
        // Done before the temporary folder is removed, so its deletion is not blocked by being the
        // current folder.
        QDir::setCurrent(startFolder);
        // The windows the tools opened go without their close events (closing the
        // main window would end the program).
        discardWindows<frmLangs, frmMain, frmEmailSetup, frmWebsiteSetup, frmProgramSetup, frmProxy>();
        top.reset();
        env.reset();
    }

    void makeFileWritesTheLanguageFileAndTheTemplate()
    {
        // PushButton1 runs the make-file tool, which also sets bNoTrans.
        frmLangs::get()->PushButton1->click();
        QVERIFY(bNoTrans);

        // The English file: its head, the five windows' lines one after another,
        // the messages, and the group's end; no source line and no closing root.
        const QString expected =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO>\n<LOCALIZATION_FILE_INFO>\n"
            "<LOCALIZATION_FILE_VERSION>1.0</LOCALIZATION_FILE_VERSION>\n</LOCALIZATION_FILE_INFO>\n"
            "<DESCRIPTION>This files containts translations for program components that are shared by all of our "
            "programs.</DESCRIPTION>\n"
            "<VARIABLES>Items in brackets like [ProgramName] are variable and should not be translated</VARIABLES>\n"
            "<VERSION_NOTES>1.0 Added English</VERSION_NOTES>\n<LANGUAGE_GROUP xml:lang=\"en\">\n"
            "<LANGUAGE_NAME>English</LANGUAGE_NAME>\n<TRANSLATION_ITEMS>\n"
            + getLangXML(frmMain::get(), "FRMMAIN") + getLangXML(frmEmailSetup::get(), "FRMEMAILSETUP")
            + getLangXML(frmWebsiteSetup::get(), "FRMWEBSITESETUP")
            + getLangXML(frmProgramSetup::get(), "FRMPROGRAMSETUP") + getLangXML(frmProxy::get(), "FRMPROXY")
            + modProgramSpecific::getMessages() + "</TRANSLATION_ITEMS>\n</LANGUAGE_GROUP>\n";
        // getLangXML is called here on the same windows the tool opened, so the expected lines
        // match what those windows hold after the run.
        const QString english = readTextFile(files("Translation9.txt"));
        QCOMPARE(english, expected);
        QVERIFY(english.contains("<FRMPROXY_RBPROXY1>Auto-detect settings for this network</FRMPROXY_RBPROXY1>\n"));
        QVERIFY(english.contains("<MSG_CONNECTED>Connected</MSG_CONNECTED>\n"));
        // The last message line must sit directly before the items' end tag.
        QVERIFY(english.contains("<MSG_CONNECTED>Connected</MSG_CONNECTED>\n</TRANSLATION_ITEMS>"));

        // The template: its head, then the twelve languages in order, codes from the
        // shared language file (which has English and German only).
        QString templ = readTextFile(files("Localization.txt"));
        const QString head =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO>\n<LOCALIZATION_FILE_INFO>\n"
            "<LOCALIZATION_FILE_VERSION>1.00</LOCALIZATION_FILE_VERSION>\n</LOCALIZATION_FILE_INFO>\n"
            "<DESCRIPTION>This file contains translations for Korvane software</DESCRIPTION>\n"
            "<VARIABLES>Items in brackets like [ProgramName] are variable and should not be translated</VARIABLES>\n"
            "</XML_DIZ_INFO>\n<VERSION_NOTES>1.0 Added English</VERSION_NOTES>\n";
        // The head closes XML_DIZ_INFO before VERSION_NOTES, and the groups follow after that.
        QVERIFY(templ.startsWith(head));
        QString groups;
        for (const QString& name : kTemplateLanguages) {
            // Only English and German have groups in the shared file, so every other language gets
            // an empty code; "French - Français", for example, becomes templateGroup("", "French -
            // Français", "Computer").
            const QString code = name == "English - English" ? "en" : name == "German - Deutsch" ? "de" : "";
            groups += templateGroup(code, name, name == "English - English" ? "Human" : "Computer");
        }
        // After the head the file is exactly the twelve groups, with nothing after the last one.
        QCOMPARE(templ.mid(head.size()), groups);

        // Both opened, then the machine-translation page; nothing in the source tree.
        QCOMPARE(env->launched, QStringList({files("Translation9.txt"), files("Localization.txt")}));
        QCOMPARE(env->browsed.size(), 1);
        QVERIFY(env->browsed[0].startsWith("http://"));
        // One page is browsed, an http address with an empty path.
        QCOMPARE(QUrl(env->browsed[0]).path(), QString());
        // Nothing may be created beside the source resources folder.
        QVERIFY(!QFileInfo::exists(sourceResourcesFolder() + "/../Files"));
    }

    // With another language loaded, the windows that the tool opens keep the texts
    // of their design; only what a window sets from captions as it opens (the
    // connection status line) is in the loaded language.
    void makeFileInAnotherLanguageWritesTheDesignTexts()
    {
        LoadLang("German - Deutsch");
        // Confirms German is really loaded before the tool runs, so the English lines below come
        // from the windows' design and not from a missing load.
        QCOMPARE(getCaption("MSG_PROXY04"), QStringLiteral("Manuell"));
        frmLangs::get()->PushButton1->click();
        const QString written = readTextFile(files("Translation9.txt"));
        const QString expected = QStringLiteral(
            "<FRMWEBSITESETUP_CAPTION>Website Notification Setup</FRMWEBSITESETUP_CAPTION>\n"
            "<FRMWEBSITESETUP_GRPWEB>Website Notification</FRMWEBSITESETUP_GRPWEB>\n"
            "<FRMWEBSITESETUP_LBLURL>URL:</FRMWEBSITESETUP_LBLURL>\n"
            "<FRMWEBSITESETUP_LBLINSERT>Insert:</FRMWEBSITESETUP_LBLINSERT>\n"
            "<FRMWEBSITESETUP_CMDOK>OK</FRMWEBSITESETUP_CMDOK>\n"
            "<FRMWEBSITESETUP_CMDCANCEL>Cancel</FRMWEBSITESETUP_CMDCANCEL>\n"
            "<FRMWEBSITESETUP_GRPTEST>Test URL</FRMWEBSITESETUP_GRPTEST>\n"
            "<FRMWEBSITESETUP_CMDTEST>Test</FRMWEBSITESETUP_CMDTEST>\n"
            "<FRMPROGRAMSETUP_CAPTION>Program Notification Setup</FRMPROGRAMSETUP_CAPTION>\n"
            "<FRMPROGRAMSETUP_GRPPROG>Program Notification</FRMPROGRAMSETUP_GRPPROG>\n"
            "<FRMPROGRAMSETUP_LBLPATH>Path:</FRMPROGRAMSETUP_LBLPATH>\n"
            "<FRMPROGRAMSETUP_CMDBROWSE>Browse</FRMPROGRAMSETUP_CMDBROWSE>\n"
            "<FRMPROGRAMSETUP_LBLINSERT>Insert:</FRMPROGRAMSETUP_LBLINSERT>\n"
            "<FRMPROGRAMSETUP_LBLARGS>Arguments:</FRMPROGRAMSETUP_LBLARGS>\n"
            "<FRMPROGRAMSETUP_GRPTEST>Test Program</FRMPROGRAMSETUP_GRPTEST>\n"
            "<FRMPROGRAMSETUP_CMDTEST>Test</FRMPROGRAMSETUP_CMDTEST>\n"
            "<FRMPROGRAMSETUP_CMDOK>OK</FRMPROGRAMSETUP_CMDOK>\n"
            "<FRMPROGRAMSETUP_CMDCANCEL>Cancel</FRMPROGRAMSETUP_CMDCANCEL>\n"
            "<FRMPROXY_CAPTION>Connection Settings</FRMPROXY_CAPTION>\n"
            "<FRMPROXY_GRPPROXY>Proxy Configuration</FRMPROXY_GRPPROXY>\n"
            "<FRMPROXY_RBPROXY>No proxy</FRMPROXY_RBPROXY>\n"
            "<FRMPROXY_RBPROXY1>Auto-detect settings for this network</FRMPROXY_RBPROXY1>\n"
            "<FRMPROXY_RBPROXY3>Manual configuration:</FRMPROXY_RBPROXY3>\n"
            "<FRMPROXY_LBLPASSWORD>Password:</FRMPROXY_LBLPASSWORD>\n"
            "<FRMPROXY_LBLUSERNAME>Username:</FRMPROXY_LBLUSERNAME>\n"
            "<FRMPROXY_LBLPORT>Port:</FRMPROXY_LBLPORT>\n"
            "<FRMPROXY_LBLPROXY>HTTP Proxy:</FRMPROXY_LBLPROXY>\n"
            "<FRMPROXY_CHKAUTH>Use authentication</FRMPROXY_CHKAUTH>\n"
            "<FRMPROXY_TXTSTATUS>Automatisch erkennen: Proxy ausgeschaltet</FRMPROXY_TXTSTATUS>\n"
            "<FRMPROXY_GRPTEST>Connection Test</FRMPROXY_GRPTEST>\n"
            "<FRMPROXY_CMDGO>Go</FRMPROXY_CMDGO>\n"
            "<FRMPROXY_LBLURL>URL:</FRMPROXY_LBLURL>\n");
        // The three windows' lines come together, right before the messages.
        const qsizetype at = written.indexOf("<FRMWEBSITESETUP_CAPTION>");
        // Greater than zero, not just found, since the file's head always comes before these
        // lines.
        QVERIFY(at > 0);
        QCOMPARE(written.mid(at, expected.size()), expected);
        // The first message key follows the proxy lines directly, with nothing in between.
        QVERIFY(written.mid(at + expected.size()).startsWith("<MSG_PALISADE04>"));
    }

    // The windows the tool reads are opened as any opener opens them, so none is
    // left hidden for a later opener to bring up; a main window kept in the
    // status bar stays there.
    void makeFileOpensTheWindowsItReads_data()
    {
        QTest::addColumn<bool>("mainInStatusBar");
        QTest::newRow("nothing open") << false;
        QTest::newRow("main window in the status bar") << true;
    }
    void makeFileOpensTheWindowsItReads()
    {
        QFETCH(bool, mainInStatusBar);
        // In this row the main window must already be hidden before the tool runs.
        if (mainInStatusBar)
            QVERIFY(!frmMain::get()->isVisible());
        frmLangs::get()->PushButton1->click();
        // Each setup window the tool reads is shown exactly once.
        QCOMPARE(shownWindows<frmEmailSetup>().size(), 1);
        QCOMPARE(shownWindows<frmWebsiteSetup>().size(), 1);
        QCOMPARE(shownWindows<frmProgramSetup>().size(), 1);
        QCOMPARE(shownWindows<frmProxy>().size(), 1);
        // With nothing open the tool brings the main window up; when it was kept in the status bar
        // it stays hidden.
        QCOMPARE(frmMain::get()->isVisible(), !mainInStatusBar);
    }

    void makeFileAgainReplacesBoth()
    {
        // Older files are put in place first so the run must replace them.
        QVERIFY(QDir().mkpath(top->path() + "/Files"));
        QVERIFY(writeTextFile(files("Translation9.txt"), "old english file"));
        QVERIFY(writeTextFile(files("Localization.txt"), "old template"));
        frmLangs* w = frmLangs::get();
        w->PushButton1->click();
        const QString english = readTextFile(files("Translation9.txt"));
        const QString templ = readTextFile(files("Localization.txt"));
        QVERIFY(english.startsWith("<?xml"));
        QVERIFY(templ.startsWith("<?xml"));

        w->PushButton1->click();
        // The second run writes the same contents again, so the output does not depend on files
        // left from before.
        QCOMPARE(readTextFile(files("Translation9.txt")), english);
        QCOMPARE(readTextFile(files("Localization.txt")), templ);
        // Each run opens two files and browses one page, so two runs give four and two.
        QCOMPARE(env->launched.size(), 4);
        QCOMPARE(env->browsed.size(), 2);
        QVERIFY(bNoTrans);
    }

    void openWindowsGiveTheTextsTheyShow()
    {
        LoadLang("German - Deutsch");
        // The proxy window is opened in German before the tool runs, and its German title must be
        // what the tool writes.
        frmProxy* proxy = frmProxy::get();
        QCOMPARE(proxy->windowTitle(), QStringLiteral("Verbindungseinstellungen"));
        frmLangs::get()->PushButton1->click();
        QVERIFY(readTextFile(files("Translation9.txt"))
                    .contains("<FRMPROXY_CAPTION>Verbindungseinstellungen</FRMPROXY_CAPTION>\n"));
    }

    void unwritableFilesFolderEndsMakeFile()
    {
        // A file where the folder should be: nothing is written, opened or browsed.
        QVERIFY(writeTextFile(top->path() + "/Files", "not a folder"));
        frmLangs::get()->PushButton1->click();
        // The blocking file keeps its text, and the tool opens and browses nothing.
        QCOMPARE(readTextFile(top->path() + "/Files"), QStringLiteral("not a folder"));
        QVERIFY(env->launched.isEmpty());
        QVERIFY(env->browsed.isEmpty());
    }

    void codeOfANamedGroup_data()
    {
        QTest::addColumn<QString>("shared");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        const QString head = languageFileHead();
        // Names match without regard to letter case.
        QTest::newRow("letter case of the name ignored")
            << head + languageGroup("de", "German - Deutsch", {}) << "GERMAN - deutsch" << "de";
        // Spacing must match exactly, so one extra space finds nothing.
        QTest::newRow("a space more is another name") << head + languageGroup("de", "German - Deutsch", {})
                                                      << "German -  Deutsch" << "";
        // When two groups share a name, the first one's code is returned.
        QTest::newRow("the first of two groups of a name")
            << head + languageGroup("d1", "German - Deutsch", {}) + languageGroup("d2", "German - Deutsch", {})
            << "German - Deutsch" << "d1";
        // The second group has no attribute, so the result is empty even though the group before
        // it has one; the code comes only from the named group's own start tag.
        QTest::newRow("the group's own attribute, not the one before")
            << head + languageGroup("aa", "First", {}) + "<LANGUAGE_GROUP>\n<LANGUAGE_NAME>Second</LANGUAGE_NAME>\n"
                   "</LANGUAGE_GROUP>\n"
            << "Second" << "";
        // A code without quotes is not read, giving an empty result.
        QTest::newRow("attribute without quotes") << head + "<LANGUAGE_GROUP xml:lang=fr>\n<LANGUAGE_NAME>French"
                                                            "</LANGUAGE_NAME>\n</LANGUAGE_GROUP>\n"
                                                  << "French" << "";
        // Even with no head and a file cut off partway through, the code is still read from the
        // group's start tag.
        QTest::newRow("group cut short") << "<LANGUAGE_GROUP xml:lang=\"fr\">\n<LANGUAGE_NAME>French</LANGUAGE_NAME>\n<TRANS"
                                         << "French" << "fr";
        QTest::newRow("no such group") << head + languageGroup("de", "German - Deutsch", {}) << "French" << "";
        QTest::newRow("no shared language file") << "<none>" << "German - Deutsch" << "";
    }
    void codeOfANamedGroup()
    {
        QFETCH(QString, shared);
        QFETCH(QString, name);
        QFETCH(QString, code);
        // The shared language file lives in the program folder, not in the working folder.
        const QString path = env->programFolder() + "/LocalizationGlobal.xml";
        if (shared == "<none>")
            QFile::remove(path);
        else
            QVERIFY(writeTextFile(path, shared));
        QCOMPARE(getLangShort(name), code);
    }

    void listLangsWritesTheNamesInTheWorkingFolder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("text");
        QTest::newRow("the shipped languages") << QStringList{"English - English", "German - Deutsch"}
                                               << "English - English\nGerman - Deutsch\n";
        QTest::newRow("no languages") << QStringList{} << "";
    }
    void listLangsWritesTheNamesInTheWorkingFolder()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, text);
        aLangList = names;
        // An older, longer file must be replaced completely, with no leftover tail beyond the new
        // text.
        QVERIFY(writeTextFile("langs.txt", "an older list that was longer"));
        // PushButton2 writes the list of languages as langs.txt in the current folder and then
        // opens that file.
        frmLangs::get()->PushButton2->click();
        const QString path = QDir(working()).filePath("langs.txt");
        QCOMPARE(readTextFile(path), text);
        // The file is opened by its full path inside the working folder.
        QCOMPARE(env->launched, QStringList{path});
    }
};

QTEST_MAIN(tst_devtools)
#include "tst_devtools.moc"
