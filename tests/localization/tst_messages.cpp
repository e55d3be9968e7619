// The built-in message table, caption lookup and the message box.
#include "TestEnv.h"

#include "core/modDoLivery.h"
#include "core/modLivery.h"
#include "core/modProgramSpecific.h"
#include "localization/modLanguages.h"

#include <QtTest>

using namespace modLanguages;

class tst_messages : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>();
        // Before the table is filled every lookup is empty.
        QCOMPARE(getMessage("MSG_LOG"), QString());
        QCOMPARE(getCaption("MSG_INIT01"), QString());
        modDoLivery::doLivery();
        setMessages();
    }
    void init()
    {
        aLangData.clear();
        env->boxes.clear();
    }

    void tableHasEveryRowThenOneEmptySlot()
    {
        QCOMPARE(aMessages.size(), 77);
        QCOMPARE(aMessages.first(), QStringLiteral(
            "MSG_PALISADE04|Unable to create a preferences database.  Your preferences will not be saved."));
        QCOMPARE(aMessages[24], QStringLiteral("MSG_SOCiAL_LIKE|Like"));
        QCOMPARE(aMessages[45], QStringLiteral("MSG_LOG|Are you sure you want to clear the log file?"));
        QCOMPARE(aMessages[51],
                 QStringLiteral("MSG_LOGWRITE|Cannot write the log file, changes are not saved:"));
        QCOMPARE(aMessages[75], QStringLiteral("MSG_CONNECTED|Connected"));
        QCOMPARE(aMessages[76], QString());
        // Filling it again changes nothing.
        const QList<QString> before = aMessages;
        setMessages();
        QCOMPARE(aMessages, before);
    }

    void getMessageReadsTheBuiltInText_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("lower case key") << "msg_log" << "Are you sure you want to clear the log file?";
        QTest::newRow("two spaces kept") << "MSG_CONNECTION03"
                                         << "Your proxy requires authentication.  Please configure your proxy settings and try again.";
        QTest::newRow("help download") << "MSG_HELPDL"
                                       << "Please wait while the help file is downloaded.  You will only have to do this once.";
        QTest::newRow("odd tag, upper case asked") << "MSG_SOCIAL_LIKE" << "Like";
        QTest::newRow("odd tag, as stored") << "MSG_SOCiAL_LIKE" << "Like";
        QTest::newRow("lower first letter kept") << "MSG_CREATED" << "created by";
        QTest::newRow("window-key form") << "FRMRATE_CAPTION" << "Review this app?";
        QTest::newRow("apostrophe") << "MSG_CHECKOUT" << "I'm using this app";
        QTest::newRow("last row") << "MSG_CONNECTED" << "Connected";
        QTest::newRow("abort") << "MSG_ABORT" << "Connection Aborted";
        QTest::newRow("blank before") << " MSG_LOG" << "";
        QTest::newRow("blank after") << "MSG_LOG " << "";
        QTest::newRow("empty key") << "" << "";
        QTest::newRow("unknown") << "MSG_NOPE" << "";
        QTest::newRow("not built in") << "MSG_ABORTED" << "";
        QTest::newRow("quit item not built in") << "FRMMAIN_FILEQUIT" << "";
    }
    void getMessageReadsTheBuiltInText()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(getMessage(key), text);
    }

    void getCaptionPrefersTheLoadedLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        const QStringList none;
        QTest::newRow("built-in fallback") << none << "MSG_INIT01" << "IP Address";
        QTest::newRow("unknown key") << none << "MSG_NOPE" << "";
        QTest::newRow("first letter upper-cased") << none << "MSG_CREATED" << "Created by";
        QTest::newRow("loaded line wins") << QStringList{"", "<MSG_INIT01>Adresse IP</MSG_INIT01>"}
                                          << "MSG_INIT01" << "Adresse IP";
        QTest::newRow("key in lower case") << QStringList{"<MSG_INIT01>Adresse IP</MSG_INIT01>"}
                                           << "msg_init01" << "Adresse IP";
        QTest::newRow("mixed-case control key") << QStringList{"<FRMPROXY_RBPROXY1>Auto</FRMPROXY_RBPROXY1>"}
                                                << "FRMPROXY_rbProxy1" << "Auto";
        QTest::newRow("indented line") << QStringList{" \t <MSG_CONN01>Verbinden</MSG_CONN01>"}
                                       << "MSG_CONN01" << "Verbinden";
        QTest::newRow("first match wins") << QStringList{"<MSG_CONN01>Eins</MSG_CONN01>", "<MSG_CONN01>Zwei</MSG_CONN01>"}
                                          << "MSG_CONN01" << "Eins";
        QTest::newRow("empty text falls back past the shared file")
            << QStringList{"<MSG_CONN03></MSG_CONN03>", "", "<MSG_CONN03>Shared</MSG_CONN03>"} << "MSG_CONN03" << "Complete";
        QTest::newRow("blanks only stay empty") << QStringList{"<MSG_CONN03>   </MSG_CONN03>"} << "MSG_CONN03" << "";
        QTest::newRow("trimmed and capitalised") << QStringList{"<MSG_X>  hello world </MSG_X>"} << "MSG_X" << "Hello world";
        QTest::newRow("digit first unchanged") << QStringList{"<MSG_X>3 apples</MSG_X>"} << "MSG_X" << "3 apples";
        QTest::newRow("greater-than inside text") << QStringList{"<MSG_X>a > b</MSG_X> trailing"} << "MSG_X" << "A > b";
        QTest::newRow("one-letter key at line start never found") << QStringList{"<A>x</A>"} << "A" << "";
        QTest::newRow("two-letter key found") << QStringList{"<AB>x</AB>"} << "AB" << "X";
        QTest::newRow("missing closing tag falls back") << QStringList{"<MSG_INIT02>Datu"} << "MSG_INIT02" << "Date";
        QTest::newRow("crlf line") << QStringList{"<MSG_INIT03>Typ</MSG_INIT03>\r"} << "MSG_INIT03" << "Typ";
        QTest::newRow("no tags on the line") << QStringList{"just text", "<<>>"} << "MSG_INIT03" << "Type";
        QTest::newRow("first placeholder only")
            << QStringList{"<MSG_X>[ProgramName] and [ProgramName]</MSG_X>"} << "MSG_X" << "Korvane and [ProgramName]";
        QTest::newRow("every placeholder")
            << QStringList{"<MSG_X>[ProgramName] [CompanyName] [Website] [WebsiteURL]</MSG_X>"} << "MSG_X"
            << "Korvane Ostrell Korvane Website http://www.ostrell.com/welcome/?r=s";
    }
    void getCaptionPrefersTheLoadedLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, key);
        QFETCH(QString, caption);
        aLangData = lines;
        // The website address follows the build's host setting.
        if (caption.contains("http://"))
            caption.replace("http://www.ostrell.com/welcome/?r=s", modLivery::lvWebsiteURL);
        QCOMPARE(getCaption(key), caption);
    }

    void constLangIsEnglish()
    {
        QCOMPARE(constLang(QString()), QStringLiteral("English - English"));
    }

    void messageBoxShowsTheCaption_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("shown");
        QTest::newRow("built-in") << QStringList() << "PALISADE04"
                                  << "Unable to create a preferences database.  Your preferences will not be saved.";
        QTest::newRow("through the caption") << QStringList() << "CREATED" << "Created by";
        QTest::newRow("loaded language") << QStringList{"<MSG_LOG>Log leeren?</MSG_LOG>"} << "LOG" << "Log leeren?";
        QTest::newRow("prefix doubled") << QStringList() << "MSG_LOG" << "Message not found";
        QTest::newRow("unknown") << QStringList() << "NOPE" << "Message not found";
    }
    void messageBoxShowsTheCaption()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, id);
        QFETCH(QString, shown);
        aLangData = lines;
        myMsgBox(id);
        QCOMPARE(env->boxes, QStringList{shown});
    }

    void englishFileMessageLines()
    {
        const QString text = modProgramSpecific::getMessages();
        QVERIFY(text.endsWith('\n'));
        const QStringList lines = text.split('\n');
        QCOMPARE(lines.size(), 33);  // 32 lines and the empty piece after the last line end
        QCOMPARE(lines[0], QStringLiteral("<MSG_PALISADE04>Unable to create a preferences database.  "
                                          "Your preferences will not be saved.</MSG_PALISADE04>"));
        QCOMPARE(lines[1], QStringLiteral("<MSG_LOG>Are you sure you want to clear the log file?</MSG_LOG>"));
        QCOMPARE(lines[31], QStringLiteral("<MSG_CONNECTED>Connected</MSG_CONNECTED>"));
    }
};

QTEST_MAIN(tst_messages)
#include "tst_messages.moc"
