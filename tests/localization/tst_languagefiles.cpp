// The language files on a temporary data folder: installing them from the Resources
// texts, the catalogue of language names and the loading of one language.
#include "LanguageText.h"
#include "TestEnv.h"

#include "BuildConfig.h"
#include "core/modPalisade.h"
#include "localization/modLanguages.h"
#include "platform/Resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace modLanguages;

namespace {

// A group holding only its name.
QString named(const QString& name)
{
    // Uses "xx" as the code and no items, since the catalogue tests look only at the name.
    return languageGroup(QStringLiteral("xx"), name, {});
}

// A failed write is reported with its path. QVERIFY2 returns only from this helper, so the calling
// test carries on.
void writeText(const QString& path, const QString& text)
{
    QVERIFY2(writeTextFile(path, text), qPrintable(path));
}

QString readText(const QString& path)
{
    return readTextFile(path);
}

QString shipped(const QString& name)
{
    // Reads from the source tree's Resources folder, not from a folder set by useResources.
    // Comparisons are therefore always against the texts as shipped.
    return readText(sourceResourcesFolder() + QLatin1Char('/') + name);
}

// The item lines of every group of a shipped text, by language name.
QMap<QString, QStringList> shippedItems(const QString& text)
{
    QMap<QString, QStringList> out;
    // Groups missing either the name or the items element are left out. Item text is split on
    // newlines with empty lines dropped, and QMap keeps the entries sorted by language name.
    scanLanguageGroups(text, [&](const QString& g) {
        QString name;
        QString items;
        if (elementText(g, "<LANGUAGE_NAME>", "</LANGUAGE_NAME>", name)
            && elementText(g, "<TRANSLATION_ITEMS>", "</TRANSLATION_ITEMS>", items))
            out.insert(name, items.split('\n', Qt::SkipEmptyParts));
        return true;
    });
    return out;
}

// Joins major and minor without a dot; for example, major 1 and minor 2 give "12". This is the
// form stored under LangVersion, so a dotted value such as "1.0" can never equal it.
const QString kVersion = QString::number(BuildConfig::versionMajor) + QString::number(BuildConfig::versionMinor);

} // namespace

