// The translation web service client against a scripted service on loopback: the
// three downloads, the update download, the update check and the addresses it
// composes; and the browser opener that those addresses go to.
#include "LanguageText.h"
#include "ScriptedHttpServer.h"
#include "TestEnv.h"

#include "core/modLivery.h"
#include "core/modProgramSpecific.h"
#include "help/frmLangs.h"
#include "localization/modLanguages.h"
#include "platform/Browser.h"

#include <QFileInfo>
#include <QtTest>

using namespace modLanguages;

// Registers HttpReply with Qt's meta-type system so that QTest::addColumn<HttpReply> can use it as
// a column type in the data-driven test below.
Q_DECLARE_METATYPE(HttpReply)

namespace {

// Text put into a user file before a download. A failed download must leave the file equal to this
// text, which shows the file was never rewritten.
const QString kOld = QStringLiteral("the user's file, kept whole");

// Builds a small language document with one German group holding a single item. The version goes
// into the file head and defaults to "2.0".
QString languageDocument(const QString& version = QStringLiteral("2.0"))
{
    return languageFileHead(version) + languageGroup("de", "German - Deutsch", {"<MSG_CONN01>Verbinde</MSG_CONN01>"});
}

// Returns the path and query that the scripted service recorded for a request. Tests compare these
// with the addresses the client is expected to compose.
QByteArray targetOf(const HttpRequest& r)
{
    return r.target;
}

} // namespace

// Each test runs against a fresh TestEnv and a fresh loopback service made in init, so routes,
// recorded requests and written files never carry over from one test to the next.
class tst_translationservice : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // Its routes and fallback decide every reply. It records each request in order of arrival, so
    // a test can check which addresses were asked for and in what order.
    std::unique_ptr<ScriptedHttpServer> service;

    // Downloads are stored in the test environment's program folder, so every user file is looked
    // up there.
    QString file(const QString& name) const { return env->programFolder() + "/" + name; }

    // Collects the targets of all requests received since the service was made or last cleared,
    // keeping their order.
    QList<QByteArray> targets() const
    {
        QList<QByteArray> out;
        for (const HttpRequest& r : service->requests())
            out << targetOf(r);
        return out;
    }

