// The help window, opened as the Help menu opens it: which help it shows, when it
// asks to download the help file (from a scripted service on loopback), its title,
// its temporary page, its links and its geometry.
#include "FileSizeLimit.h"
#include "LanguageText.h"
#include "ScriptedHttpServer.h"
#include "TestEnv.h"
#include "WindowsOfKind.h"

#include "core/modPalisade.h"
#include "help/frmHelp.h"
#include "localization/modLanguages.h"
#include "platform/HtmlView.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/Window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QtTest>

using namespace modLanguages;
using platform::MsgResult;

// Registers MsgResult as a metatype, which QTest needs before it can be a data column and be read
// back by QFETCH in otherLanguageAsksToDownload.
Q_DECLARE_METATYPE(platform::MsgResult)

namespace {

// Opens the help as the Help menu does. It takes the window from frmHelp::get(), shows it through
// the platform layer and returns it so the test can read its title, viewer text and state.
frmHelp* openHelp()
{
    frmHelp* w = frmHelp::get();
    platform::showWindow(w);
    return w;
}

// Help body served as the downloaded or installed Help.xml. Its word "heruntergeladen" marks, in
// the viewer's plain text, that this help is shown rather than the shipped German help, which
// contains "Erste Schritte".
const QString kGermanHelp = QStringLiteral("<h1>Hilfe aus dem Netz</h1>heruntergeladen");

} // namespace

// Each test starts from a fresh TestEnv, a fresh scripted service, English as the confirmed
// language and help version "1". cleanup discards every help window before the service and env go
// away.
class tst_helpwindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Loopback HTTP service. Tests point translationService at it and script the help download
    // route.
    std::unique_ptr<ScriptedHttpServer> service;
    // Kept as a member so that the folder set as the resources folder outlives the test body. It
    // is released last in cleanup.
    std::unique_ptr<QTemporaryDir> resources;

    QString file(const QString& name) const { return env->programFolder() + "/" + name; }
    // File the window writes its built page into. While the window is open it must equal
    // strHelpFile, and closing removes it.
    QString tempPage() const { return file("temphelp.html"); }

    // The shipped Resources without the program's language text, as a build that
    // carries its help only in Help.xml or the built-in English help.
    void withoutShippedLanguageText()
    {
        // A new temporary folder each call; the previous one, if any, is released here.
        resources = std::make_unique<QTemporaryDir>();
        const QDir shipped(sourceResourcesFolder());
        // Copies every shipped resource except Localization.txt, so the loaders fall back to
        // Help.xml or the built-in English help.
        for (const QString& name : shipped.entryList(QDir::Files))
            if (name != "Localization.txt")
                QVERIFY(QFile::copy(shipped.filePath(name), resources->filePath(name)));
        // From here on the platform layer reads resources from the copy, not from the source
        // folder.
        platform::setResourcesFolder(resources->path());
    }

    // Creates the language files, lists the languages, loads the named one, and only then records
    // it as the confirmed strLang, as a user's earlier choice would have left it.
    void useLanguage(const QString& name)
    {
        createLanguageFiles();
        aLangList = ListLangs();
        LoadLang(name);
        strLang = name;
    }

