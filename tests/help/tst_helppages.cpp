// The help loaders on a temporary data folder: the page built from Help.xml, from
// the English help (HelpEN.xml of the working folder or the built-in text) and from
// the help inside the shipped language text.
#include "LanguageText.h"
#include "TestEnv.h"

#include "core/modLivery.h"
#include "localization/modLanguages.h"
#include "platform/Resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace modLanguages;

namespace {

const QString kPageHead = QStringLiteral("<HTML><HEAD><meta Content-Type: text/html; charset=utf-8></HEAD><BODY>");
const QString kPageFoot = QStringLiteral("</BODY></HTML>");
const QString kToc = QStringLiteral("<H1>Table of Contents</H1>");

// A help file holding one group per (name, help) pair.
QString helpFile(const QList<QPair<QString, QString>>& groups, const QString& version = QStringLiteral("1.0"))
{
    QString text = languageFileHead(version);
    for (const auto& g : groups)
        text += languageGroup(QStringLiteral("xx"), g.first, {g.second});
    return text;
}

// The page LoadHelp makes of the contents links and the body.
QString helpPage(const QString& links, const QString& body)
{
    return kPageHead + "<font face='Helvetica'><h3>" + kToc + links + "</h3></font>" + body + kPageFoot;
}

// What every group of the item lines of `help` gives as help: the help of a group
// written by languageGroup runs from the line end after the items tag to the one
// before the closing tag.
QString asItems(const QString& help)
{
    return "\n" + help + "\n";
}

} // namespace

class tst_helppages : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<QTemporaryDir> work;
    QString startFolder;

    QString helpXml() const { return env->programFolder() + "/Help.xml"; }