private slots:
    // The environment and core are set up before the service. The service must exist before its
    // address can become translationService.
    void init()
    {
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
        service = std::make_unique<ScriptedHttpServer>();
        // Sends every request from the client to the loopback service.
        translationService = service->url(QString());
        // The expected targets are built from these values. For example, id 96 with langVersion
        // "1.0" gives /view.asp?doc_id=96&version=1.0.
        modProgramSpecific::lvLanguageID = 96;
        modProgramSpecific::lvLanguageHelpID = 94;
        langVersion = "1.0";
        langVersionGlobal = "1.1";
        // The blank in "1 b" is sent percent-encoded, so the help target reads version=1%20b.
        helpVersion = "1 b";
        strLangShort = "en";
    }
    void cleanup()
    {
        service.reset();
        env.reset();
        // Puts back the ids that documentZeroWritesOneBlankWithoutAsking sets to 0.
        modProgramSpecific::lvLanguageID = 96;
        modProgramSpecific::lvLanguageHelpID = 94;
    }

    void downloadStoresTheWholeTrimmedDocument_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("fileName");
        // The which column indexes the download table in the test: 0 is the program file, 1 the
        // help file and 2 the shared file. The shared file asks for doc_id=100 and takes its
        // version from langVersionGlobal.
        QTest::newRow("program language file") << 0 << QByteArray("/view.asp?doc_id=96&version=1.0") << "Localization.xml";
        QTest::newRow("help file, version sent as recorded")
            << 1 << QByteArray("/view.asp?doc_id=94&version=1%20b") << "Help.xml";
        QTest::newRow("shared language file") << 2 << QByteArray("/view.asp?doc_id=100&version=1.1")
                                              << "LocalizationGlobal.xml";
    }
    void downloadStoresTheWholeTrimmedDocument()
    {
        QFETCH(int, which);
        QFETCH(QByteArray, target);
        QFETCH(QString, fileName);
        // Blank lines around the document go; text before the declaration stays.
        const QString document = "leading words " + languageDocument();
        // The body is wrapped in CR LF, LF, blanks and trailing newlines. Only that surrounding
        // whitespace may go: the stored file must equal document.trimmed(), and the "leading
        // words" before the declaration stay.
        service->route(target, HttpReply::ok(("\r\n\n  " + document + "\n\n").toUtf8(), "text/xml"));
        QVERIFY(writeTextFile(file(fileName), kOld));

        // Function-pointer table in the same order as the which values in the data rows.
        bool (*const downloads[])() = {DownloadLanguageLocal, DownloadLanguageHelp, downloadLanguageShared};
        QVERIFY(downloads[which]());
        QCOMPARE(readTextFile(file(fileName)), document.trimmed());
        // Exactly one request is made, with the expected target, so a successful download makes no
        // second call.
        QCOMPARE(targets(), QList<QByteArray>{target});
    }

    // A reply that is not a whole language document leaves the file exactly as it
    // was, and the download reports the failure.
    void unusableRepliesLeaveTheFileUntouched_data()
    {
        QTest::addColumn<HttpReply>("reply");
        // The 404 and 500 rows carry a whole, valid document. A document is rejected when its
        // status is an error, and not only when its body is unusable.
        const QByteArray whole = languageDocument().toUtf8();
        QTest::newRow("error page with a document") << HttpReply::withStatus(404, "Not Found", whole);
        QTest::newRow("server error with a document") << HttpReply::withStatus(500, "Oops", whole);
        QTest::newRow("not a document") << HttpReply::ok("<html>maintenance</html>");
        QTest::newRow("empty body") << HttpReply::ok("");
        QTest::newRow("declaration but no group") << HttpReply::ok("<?xml version=\"1.0\"?><XML_DIZ_INFO>");
        // The body ends just before the closing items tag of its only group.
        QTest::newRow("cut inside a group") << HttpReply::ok(whole.left(whole.indexOf("</TRANSLATION_ITEMS>")));
        QTest::newRow("group without its name") << HttpReply::ok("<?xml?><LANGUAGE_GROUP></LANGUAGE_GROUP>");
        HttpReply cut = HttpReply::ok(whole);
        // CutShort: the connection ends inside the body.
        cut.mode = HttpReply::Mode::CutShort;
        QTest::newRow("connection ends inside the body") << cut;
        // A default reply in CloseNoReply mode: the connection closes without any reply being
        // sent.
        HttpReply dropped;
        dropped.mode = HttpReply::Mode::CloseNoReply;
        QTest::newRow("connection closed without a reply") << dropped;
    }
    void unusableRepliesLeaveTheFileUntouched()
    {
        QFETCH(HttpReply, reply);
        // The same reply answers every target, so all three single downloads and the combined
        // update download receive it.
        service->setFallback([reply](const HttpRequest&) { return reply; });
        for (const char* name : {"Localization.xml", "Help.xml", "LocalizationGlobal.xml"})
            QVERIFY(writeTextFile(file(name), kOld + name));

        QVERIFY(!DownloadLanguageLocal());
        QVERIFY(!DownloadLanguageHelp());
        QVERIFY(!downloadLanguageShared());
        QVERIFY(!downloadLanguageFiles());
        for (const char* name : {"Localization.xml", "Help.xml", "LocalizationGlobal.xml"})
            QCOMPARE(readTextFile(file(name)), kOld + name);
    }

    void unreachableServiceLeavesTheFilesUntouched()
    {
        // Points the client at the address from TestEnv::refusedAddress. Every download is
        // expected to fail there.
        translationService = TestEnv::refusedAddress(QString());
        QVERIFY(writeTextFile(file("Localization.xml"), kOld));
        QVERIFY(!DownloadLanguageLocal());
        // Help.xml is absent both before and after the call: a failed help download creates no
        // file.
        QVERIFY(!QFileInfo::exists(file("Help.xml")));
        QVERIFY(!DownloadLanguageHelp());
        QVERIFY(!QFileInfo::exists(file("Help.xml")));
        QCOMPARE(readTextFile(file("Localization.xml")), kOld);
    }

    void documentZeroWritesOneBlankWithoutAsking()
    {
        // With a document id of 0, each download writes a single blank into its file and returns
        // true without sending any request.
        modProgramSpecific::lvLanguageID = 0;
        modProgramSpecific::lvLanguageHelpID = 0;
        QVERIFY(DownloadLanguageHelp());
        QVERIFY(DownloadLanguageLocal());
        QCOMPARE(readTextFile(file("Help.xml")), QStringLiteral(" "));
        QCOMPARE(readTextFile(file("Localization.xml")), QStringLiteral(" "));
        QVERIFY(service->requests().isEmpty());
    }

    void updateDownloadAsksForTheMissingHelpFirst()
    {
        // Every target gets a valid document. With no Help.xml present, the update download asks
        // for help (94) first, then the program file (96), then the shared file (100).
        service->setFallback([](const HttpRequest&) { return HttpReply::ok(languageDocument().toUtf8()); });
        QVERIFY(downloadLanguageFiles());
        QCOMPARE(targets(), (QList<QByteArray>{"/view.asp?doc_id=94&version=1%20b", "/view.asp?doc_id=96&version=1.0",
                                               "/view.asp?doc_id=100&version=1.1"}));

        // With the help file there, only the two language files; one that fails
        // makes the whole fail, while the other is still written.
        service->clearRequests();
        QVERIFY(writeTextFile(file("Localization.xml"), kOld));
        // Only the program target gets a 503. The shared target still gets the valid fallback, and
        // both are still asked for, so the first failure does not stop the second download.
        service->route("/view.asp?doc_id=96&version=1.0", HttpReply::withStatus(503, "Busy", ""));
        QVERIFY(writeTextFile(file("LocalizationGlobal.xml"), kOld));
        QVERIFY(!downloadLanguageFiles());
        QCOMPARE(targets(), (QList<QByteArray>{"/view.asp?doc_id=96&version=1.0", "/view.asp?doc_id=100&version=1.1"}));
        QCOMPARE(readTextFile(file("Localization.xml")), kOld);
        // The shared file is stored trimmed, as in downloadStoresTheWholeTrimmedDocument.
        QCOMPARE(readTextFile(file("LocalizationGlobal.xml")), languageDocument().trimmed());
    }

    void updateCheck_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("newer");
        // Only the text before the bar in the reply is the version; "rest" after it is ignored.
        // The pieces compare as numbers: 10 is more than 9, so "1.10" is newer than "1.9", whereas
        // comparing them as text would not make it so.
        QTest::newRow("minor numbers compare as numbers") << "1.9" << QByteArray("1.10|rest") << true;
        QTest::newRow("higher major") << "1.2" << QByteArray("2.0|") << true;
        QTest::newRow("same") << "1.2" << QByteArray("1.2|") << false;
        QTest::newRow("older at the service") << "1.3" << QByteArray("1.2|") << false;
        // Only a service version above the installed one counts: an installed 2.0 against a
        // service 1.5 gives false.
        QTest::newRow("installed major above the service's is kept") << "2.0" << QByteArray("1.5|") << false;
        // Only the first two pieces are compared. "1.2.7" equals an installed "1.2", but is newer
        // than "1.1".
        QTest::newRow("third piece ignored") << "1.2" << QByteArray("1.2.7|") << false;
        QTest::newRow("third piece ignored, newer") << "1.1" << QByteArray("1.2.7|") << true;
        // An installed version of "0" never reports an update, however high the service version
        // is.
        QTest::newRow("no language file loaded yet") << "0" << QByteArray("9.9|") << false;
        QTest::newRow("reply without a bar") << "1.0" << QByteArray("2.0") << false;
        QTest::newRow("version without a dot") << "1.0" << QByteArray("2|") << false;
        QTest::newRow("pieces that are not numbers") << "1.0" << QByteArray("a.b|") << false;
        QTest::newRow("garbage") << "1.0" << QByteArray("<html>|</html>") << false;
        QTest::newRow("installed version that is not numbers") << "x.y" << QByteArray("2.0|") << false;
    }
    void updateCheck()
    {
        QFETCH(QString, installed);
        QFETCH(QByteArray, reply);
        QFETCH(bool, newer);
        langVersion = installed;
        service->setFallback([reply](const HttpRequest&) { return HttpReply::ok(reply, "text/plain"); });
        QCOMPARE(frmLangs::newLangVersion(), newer);
        // One request per check. Its address is /checkvers.asp?doc_id=96&vers= followed by the
        // installed version exactly as it is held.
        QCOMPARE(targets(), QList<QByteArray>{("/checkvers.asp?doc_id=96&vers=" + installed).toUtf8()});
    }

    void updateCheckWithoutTheService()
    {
        translationService = TestEnv::refusedAddress(QString());
        QVERIFY(!frmLangs::newLangVersion());
    }

    void translatorFragment_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("website");
        QTest::addColumn<QString>("fragment");
        // The host here is written in mixed letter case and still gets the fragment. The fragment
        // names the pair "en" and the current code; an "en" code or an empty code adds none.
        QTest::newRow("translating site, German") << "de" << "http://www.Ostrell.NET/" << "#googtrans/en/de";
        QTest::newRow("other translating site") << "fr" << "http://korvane.net/x" << "#googtrans/en/fr";
        QTest::newRow("translating site, English") << "en" << "http://www.ostrell.net/" << "";
        QTest::newRow("translating site, no code") << "" << "http://www.ostrell.net/" << "";
        // "<brand>" leaves lvWebsiteURL as TestEnv::setUpCore set it. With that address, no
        // fragment is added.
        QTest::newRow("this brand's site") << "de" << "<brand>" << "";
    }
    void translatorFragment()
    {
        QFETCH(QString, code);
        QFETCH(QString, website);
        QFETCH(QString, fragment);
        if (website != "<brand>")
            modLivery::lvWebsiteURL = website;
        strLangShort = code;
        QCOMPARE(webLangString(), fragment);
        // The fragment is added after the query: service address + "/addtrans.asp?doc_id=96" +
        // fragment.
        QCOMPARE(addTranslationAddress(), service->url("/addtrans.asp?doc_id=96") + fragment);
    }

    void browserOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        // Only http and https addresses with a host are opened, and the scheme is matched in any
        // letter case. Every other scheme, a bare word and an empty string are refused.
        QTest::newRow("http") << "http://127.0.0.1:1/addtrans.asp?doc_id=96#googtrans/en/de" << true;
        QTest::newRow("https, any letter case") << "HTTPS://127.0.0.1/" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("other scheme") << "ftp://127.0.0.1/" << false;
        QTest::newRow("no host") << "http://" << false;
        QTest::newRow("bare word") << "addtrans.asp" << false;
        QTest::newRow("empty") << "" << false;
    }
    void browserOpensOnlyWebAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        QCOMPARE(platform::ShowURL(address), opened);
        // env->browsed records each address that was handed on for opening: exactly one entry when
        // accepted, none when refused.
        QCOMPARE(env->browsed.size(), opened ? 1 : 0);
    }
};

QTEST_MAIN(tst_translationservice)
#include "tst_translationservice.moc"