class tst_languagefiles : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Held as a member so the folder lives until cleanup removes it.
    std::unique_ptr<QTemporaryDir> resources;

    QString userFile(const QString& name) const { return env->programFolder() + QLatin1Char('/') + name; }

    // Points the program at a Resources folder of the test's own, holding the given
    // texts (a null text: no such file).
    void useResources(const QString& local, const QString& global)
    {
        // Each call replaces the previous folder. A null text writes no file, while an empty text
        // writes an empty file; the "shared text empty" row relies on this difference.
        resources = std::make_unique<QTemporaryDir>();
        if (!local.isNull())
            writeText(resources->path() + "/Localization.txt", local);
        if (!global.isNull())
            writeText(resources->path() + "/LocalizationGlobal.txt", global);
        // From here on the program looks for its Resources texts in the temporary folder.
        platform::setResourcesFolder(resources->path());
    }

    void resetLanguageState()
    {
        aLangData.clear();
        // "0" is the version when no language file has been loaded. withoutProgramFileNothingLoads
        // checks that langVersionGlobal and strLangShort keep these values.
        langVersion = "0";
        langVersionGlobal = "0";
        langTransSource = "Human";
        strLangShort = "en";
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
        resetLanguageState();
    }
    void cleanup()
    {
        env.reset();
        resources.reset();
    }

    // ---- installing -------------------------------------------------------

    void installDecision_data()
    {
        QTest::addColumn<QString>("storedVersion");  // empty: never stored
        QTest::addColumn<QStringList>("present");    // user files there before the call
        QTest::addColumn<bool>("installs");
        QTest::addColumn<bool>("helpKept");
        const QStringList all = {"LocalizationGlobal.xml", "Localization.xml", "Help.xml"};
        // No stored version and no user files: both texts are installed, and there is no help file
        // to keep.
        QTest::newRow("first start") << QString() << QStringList() << true << false;
        QTest::newRow("same version, all present") << kVersion << all << false << true;
        // A missing help file alone is enough to trigger an install.
        QTest::newRow("same version, no help file") << kVersion << QStringList{"LocalizationGlobal.xml", "Localization.xml"}
                                                    << true << false;
        // An install caused by a missing file keeps Help.xml. A version change removes it, as the
        // next rows show.
        QTest::newRow("same version, shared file missing") << kVersion << QStringList{"Localization.xml", "Help.xml"}
                                                           << true << true;
        QTest::newRow("version change") << "9" << all << true << false;
        // "1.0" has a dot, which kVersion never has, so it always counts as a version change.
        QTest::newRow("dotted version never matches") << "1.0" << all << true << false;
    }
    void installDecision()
    {
        QFETCH(QString, storedVersion);
        QFETCH(QStringList, present);
        QFETCH(bool, installs);
        QFETCH(bool, helpKept);
        // An empty value leaves LangVersion unset, as on a first start.
        if (!storedVersion.isEmpty())
            modPalisade::savePrefsData("LangVersion", storedVersion);
        for (const QString& name : present)
            writeText(userFile(name), "earlier " + name);

        createLanguageFiles();

        const QString global = readText(userFile("LocalizationGlobal.xml"));
        const QString local = readText(userFile("Localization.xml"));
        if (installs) {
            // Byte for byte the Resources texts.
            QCOMPARE(global, shipped("LocalizationGlobal.txt"));
            QCOMPARE(local, shipped("Localization.txt"));
            // After an install the version is stored in its dotless form.
            QCOMPARE(modPalisade::getPrefsData("LangVersion", "unset"), kVersion);
        } else {
            QCOMPARE(global, QStringLiteral("earlier LocalizationGlobal.xml"));
            QCOMPARE(local, QStringLiteral("earlier Localization.xml"));
        }
        QCOMPARE(QFileInfo::exists(userFile("Help.xml")), helpKept);
        // No file of this name may be left after the call, whether or not it installed.
        QVERIFY(!QFileInfo::exists(userFile("Localization.xml.new")));
    }

    void withoutResourcesTextsNothingIsInstalled_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("global");
        QTest::newRow("both missing") << QString() << QString();
        QTest::newRow("program text missing") << QString() << "shared";
        QTest::newRow("shared text empty") << "program" << "";
    }
    void withoutResourcesTextsNothingIsInstalled()
    {
        QFETCH(QString, local);
        QFETCH(QString, global);
        useResources(local, global);
        // kVersion has at least two digits, so "9" always differs from it and an install is always
        // attempted.
        modPalisade::savePrefsData("LangVersion", "9");
        for (const char* name : {"LocalizationGlobal.xml", "Localization.xml", "Help.xml"})
            writeText(userFile(name), "old");

        createLanguageFiles();
        // The old version's files go; nothing takes their place and the version
        // stays, so the next start tries again.
        for (const char* name : {"LocalizationGlobal.xml", "Localization.xml", "Help.xml"})
            QVERIFY2(!QFileInfo::exists(userFile(name)), name);
        QCOMPARE(modPalisade::getPrefsData("LangVersion", "unset"), QStringLiteral("9"));
        // The catalogue then falls back to the built-in list.
        QCOMPARE(ListLangs().size(), local.isEmpty() ? 56 : 0);
    }

    void failedWriteLeavesVersionUnsaved()
    {
        // Something in the way of the program file: the shared file is written,
        // the program file is not, and the version is not recorded.
        QVERIFY(QDir().mkpath(userFile("Localization.xml")));
        createLanguageFiles();
        QCOMPARE(readText(userFile("LocalizationGlobal.xml")), shipped("LocalizationGlobal.txt"));
        QVERIFY(QFileInfo(userFile("Localization.xml")).isDir());
        QCOMPARE(modPalisade::getPrefsData("LangVersion", "unset"), QStringLiteral("unset"));
    }

    // ---- catalogue --------------------------------------------------------

    void catalogueFromTheProgramFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // Each row is a file head followed by groups holding only a name.
        const QString head = languageFileHead();
        // Names are listed as written: the leading blank stays and nothing is trimmed.
        QTest::newRow("file order, names as written")
            << head + named(" German - Deutsch") + named("English") << QStringList{" German - Deutsch", "English"};
        // One empty name between two others is dropped, while two in a row leave one empty entry.
        // An empty name first or last stays.
        QTest::newRow("one empty name between") << head + named("A") + named("") + named("B") << QStringList{"A", "B"};
        QTest::newRow("two empty names between")
            << head + named("A") + named("") + named("") + named("B") << QStringList{"A", "", "B"};
        QTest::newRow("empty first") << head + named("") + named("A") << QStringList{"", "A"};
        QTest::newRow("empty last") << head + named("A") + named("") << QStringList{"A", ""};
        // A bar inside a name splits it into two entries.
        QTest::newRow("bar in a name") << head + named("A|B") << QStringList{"A", "B"};
        QTest::newRow("no groups") << head << QStringList();
        // Tags are matched in any letter case.
        QTest::newRow("lower-case tags")
            << head + "<language_group xml:lang=\"de\">\n<language_name>Deutsch</language_name>\n</language_group>\n"
            << QStringList{"Deutsch"};
        QString crlf = head + named("A") + named("B");
        crlf.replace("\n", "\r\n");
        QTest::newRow("CR LF line ends") << crlf << QStringList{"A", "B"};

        // Truncated and malformed files: the scan ends and lists what it can.
        const QString full = head + named("A") + named("B");
        // Cut before the last group's closing items tag, "B" is still listed because its name
        // element is complete.
        QTest::newRow("cut inside the last group") << full.left(full.lastIndexOf("</TRANSLATION_ITEMS>"))
                                                   << QStringList{"A", "B"};
        // The cut leaves "B" without its closing name tag, so only "A" is listed.
        QTest::newRow("cut inside the last name") << full.left(full.lastIndexOf("B</LANGUAGE_NAME>") + 1)
                                                  << QStringList{"A"};
        QTest::newRow("cut after the group tag") << head + "<LANGUAGE_GROUP" << QStringList();
        QTest::newRow("empty file") << "" << QStringList();
        QTest::newRow("a single tag") << "<LANGUAGE_GROUP>" << QStringList();
        // A stray closing group tag is skipped, and the scan goes on to the groups after it.
        QTest::newRow("closing tag first") << head + "</LANGUAGE_GROUP>\n" + named("A") << QStringList{"A"};
        QTest::newRow("name tags missing") << head + "<LANGUAGE_GROUP>\n</LANGUAGE_GROUP>\n" + named("A")
                                           << QStringList{"A"};
        QTest::newRow("name tags reversed")
            << head + "<LANGUAGE_GROUP></LANGUAGE_NAME>X<LANGUAGE_NAME></LANGUAGE_GROUP>\n" + named("A")
            << QStringList{"A"};
        // The first group is never closed, so the second opening tag falls inside it and only "A"
        // is listed.
        QTest::newRow("groups without closing tags")
            << head + "<LANGUAGE_GROUP><LANGUAGE_NAME>A</LANGUAGE_NAME><LANGUAGE_GROUP><LANGUAGE_NAME>B</LANGUAGE_NAME>"
            << QStringList{"A"};
    }
    void catalogueFromTheProgramFile()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        // With an empty Resources folder the user file is read as written.
        // catalogueRewritesTheProgramFileFromResources shows what happens with the shipped texts
        // instead.
        useResources(QString(), QString());
        writeText(userFile("Localization.xml"), text);
        QCOMPARE(ListLangs(), names);
    }

    void catalogueWithoutAnyFileIsTheBuiltInList()
    {
        useResources(QString(), QString());
        const QStringList names = ListLangs();
        // 56 built-in names, all of them distinct (the set has the same size), at the positions
        // checked here.
        QCOMPARE(names.size(), 56);
        QCOMPARE(names.first(), QStringLiteral("English - English"));
        QCOMPARE(names[22], QStringLiteral("German - Deutsch"));
        QCOMPARE(names[11], QStringLiteral("Chinese (Traditional) - 中文（繁體）"));
        QCOMPARE(names.last(), QStringLiteral("Yiddish - ייִדיש"));
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 56);
    }

    void catalogueRewritesTheProgramFileFromResources()
    {
        // No useResources call here, so the shipped texts are in force. The file with the
        // "Downloaded" group is replaced byte for byte by Localization.txt, and its names are the
        // ones listed.
        writeText(userFile("Localization.xml"), languageFileHead() + named("Downloaded"));
        QCOMPARE(ListLangs(), QStringList({"English - English", "German - Deutsch"}));
        QCOMPARE(readText(userFile("Localization.xml")), shipped("Localization.txt"));
    }

    // ---- loading ----------------------------------------------------------

    void captionPrecedence()
    {
        useResources(QString(), QString());
        writeText(userFile("Localization.xml"),
                  languageFileHead() + languageGroup("de", "German - Deutsch", {"<MSG_CONN01>Programmdatei</MSG_CONN01>"}));
        writeText(userFile("LocalizationGlobal.xml"),
                  languageFileHead() + languageGroup("de", "German - Deutsch",
                                     {"<MSG_CONN01>Gemeinsam</MSG_CONN01>", "<MSG_CONN02>Gemeinsam</MSG_CONN02>"}));
        LoadLang("German - Deutsch");
        // MSG_CONN01 is in both files, and the program file's text wins. MSG_CONN02 exists only in
        // the shared file, and MSG_CONN03 in neither, so it falls back to the built-in "Complete".
        QCOMPARE(getCaption("MSG_CONN01"), QStringLiteral("Programmdatei"));
        QCOMPARE(getCaption("MSG_CONN02"), QStringLiteral("Gemeinsam"));
        QCOMPARE(getCaption("MSG_CONN03"), QStringLiteral("Complete"));
        // The program file's lines come first, then the shared file's.
        QCOMPARE(aLangData, QStringList({"", "<MSG_CONN01>Programmdatei</MSG_CONN01>", "", "",
                                         "<MSG_CONN01>Gemeinsam</MSG_CONN01>", "<MSG_CONN02>Gemeinsam</MSG_CONN02>", ""}));
    }

    void loadingMatchesNames_data()
    {
        QTest::addColumn<QStringList>("groupNames");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("loaded");  // the caption of the loaded group; empty: none
        // Group i holds <MSG_X>i</MSG_X>, so the loaded column is the index of the group that was
        // loaded; "1" means the second group.
        QTest::newRow("short group name") << QStringList{"English"} << "English - English" << "0";
        // A leading asterisk on the requested name is dropped before matching.
        QTest::newRow("asterisk in front") << QStringList{"X", "English - English"} << "*English - English" << "1";
        QTest::newRow("letter case") << QStringList{"GERMAN - DEUTSCH"} << "German - Deutsch" << "0";
        // Only the part before the first dash is compared, trimmed on both sides. "German -
        // Deutsch" therefore matches "German - Anders" at index 1.
        QTest::newRow("only the part before the dash")
            << QStringList{"Dutch - Nederlands", "German - Anders"} << "German - Deutsch" << "1";
        QTest::newRow("blanks around the name") << QStringList{"  German  - Deutsch"} << " German" << "0";
        // The group name has no spaced dash, but its part before the dash is still "Serbo", which
        // matches.
        QTest::newRow("dash inside the first word") << QStringList{"Serbo-Croatian"} << "Serbo - Srpski" << "0";
        // The first group whose first part matches wins, even though the second one matches in
        // full.
        QTest::newRow("first of two alike") << QStringList{"German - A", "German - B"} << "German - B" << "0";
        // An asterisk is dropped only from the request, so "*German" never matches "German".
        QTest::newRow("asterisk in a group name stays") << QStringList{"*German"} << "German" << "";
        QTest::newRow("no such language") << QStringList{"French - Français"} << "German - Deutsch" << "";
    }
    void loadingMatchesNames()
    {
        QFETCH(QStringList, groupNames);
        QFETCH(QString, requested);
        QFETCH(QString, loaded);
        useResources(QString(), QString());
        QString text = languageFileHead();
        for (int i = 0; i < groupNames.size(); ++i)
            text += languageGroup("xx", groupNames[i], {QStringLiteral("<MSG_X>%1</MSG_X>").arg(i)});
        writeText(userFile("Localization.xml"), text);
        // The earlier line shows through a failed load as "Earlier": getCaption returns the text
        // with its first letter upper-cased, as with "Fr" below.
        aLangData = QStringList{"<MSG_X>earlier</MSG_X>"};
        LoadLang(requested);
        // A language that no file has leaves the earlier lines in force.
        QCOMPARE(getCaption("MSG_X"), loaded.isEmpty() ? QStringLiteral("Earlier") : loaded);
    }

    void loadingRecordsTheFileDetails()
    {
        useResources(QString(), QString());
        writeText(userFile("Localization.xml"),
                  languageFileHead("2.5") + languageGroup("en", "English", {"<MSG_X>en</MSG_X>"})
                      + languageGroup("fr", "French - Français", {"<MSG_X>fr</MSG_X>"}, "Computer"));
        writeText(userFile("LocalizationGlobal.xml"), languageFileHead("7.01") + languageGroup("fr", "French", {}));

        LoadLang("French - Français");
        QCOMPARE(langVersion, QStringLiteral("2.5"));
        QCOMPARE(langVersionGlobal, QStringLiteral("7.01"));
        QCOMPARE(strLangShort, QStringLiteral("en"));  // the file's first attribute
        QCOMPARE(langTransSource, QStringLiteral("Computer"));
        // The French group's item "fr" comes back as "Fr".
        QCOMPARE(getCaption("MSG_X"), QStringLiteral("Fr"));

        // No attribute at all: no language code. A language only the shared file
        // has keeps the translation source.
        writeText(userFile("Localization.xml"), languageFileHead("3.0") + "<LANGUAGE_GROUP>\n<LANGUAGE_NAME>Other</LANGUAGE_NAME>\n"
                                                                  "</LANGUAGE_GROUP>\n");
        // French now exists only in the shared file. The program file's only group has no
        // attribute, and its version 3.0 is still read.
        LoadLang("French");
        QCOMPARE(strLangShort, QString());
        QCOMPARE(langVersion, QStringLiteral("3.0"));
        QCOMPARE(langTransSource, QStringLiteral("Computer"));
        QCOMPARE(aLangData, QStringList({"", "", ""}));
    }

    void withoutProgramFileNothingLoads()
    {
        useResources(QString(), QString());
        writeText(userFile("LocalizationGlobal.xml"), languageFileHead("5.0") + languageGroup("de", "German", {"<MSG_X>x</MSG_X>"}));
        // With no program file, neither the lines nor the shared file's version are taken.
        aLangData = QStringList{"<MSG_X>earlier</MSG_X>"};
        LoadLang("German");
        QCOMPARE(aLangData, QStringList{"<MSG_X>earlier</MSG_X>"});
        QCOMPARE(langVersionGlobal, QStringLiteral("0"));
        QCOMPARE(strLangShort, QStringLiteral("en"));
    }

    void truncatedFilesStillLoad_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("conn01");
        QTest::addColumn<QString>("conn02");
        // Every row loads the same text from both files; conn01 and conn02 are the expected
        // captions.
        const QString full = languageFileHead() + languageGroup("de", "German", {"<MSG_CONN01>Verbinde</MSG_CONN01>",
                                                                 "<MSG_CONN02>Antwort</MSG_CONN02>"});
        QTest::newRow("whole") << full << "Verbinde" << "Antwort";
        // The cut falls inside "Antwort": MSG_CONN01 survives, and MSG_CONN02 falls back to its
        // built-in "Returned".
        QTest::newRow("cut inside an item") << full.left(full.indexOf("wort</MSG_CONN02>")) << "Verbinde" << "Returned";
        QTest::newRow("cut after the items tag") << full.left(full.indexOf("<MSG_CONN01>")) << "Connecting" << "Returned";
        // The version is cut to "1." and no group follows, so both captions are the built-in ones.
        QTest::newRow("cut inside the version") << languageFileHead().left(languageFileHead().indexOf("1.0") + 2) << "Connecting"
                                                << "Returned";
        QTest::newRow("attribute without end") << QStringLiteral("<LANGUAGE_GROUP xml:lang=\"de") << "Connecting"
                                               << "Returned";
        QTest::newRow("empty file") << "" << "Connecting" << "Returned";
        // The items tag is closed before it is opened. The item after the opening tag is still
        // read.
        QTest::newRow("items closed before opened")
            << languageFileHead() + "<LANGUAGE_GROUP><LANGUAGE_NAME>German</LANGUAGE_NAME></TRANSLATION_ITEMS>\n"
                            "<TRANSLATION_ITEMS>\n<MSG_CONN01>Verbinde</MSG_CONN01>\n</LANGUAGE_GROUP>"
            << "Verbinde" << "Returned";
    }
    void truncatedFilesStillLoad()
    {
        QFETCH(QString, text);
        QFETCH(QString, conn01);
        QFETCH(QString, conn02);
        useResources(QString(), QString());
        writeText(userFile("Localization.xml"), text);
        // Both files hold the same text, so the shared file cannot supply what the program file
        // lacks.
        writeText(userFile("LocalizationGlobal.xml"), text);
        LoadLang("German");
        QCOMPARE(getCaption("MSG_CONN01"), conn01);
        QCOMPARE(getCaption("MSG_CONN02"), conn02);
        // The catalogue holds one name exactly when a closing name tag survives the cut.
        QCOMPARE(ListLangs().size(), text.contains("</LANGUAGE_NAME>") ? 1 : 0);
    }

    void crlfFilesLoadLikeLf()
    {
        useResources(QString(), QString());
        const QString lf = languageFileHead() + languageGroup("de", "German - Deutsch", {"<MSG_CONN01>Verbinde</MSG_CONN01>"}, "Human");
        QString crlf = lf;
        crlf.replace("\n", "\r\n");

        writeText(userFile("Localization.xml"), lf);
        LoadLang("German");
        // Snapshot of the LF load, compared after the CR LF load.
        const QStringList fromLf = aLangData;
        const QString versionLf = langVersion;

        // Resetting the state makes sure the values checked next come from the CR LF load alone.
        resetLanguageState();
        writeText(userFile("Localization.xml"), crlf);
        LoadLang("German");
        QCOMPARE(aLangData, fromLf);
        QCOMPARE(langVersion, versionLf);
        QCOMPARE(langTransSource, QStringLiteral("Human"));
        QCOMPARE(getCaption("MSG_CONN01"), QStringLiteral("Verbinde"));
    }

    // ---- the shipped texts ------------------------------------------------

    void shippedFilesSwitchLanguages()
    {
        createLanguageFiles();
        QCOMPARE(ListLangs(), QStringList({"English - English", "German - Deutsch"}));

        LoadLang("German - Deutsch");
        // The shipped program text begins with the English group, so the language code read is
        // "en" even after loading German.
        QCOMPARE(strLangShort, QStringLiteral("en"));
        // In the file the version is dotted (major.minor), unlike the dotless kVersion that is
        // stored in the preferences.
        QCOMPARE(langVersion, QStringLiteral("%1.%2").arg(BuildConfig::versionMajor).arg(BuildConfig::versionMinor));
        QCOMPARE(getCaption("FRMMAIN_FILEQUIT"), QStringLiteral("Beenden"));
        QCOMPARE(getCaption("FRMAGREEMENT_chkUser"), QStringLiteral("Ich stimme der Nutzungsvereinbarung zu"));
        QCOMPARE(getCaption("MSG_INIT01"), QStringLiteral("IP-Adresse"));

        LoadLang("English - English");
        // The key is given in mixed case here and in upper case elsewhere; both find the same
        // item.
        QCOMPARE(getCaption("FRMMAIN_FileQuit"), QStringLiteral("Quit"));
        QCOMPARE(getCaption("MSG_ABORTED"), QStringLiteral("Connection Aborted"));
        QCOMPARE(getCaption("FRMPROXY_rbProxy3"), QStringLiteral("Manual configuration:"));
        QCOMPARE(getCaption("FRMRATE_LBLTHANKS"), QStringLiteral("Thank you for trying Korvane."));
    }

    void shippedTextsFollowTheLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("program");
        QTest::newRow("program") << "Localization.txt" << true;
        QTest::newRow("shared") << "LocalizationGlobal.txt" << false;
    }
    void shippedTextsFollowTheLayout()
    {
        QFETCH(QString, name);
        QFETCH(bool, program);
        const QString text = shipped(name);
        // Shipped texts use LF line ends only and end with a newline.
        QVERIFY(text.endsWith('\n'));
        QVERIFY(!text.contains('\r'));
        const QStringList lines = text.split('\n');
        QCOMPARE(lines[0], QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QCOMPARE(lines[1], QStringLiteral("<XML_DIZ_INFO>"));
        QCOMPARE(lines[2], QStringLiteral("<LOCALIZATION_FILE_INFO>"));
        QCOMPARE(lines[3], QStringLiteral("<LOCALIZATION_FILE_VERSION>%1.%2</LOCALIZATION_FILE_VERSION>")
                               .arg(BuildConfig::versionMajor).arg(BuildConfig::versionMinor));
        QCOMPARE(lines[4], QStringLiteral("</LOCALIZATION_FILE_INFO>"));
        QVERIFY(lines[5].startsWith("<DESCRIPTION>") && lines[5].endsWith("</DESCRIPTION>"));
        QCOMPARE(lines[6], QStringLiteral("<VARIABLES>Items in brackets like [ProgramName] are variable and should "
                                          "not be translated</VARIABLES>"));
        QCOMPARE(lines[7], QStringLiteral("</XML_DIZ_INFO>"));
        QVERIFY(lines[8].startsWith("<VERSION_NOTES>") && lines[8].endsWith("</VERSION_NOTES>"));
        QVERIFY(lines[9].startsWith("<LANGUAGE_GROUP xml:lang=\"en\">"));

        // QMap keys come out sorted, and here they match the order in the file.
        const QMap<QString, QStringList> groups = shippedItems(text);
        QCOMPARE(groups.keys(), QStringList({"English - English", "German - Deutsch"}));
        // An item line is an upper-case key of letters, digits and underscores, then text without
        // angle brackets or newlines, then the same key closed; the backreference enforces that.
        static const QRegularExpression itemLine(QStringLiteral("^<([A-Z0-9_]+)>([^<>\\n]*)</\\1>$"));
        QMap<QString, QSet<QString>> keys;
        for (auto it = groups.begin(); it != groups.end(); ++it) {
            const QString items = it.value().join('\n');
            QString help;
            // Every group of the program text carries an APP_HELP_HTML block, and the shared text
            // carries none.
            const bool hasHelp = elementText(items, "<APP_HELP_HTML>", "</APP_HELP_HTML>", help);
            QCOMPARE(hasHelp, program);
            if (hasHelp) {
                // The help needs at least three h1 headings, each one closed.
                QVERIFY2(help.count("<h1>") >= 3, qPrintable(it.key()));
                QCOMPARE(help.count("<h1>"), help.count("</h1>"));
                QVERIFY(help.contains("[ProgramName]"));
            }
            // Lines between the help tags are HTML and are kept out of the item-line check.
            bool inHelp = false;
            for (const QString& line : it.value()) {
                if (line == "<APP_HELP_HTML>" || line == "</APP_HELP_HTML>") {
                    inHelp = line == "<APP_HELP_HTML>";
                    continue;
                }
                if (inHelp)
                    continue;
                const QRegularExpressionMatch m = itemLine.match(line);
                QVERIFY2(m.hasMatch(), qPrintable(it.key() + ": " + line));
                // A key may occur only once within a group.
                QVERIFY2(!keys[it.key()].contains(m.captured(1)), qPrintable("twice: " + m.captured(1)));
                keys[it.key()].insert(m.captured(1));
            }
        }
        // The second language is complete.
        QCOMPARE(keys["German - Deutsch"], keys["English - English"]);
    }

    void englishCoversEveryMessageWithItsBuiltInText()
    {
        createLanguageFiles();
        ListLangs();
        LoadLang("English - English");
        const QStringList loaded = aLangData;
        for (const QString& entry : aMessages) {
            if (entry.isEmpty())
                continue;
            // The part of each entry before the first bar, upper-cased, is the message key.
            const QString key = entry.section('|', 0, 0).toUpper();
            // Swapping aLangData gives the same key's caption first from the file lines and then
            // from the built-in text, once the lines are cleared.
            aLangData = loaded;
            const QString fromFile = getCaption(key);
            aLangData.clear();
            const QString builtIn = getCaption(key);
            // Every message must have an item in the English group, including the one whose
            // wording is exempt from the comparison below.
            QVERIFY2(loaded.join('\n').contains("<" + key + ">"), qPrintable("missing " + key));
            // The template's own wording names no product; the file names this one.
            if (key == "FRMRATE_LBLTHANKS")
                continue;
            QCOMPARE(fromFile, builtIn);
        }
        // Restores the English lines loaded from the file.
        aLangData = loaded;
        QCOMPARE(getCaption("FRMMAIN_FILEQUIT"), QStringLiteral("Quit"));
        QCOMPARE(getCaption("MSG_ABORTED"), QStringLiteral("Connection Aborted"));
    }
};

QTEST_MAIN(tst_languagefiles)
#include "tst_languagefiles.moc"