private slots:
    void initTestCase() { startFolder = QDir::currentPath(); }

    void init()
    {
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
        strHelpFile = "earlier page";
        helpVersion = "1";
        aLangData.clear();
        // The working folder of these tests is a folder of their own.
        work = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(work->path());
    }
    void cleanup()
    {
        QDir::setCurrent(startFolder);
        work.reset();
        env.reset();
    }

    void pageOfTheHelpFile_data()
    {
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("links");
        QTest::addColumn<QString>("body");

        QTest::newRow("no chapter: the heading alone, then the help")
            << "<p>Just text</p>" << "" << asItems("<p>Just text</p>");
        QTest::newRow("preamble and two chapters")
            << "<p>Intro</p>\n<h1>First</h1>one\n<h1>Second</h1>two"
            << "<a href='#First'>First</a><BR><a href='#Second'>Second</a><BR>"
            << "\n<p>Intro</p>\n<a name='First'></a><h1>First</h1>one\n<a name='Second'></a><h1>Second</h1>two\n";
        QTest::newRow("help that begins with a chapter")
            << "<h1>Only</h1>text" << "<a href='#Only'>Only</a><BR>"
            << "\n<a name='Only'></a><h1>Only</h1>text\n";
        QTest::newRow("tags in any letter case are cut alike")
            << "<H1>Upper</H1>x" << "<a href='#Upper'>Upper</a><BR>" << "\n<a name='Upper'></a><h1>Upper</H1>x\n";
        QTest::newRow("a chapter without its closing tag has no title")
            << "<h1>Open ended" << "<a href='#'></a><BR>" << "\n<a name=''></a><h1>Open ended\n";
        QTest::newRow("placeholders filled everywhere, titles and links included")
            << "<h1>About [ProgramName]</h1>[ProgramName] by [companyname], [Website] [WebsiteURL] [ProgramName]"
            << "<a href='#About Korvane'>About Korvane</a><BR>"
            << "\n<a name='About Korvane'></a><h1>About Korvane</h1>Korvane by Ostrell, Korvane Website <url> Korvane\n";
        QTest::newRow("the help wrapper disappears wherever it stands")
            << "<APP_HELP_HTML><h1>T</h1>a</app_help_html>b<APP_HELP_HTML>" << "<a href='#T'>T</a><BR>"
            << "\n<a name='T'></a><h1>T</h1>ab\n";
    }
    void pageOfTheHelpFile()
    {
        QFETCH(QString, help);
        QFETCH(QString, links);
        QFETCH(QString, body);
        body.replace("<url>", modLivery::lvWebsiteURL);
        QVERIFY(writeTextFile(helpXml(), helpFile({{"German - Deutsch", "nein"}, {"English - English", help}}, "2.3")));

        LoadHelp("English - English");
        QCOMPARE(strHelpFile, helpPage(links, body));
        QCOMPARE(helpVersion, QStringLiteral("2.3"));
    }

    void groupChosenByTheWholeName_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("foundHelp");  // empty: no group found

        QTest::newRow("one star in front is dropped") << "*German - Deutsch" << "Deutsch";
        QTest::newRow("only the first star is dropped") << "**Star" << "Star group";
        QTest::newRow("letter case ignored") << "german - deutsch" << "Deutsch";
        QTest::newRow("the first of two groups of a name") << "English - English" << "English one";
        QTest::newRow("a name is not cut at its dash") << "German" << "";
        QTest::newRow("names are not trimmed") << "Spaced" << "";
    }
    void groupChosenByTheWholeName()
    {
        QFETCH(QString, wanted);
        QFETCH(QString, foundHelp);
        QVERIFY(writeTextFile(helpXml(), helpFile({{"English - English", "English one"},
                                                   {"German - Deutsch", "Deutsch"},
                                                   {"*Star", "Star group"},
                                                   {" Spaced", "Spaced group"},
                                                   {"English - English", "English two"}})));
        LoadHelp(wanted);
        if (foundHelp.isEmpty())
            QCOMPARE(strHelpFile, QString());
        else
            QCOMPARE(strHelpFile, helpPage("", asItems(foundHelp)));
    }

    void missingOrEmptyHelpFile()
    {
        // No Help.xml: nothing changes, but the program's folder is there afterwards.
        QDir(env->programFolder()).removeRecursively();
        LoadHelp("English - English");
        QCOMPARE(strHelpFile, QStringLiteral("earlier page"));
        QCOMPARE(helpVersion, QStringLiteral("1"));
        QVERIFY(QFileInfo(env->programFolder()).isDir());

        // An empty file, or one without the language, empties the page; the version
        // stays without a version element and follows one that is empty.
        QVERIFY(writeTextFile(helpXml(), QString()));
        LoadHelp("English - English");
        QCOMPARE(strHelpFile, QString());
        QCOMPARE(helpVersion, QStringLiteral("1"));

        QVERIFY(writeTextFile(helpXml(), helpFile({{"French", "x"}}, QString())));
        strHelpFile = "earlier page";
        LoadHelp("English - English");
        QCOMPARE(strHelpFile, QString());
        QCOMPARE(helpVersion, QString());
    }

    void contentsHeadingIsEnglishInEveryLanguage()
    {
        aLangData = {"<MSG_TOC>Inhaltsverzeichnis</MSG_TOC>"};
        QVERIFY(writeTextFile(helpXml(), helpFile({{"German - Deutsch", "<h1>Start</h1>"}})));
        LoadHelp("German - Deutsch");
        QVERIFY(strHelpFile.contains(kToc));
        QVERIFY(!strHelpFile.contains("Inhaltsverzeichnis"));
    }

    // Every cut of a help file or language text, as a broken disk could leave it,
    // ends each loader, and the whole file still gives its page.
    void truncatedOrMalformedFilesEndTheLoaders()
    {
        QTemporaryDir resources;
        const QString whole = helpFile({{"German - Deutsch", "<h1>A</h1>a"},
                                        {"English - English", "<APP_HELP_HTML><h1>B</h1>b</APP_HELP_HTML>"}});
        for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
            const QString text = whole.left(cut);
            QVERIFY(writeTextFile(helpXml(), text));
            QVERIFY(writeTextFile("HelpEN.xml", text));
            // The language text is rewritten to disk at each call: every fifth cut.
            if (cut % 5 == 0 || cut == whole.size()) {
                QVERIFY(writeTextFile(resources.path() + "/Localization.txt", text));
                platform::setResourcesFolder(resources.path());
                LoadHelpLocalNew("English - English");
            }
            LoadHelpLocal();
            LoadHelp("English - English");
        }
        QCOMPARE(strHelpFile, helpPage("<a href='#B'>B</a><BR>", "\n<a name='B'></a><h1>B</h1>b\n"));

        const QStringList malformed = {
            "<LANGUAGE_GROUP><LANGUAGE_NAME>English - English</LANGUAGE_NAME><TRANSLATION_ITEMS>x",
            "</LANGUAGE_GROUP><LANGUAGE_GROUP><LANGUAGE_GROUP>",
            "<LOCALIZATION_FILE_VERSION>2.0",
            "<LANGUAGE_GROUP><LANGUAGE_NAME>English - English</LANGUAGE_GROUP>",
            "<LANGUAGE_GROUP><LANGUAGE_NAME>English - English</LANGUAGE_NAME></TRANSLATION_ITEMS>"
            "<TRANSLATION_ITEMS></LANGUAGE_GROUP>",
        };
        for (const QString& text : malformed) {
            QVERIFY(writeTextFile(helpXml(), text));
            LoadHelp("English - English");
        }
    }

    void englishHelpFromTheWorkingFolderOrBuiltIn()
    {
        // The built-in text: a page with its chapters and the brand filled in, the
        // contents not wrapped, the program's folder untouched.
        QDir(env->programFolder()).removeRecursively();
        LoadHelpLocal();
        QVERIFY(strHelpFile.startsWith(kPageHead + kToc + "<a href='#What Korvane shows'>"));
        QVERIFY(strHelpFile.contains("<a name='Getting in touch'></a><h1>Getting in touch</h1>"));
        QVERIFY(!strHelpFile.contains("[ProgramName]"));
        QVERIFY(!strHelpFile.contains("APP_HELP_HTML", Qt::CaseInsensitive));
        QCOMPARE(helpVersion, QStringLiteral("1.0"));
        QVERIFY(!QFileInfo::exists(env->programFolder()));

        // HelpEN.xml of the working folder comes first.
        QVERIFY(writeTextFile("HelpEN.xml", helpFile({{"English - English", "<h1>Local</h1>here"}}, "4.2")));
        LoadHelpLocal();
        QCOMPARE(strHelpFile, kPageHead + kToc + "<a href='#Local'>Local</a><BR>\n<a name='Local'></a><h1>Local</h1>here\n"
                                  + kPageFoot);
        QCOMPARE(helpVersion, QStringLiteral("4.2"));

        // Neither: nothing changes.
        QFile::remove("HelpEN.xml");
        QTemporaryDir noResources;
        platform::setResourcesFolder(noResources.path());
        strHelpFile = "earlier page";
        LoadHelpLocal();
        QCOMPARE(strHelpFile, QStringLiteral("earlier page"));
    }

    void helpInsideTheShippedLanguageText()
    {
        // A downloaded program file is put back to the shipped text first.
        QVERIFY(writeTextFile(env->programFolder() + "/Localization.xml", "downloaded"));
        LoadHelpLocalNew("*German - Deutsch");
        QCOMPARE(readTextFile(env->programFolder() + "/Localization.xml"),
                 readTextFile(sourceResourcesFolder() + "/Localization.txt"));
        QCOMPARE(helpVersion, QStringLiteral("1.0"));
        QVERIFY(strHelpFile.startsWith(kPageHead + kToc));
        QVERIFY(!strHelpFile.contains("<font face='Helvetica'>"));
        // Only the help element reaches the page, not the captions around it.
        QVERIFY(!strHelpFile.contains("<MSG_", Qt::CaseInsensitive));
        QVERIFY(!strHelpFile.contains("[ProgramName]"));

        const QString english = strHelpFile;
        LoadHelpLocalNew("English - English");
        QVERIFY(strHelpFile != english);
        QVERIFY(strHelpFile.contains("<h1>Getting started</h1>"));

        LoadHelpLocalNew("Klingon");
        QCOMPARE(strHelpFile, QString());
    }

    void helpElementOfALaterGroupOfTheSameName()
    {
        QTemporaryDir resources;
        const QString text = languageFileHead("3.1")
                           + languageGroup("de", "German - Deutsch", {"<MSG_A>ohne Hilfe</MSG_A>"})
                           + languageGroup("de", "German - Deutsch",
                                           {"<MSG_A>a</MSG_A>", "<APP_HELP_HTML><h1>Hilfe</h1>da</APP_HELP_HTML>",
                                            "<MSG_B>b</MSG_B>"});
        QVERIFY(writeTextFile(resources.path() + "/Localization.txt", text));
        platform::setResourcesFolder(resources.path());

        LoadHelpLocalNew("German - Deutsch");
        QCOMPARE(strHelpFile,
                 kPageHead + kToc + "<a href='#Hilfe'>Hilfe</a><BR><a name='Hilfe'></a><h1>Hilfe</h1>da" + kPageFoot);
        QCOMPARE(helpVersion, QStringLiteral("3.1"));
    }

    void shippedTextMissingKeepsTheUsersFile()
    {
        QTemporaryDir noResources;
        platform::setResourcesFolder(noResources.path());
        const QString users = helpFile({{"English - English", "<APP_HELP_HTML>mine</APP_HELP_HTML>"}});
        QVERIFY(writeTextFile(env->programFolder() + "/Localization.xml", users));
        LoadHelpLocalNew("English - English");
        QCOMPARE(readTextFile(env->programFolder() + "/Localization.xml"), users);
        QCOMPARE(strHelpFile, kPageHead + kToc + "mine" + kPageFoot);
    }
};

QTEST_MAIN(tst_helppages)
#include "tst_helppages.moc"