private slots:
    // helpVersion "1" is the value the download route below answers to (version=1 in its query).
    // strHelpFile starts empty so a page seen later was built by the window.
    void init()
    {
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
        service = std::make_unique<ScriptedHttpServer>();
        aLangData.clear();
        strLang = "English - English";
        strHelpFile.clear();
        helpVersion = "1";
    }
    // Windows go first, while the env and the service they may still use exist. The copied
    // resources folder is dropped after the env.
    void cleanup()
    {
        discardWindows<frmHelp>();
        service.reset();
        env.reset();
        resources.reset();
    }

    // The shipped language text holds German help, and it wins over a Help.xml with other German
    // help: no download question, and the downloaded text is not shown.
    void shippedLanguageTextComesFirst()
    {
        useLanguage("German - Deutsch");
        QVERIFY(writeTextFile(file("Help.xml"), languageFileHead() + languageGroup("de", "German - Deutsch", {kGermanHelp})));

        frmHelp* w = openHelp();
        QVERIFY(env->boxes.isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("Hilfe"));
        const QString shown = w->HTMLViewer1->toPlainText();
        QVERIFY(shown.contains("Erste Schritte"));
        QVERIFY(!shown.contains("heruntergeladen"));
        // The temporary page holds exactly the page the loaders built.
        QCOMPARE(readTextFile(tempPage()), strHelpFile);

        // Closing after a resize removes the temporary page and stores the new width in the
        // preferences.
        w->resize(700, 500);
        w->close();
        QVERIFY(!QFileInfo::exists(tempPage()));
        QCOMPARE(modPalisade::getPrefsData("KorvaneFRMHELPwidth", ""), QStringLiteral("700"));
    }

    // A full disk keeps the page out of its file: the window still shows the page
    // it built, never an older one left in that file.
    void pageShownWhenItsFileCannotBeWritten()
    {
        useLanguage("German - Deutsch");
        const QString older = "<html><body>an older page</body></html>";
        QVERIFY(writeTextFile(tempPage(), older));
        frmHelp* w = nullptr;
        {
            // The limit is checked as active so the test cannot pass without it. The window is
            // opened only while `full` exists in this block.
            FileSizeLimit full(8);
            QVERIFY(full.active());
            w = openHelp();
        }
        const QString shown = w->HTMLViewer1->toPlainText();
        QVERIFY(shown.contains("Erste Schritte"));
        QVERIFY(!shown.contains("an older page"));
        // The file that could not take the new page keeps the old one whole.
        QCOMPARE(readTextFile(tempPage()), older);
    }

    // Three Help.xml contents with the shipped language text gone. An empty "shown" means the
    // viewer must show no text at all.
    void installedHelpFileWhateverItHolds_data()
    {
        QTest::addColumn<QString>("helpFile");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the help of the language") << languageFileHead() + languageGroup("de", "German - Deutsch", {kGermanHelp})
                                                  << "heruntergeladen";
        QTest::newRow("one blank, as for a brand without help") << " " << "";
        QTest::newRow("no group of the language") << languageFileHead() + languageGroup("fr", "French", {"x"}) << "";
    }
    void installedHelpFileWhateverItHolds()
    {
        QFETCH(QString, helpFile);
        QFETCH(QString, shown);
        useLanguage("German - Deutsch");
        // The language is loaded before the shipped text is taken away, so only the help lookup
        // misses it.
        withoutShippedLanguageText();
        QVERIFY(writeTextFile(file("Help.xml"), helpFile));

        frmHelp* w = openHelp();
        // Once a Help.xml exists, whatever it holds, no download is offered, and the title is
        // still the German one.
        QVERIFY(env->boxes.isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("Hilfe"));
        if (shown.isEmpty())
            QVERIFY(w->HTMLViewer1->toPlainText().trimmed().isEmpty());
        else
            QVERIFY(w->HTMLViewer1->toPlainText().contains(shown));
    }

    // English with neither shipped text nor Help.xml shows the built-in help. The caption in
    // aLangData ("Manual") is not used: the title stays "Help" and no Help.xml is written.
    void englishWithoutHelpFileShowsTheBuiltInHelpUntranslated()
    {
        withoutShippedLanguageText();
        aLangData = {"<FRMHELP_CAPTION>Manual</FRMHELP_CAPTION>"};

        frmHelp* w = openHelp();
        QVERIFY(env->boxes.isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("Help"));
        QVERIFY(w->HTMLViewer1->toPlainText().contains("What Korvane shows"));
        QVERIFY(!QFileInfo::exists(file("Help.xml")));
    }

    // Answer to the download question, whether the service is reachable, and whether the
    // downloaded help ends up shown.
    void otherLanguageAsksToDownload_data()
    {
        QTest::addColumn<MsgResult>("answer");
        QTest::addColumn<bool>("serviceUp");
        QTest::addColumn<bool>("shown");
        QTest::newRow("cancel") << MsgResult::Cancel << true << false;
        QTest::newRow("ok, service unreachable") << MsgResult::Ok << false << false;
        QTest::newRow("ok, help downloaded") << MsgResult::Ok << true << true;
    }
    void otherLanguageAsksToDownload()
    {
        QFETCH(MsgResult, answer);
        QFETCH(bool, serviceUp);
        QFETCH(bool, shown);
        useLanguage("German - Deutsch");
        withoutShippedLanguageText();
        // An unreachable service is a refused loopback address, so the Ok row exercises a failed
        // download without waiting on a real network.
        translationService = serviceUp ? service->url(QString()) : TestEnv::refusedAddress(QString());
        service->route("/view.asp?doc_id=94&version=1",
                       HttpReply::ok((languageFileHead() + languageGroup("de", "German - Deutsch", {kGermanHelp})).toUtf8()));

        // Queued answer for the single message box the opening raises.
        env->answers = {answer};
        frmHelp* w = openHelp();
        QCOMPARE(env->boxes, QStringList{getCaption("MSG_HELPDL")});
        // The service is asked only after Ok and only when it is up. The count is 1 in the
        // downloaded row and 0 otherwise.
        QCOMPARE(service->requests().size(), answer == MsgResult::Ok && serviceUp ? 1 : 0);
        // Help.xml and the temporary page both exist only when the download succeeded. The title
        // falls back to English otherwise.
        QCOMPARE(QFileInfo::exists(file("Help.xml")), shown);
        QCOMPARE(QFileInfo::exists(tempPage()), shown);
        QCOMPARE(w->windowTitle(), shown ? QStringLiteral("Hilfe") : QStringLiteral("Help"));
        QCOMPARE(w->HTMLViewer1->toPlainText().contains("heruntergeladen"), shown);
        // The window opens in every row, even after Cancel or a failed download.
        QVERIFY(w->isVisible());

        // Closing deletes only a page that was written, and saves the geometry.
        w->close();
        QVERIFY(!QFileInfo::exists(tempPage()));
        // Normal state is stored as the text "False" on close.
        QCOMPARE(modPalisade::getPrefsData("KorvaneFRMHELPmax", ""), QStringLiteral("False"));

        // A declined or failed download is asked for again at the next opening.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The old window was deleted by the posted deferred delete above, so this opening builds a
        // new window. It asks again only if no Help.xml was saved.
        env->boxes.clear();
        env->answers = {MsgResult::Cancel};
        openHelp();
        QCOMPARE(env->boxes.size(), shown ? 0 : 1);
    }

    // The user opens the help again while its opening asks about the download, and
    // closes it: the opening finishes on the window it started with, which then goes
    // without showing again, and the next opening is a new window.
    void closingWhileTheOpeningWaitsIsSafe()
    {
        useLanguage("German - Deutsch");
        withoutShippedLanguageText();
        translationService = service->url(QString());
        service->route("/view.asp?doc_id=94&version=1",
                       HttpReply::ok((languageFileHead() + languageGroup("de", "German - Deutsch", {kGermanHelp})).toUtf8()));
        QPointer<frmHelp> first;
        bool keptDuringTheBox = false;
        // The box handler reopens and closes the help while the first opening is still waiting in
        // its box. It then flushes deferred deletes and records through the QPointer whether the
        // window survived, before answering Ok.
        platform::setMsgBoxHandler([&](const platform::MsgBoxRequest& r) {
            env->boxes.append(r.text);
            first = openHelp();
            first->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            keptDuringTheBox = !first.isNull();
            return MsgResult::Ok;
        });

        // This is the opening that is interrupted. Its box runs the handler above before openHelp
        // returns.
        frmHelp* opened = openHelp();

        QCOMPARE(env->boxes, QStringList{getCaption("MSG_HELPDL")});
        QVERIFY(keptDuringTheBox);
        // Reopening inside the box returned the same window, and that window was still alive when
        // the box ended.
        QCOMPARE(opened, first.data());
        // After the interrupted opening finishes, the window stays hidden, because the user had
        // closed it.
        QVERIFY(shownWindows<frmHelp>().isEmpty());
        // The download is kept for the next opening; no page is left behind.
        QVERIFY(QFileInfo::exists(file("Help.xml")));
        QVERIFY(!QFileInfo::exists(tempPage()));
        // The window is deleted only later, once control returns to the event loop.
        QTRY_VERIFY(first.isNull());

        // The next opening is a new window. It finds the downloaded Help.xml, so no second box is
        // raised.
        frmHelp* next = openHelp();
        QCOMPARE(shownWindows<frmHelp>(), QList<frmHelp*>{next});
        QVERIFY(next->HTMLViewer1->toPlainText().contains("heruntergeladen"));
        QCOMPARE(env->boxes.size(), 1);
    }

    void linksStayInThePageOrGoToTheBrowser()
    {
        withoutShippedLanguageText();
        frmHelp* w = openHelp();
        QScrollBar* scroll = w->HTMLViewer1->verticalScrollBar();
        // Starting at the top makes any jump to an anchor show as a positive scroll value.
        scroll->setValue(0);

        // An in-page anchor of the built-in help scrolls the viewer.
        emit w->HTMLViewer1->anchorClicked(QUrl("#Getting in touch"));
        QVERIFY(scroll->value() > 0);
        // File and mailto links are not handed to the browser.
        emit w->HTMLViewer1->anchorClicked(QUrl("file:///etc/passwd"));
        emit w->HTMLViewer1->anchorClicked(QUrl("mailto:someone@127.0.0.1"));
        QVERIFY(env->browsed.isEmpty());
        // Only the http link reaches the browser, unchanged.
        emit w->HTMLViewer1->anchorClicked(QUrl("http://127.0.0.1:1/more-help"));
        QCOMPARE(env->browsed, QStringList{"http://127.0.0.1:1/more-help"});
    }

    void maximisedWindowKeepsItsPlaceForLater()
    {
        frmHelp* w = openHelp();
        // The normal geometry saved on close is restored at the next opening.
        w->setGeometry(40, 50, 640, 420);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        w = openHelp();
        QCOMPARE(w->size(), QSize(640, 420));
        // bMax follows the window state.
        w->setWindowState(Qt::WindowMaximized);
        QVERIFY(w->bMax);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The maximised flag is stored as "True", while the width keeps the 640 of the normal
        // geometry.
        QCOMPARE(modPalisade::getPrefsData("KorvaneFRMHELPmax", ""), QStringLiteral("True"));
        QCOMPARE(modPalisade::getPrefsData("KorvaneFRMHELPwidth", ""), QStringLiteral("640"));

        // Without being shown, the next window already takes the stored maximised state.
        w = frmHelp::get();
        QVERIFY(w->windowState() & Qt::WindowMaximized);
    }
};

QTEST_MAIN(tst_helpwindow)
#include "tst_helpwindow.moc"
