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
    // Runs once before any test. The first two checks must come before setMessages, because that
    // call fills the table every later lookup reads. modDoLivery::doLivery runs before it, and
    // later placeholder rows expect its program values.
    void initTestCase()
    {
        // env lives for the whole run, and its boxes list collects the text of each message box
        // that myMsgBox shows.
        env = std::make_unique<TestEnv>();
        // Before the table is filled every lookup is empty.
        QCOMPARE(getMessage("MSG_LOG"), QString());
        // Both lookups are empty here: no built-in table has been filled and no language lines are
        // loaded into aLangData.
        QCOMPARE(getCaption("MSG_INIT01"), QString());
        modDoLivery::doLivery();
        setMessages();
    }
    // QtTest calls init before each test function and before each data row. Each row therefore
    // starts with no loaded language lines and an empty box list.
    void init()
    {
        aLangData.clear();
        env->boxes.clear();
    }

    // Checks that the table holds 75 slots: row n sits at slot n - 1, and slot 74 is left empty.
    void tableHasEveryRowThenOneEmptySlot()
    {
        // Rows 1 to 74 in slots 0 to 73 (everyRowOfTheTable), then one empty slot.
        // The program's own log-file texts live in the language files, not here.
        QCOMPARE(aMessages.size(), 75);
        // Each slot holds the key, a pipe, then the English text. Slot 73 is row 74, the last
        // filled one.
        QCOMPARE(aMessages[73], QStringLiteral("MSG_CONNECTED|Connected"));
        QCOMPARE(aMessages[74], QString());
        // Filling it again changes nothing.
        const QList<QString> before = aMessages;
        // Refilling rebuilds the table rather than appending to it. Otherwise the size would grow
        // past 75 and the compare below would fail.
        setMessages();
        QCOMPARE(aMessages, before);
    }

    // The whole built-in table: each row's place, its key as stored and its English
    // text, letter for letter.
    void everyRowOfTheTable_data()
    {
        // id is the 1-based row number. Slot id - 1 must hold key + "|" + text.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("MSG_PALISADE04") << 1 << "MSG_PALISADE04"
            << "Unable to create a preferences database.  Your preferences will not be saved.";
        QTest::newRow("MSG_NOUPDATES") << 2 << "MSG_NOUPDATES" << "No updates available.";
        QTest::newRow("MSG_CONNECTION01") << 3 << "MSG_CONNECTION01" << "Connection Error - Too many redirects";
        QTest::newRow("MSG_CONNECTION02") << 4 << "MSG_CONNECTION02" << "Connection Error - Infinite redirects";
        QTest::newRow("MSG_CONNECTION03") << 5 << "MSG_CONNECTION03"
            << "Your proxy requires authentication.  Please configure your proxy settings and try again.";
        QTest::newRow("MSG_CONNECTION04") << 6 << "MSG_CONNECTION04" << "Authentication Required";
        QTest::newRow("MSG_LANGUAGEUPDATE") << 7 << "MSG_LANGUAGEUPDATE"
            << "The language file has been updated with version";
        QTest::newRow("MSG_TOC") << 8 << "MSG_TOC" << "Table of Contents";
        QTest::newRow("MSG_TRANSSOURCE") << 9 << "MSG_TRANSSOURCE" << "Translation Source";
        QTest::newRow("MSG_COMPUTER") << 10 << "MSG_COMPUTER" << "Computer";
        QTest::newRow("MSG_HUMAN") << 11 << "MSG_HUMAN" << "Human";
        QTest::newRow("MSG_UNKNOWN") << 12 << "MSG_UNKNOWN" << "Unknown";
        QTest::newRow("MSG_HELPDL") << 13 << "MSG_HELPDL"
            << "Please wait while the help file is downloaded.  You will only have to do this once.";
        QTest::newRow("MSG_DEFAULTUSER") << 14 << "MSG_DEFAULTUSER" << "Default";
        QTest::newRow("MSG_DEFAULTUSER2") << 15 << "MSG_DEFAULTUSER2" << "You cannot delete the default user.";
        QTest::newRow("MSG_DEFAULTUSER3") << 16 << "MSG_DEFAULTUSER3" << "Are you sure you want to delete";
        QTest::newRow("MSG_PROXY01") << 17 << "MSG_PROXY01" << "Proxy Enabled";
        QTest::newRow("MSG_PROXY02") << 18 << "MSG_PROXY02" << "Proxy Disabled";
        QTest::newRow("MSG_PROXY03") << 19 << "MSG_PROXY03" << "Auto Detect";
        QTest::newRow("MSG_PROXY04") << 20 << "MSG_PROXY04" << "Manual";
        QTest::newRow("MSG_SOCIAL") << 21 << "MSG_SOCIAL" << "Social";
        QTest::newRow("MSG_SOCIAL_RATE") << 22 << "MSG_SOCIAL_RATE" << "Rate";
        QTest::newRow("MSG_SOCIAL_TWEET") << 23 << "MSG_SOCIAL_TWEET" << "Tweet";
        QTest::newRow("MSG_SOCIAL_FOLLOW") << 24 << "MSG_SOCIAL_FOLLOW" << "Follow";
        // The key is stored with a lower-case i in SOCiAL. It stays spelled that way here so the
        // stored string compares letter for letter. Row 152 shows that the upper-case spelling
        // still finds it.
        QTest::newRow("MSG_SOCiAL_LIKE") << 25 << "MSG_SOCiAL_LIKE" << "Like";
        QTest::newRow("MSG_SOCIAL_FRIEND") << 26 << "MSG_SOCIAL_FRIEND" << "Friend";
        QTest::newRow("MSG_SOCIAL_HOMEPAGE") << 27 << "MSG_SOCIAL_HOMEPAGE" << "Homepage";
        QTest::newRow("MSG_SOCIAL_SUPPORT") << 28 << "MSG_SOCIAL_SUPPORT" << "Support";
        QTest::newRow("FRMRATE_CAPTION") << 29 << "FRMRATE_CAPTION" << "Review this app?";
        QTest::newRow("FRMRATE_LBLTHANKS") << 30 << "FRMRATE_LBLTHANKS"
            << "Thank you for trying Your Backup Program Name.";
        QTest::newRow("FRMRATE_LBLRATE") << 31 << "FRMRATE_LBLRATE"
            << "Your feedback is greatly appreciated. Would you like to leave a short review of this app?";
        QTest::newRow("FRMMAIN_MNUSOCIAL") << 32 << "FRMMAIN_MNUSOCIAL" << "Social";
        QTest::newRow("FRMMAIN_MNURATE") << 33 << "FRMMAIN_MNURATE" << "Rate";
        QTest::newRow("FRMMAIN_MNUTWEET") << 34 << "FRMMAIN_MNUTWEET" << "Tweet";
        QTest::newRow("FRMMAIN_MNUFOLLOW") << 35 << "FRMMAIN_MNUFOLLOW" << "Follow";
        QTest::newRow("FRMMAIN_MNULIKE") << 36 << "FRMMAIN_MNULIKE" << "Like";
        QTest::newRow("FRMMAIN_MNUFRIEND") << 37 << "FRMMAIN_MNUFRIEND" << "Friend";
        QTest::newRow("MSG_THANK01") << 38 << "MSG_THANK01" << "Thank you for trying";
        QTest::newRow("MSG_THANK02") << 39 << "MSG_THANK02" << "Thank you for upgrading";
        QTest::newRow("MSG_THANK03") << 40 << "MSG_THANK03" << "Your feedback is greatly appreciated.";
        QTest::newRow("MSG_THANK04") << 41 << "MSG_THANK04"
            << "Would you like to update your review for this new version?";
        QTest::newRow("MSG_THANK05") << 42 << "MSG_THANK05" << "Would you like to leave a short review of this app?";
        QTest::newRow("MSG_REVIEW") << 43 << "MSG_REVIEW" << "Review";
        QTest::newRow("MSG_CHECKOUT") << 44 << "MSG_CHECKOUT" << "I'm using this app";
        QTest::newRow("MSG_CREATED") << 45 << "MSG_CREATED" << "created by";
        QTest::newRow("MSG_LOG") << 46 << "MSG_LOG" << "Are you sure you want to clear the log file?";
        QTest::newRow("MSG_ERR01") << 47 << "MSG_ERR01" << "Error";
        QTest::newRow("MSG_ERR02") << 48 << "MSG_ERR02" << "File";
        QTest::newRow("MSG_ERR03") << 49 << "MSG_ERR03" << "Does not exist";
        QTest::newRow("MSG_ERR04") << 50 << "MSG_ERR04" << "Error loading file";
        QTest::newRow("MSG_EMVAR01") << 51 << "MSG_EMVAR01" << "Internal";
        QTest::newRow("MSG_EMVAR02") << 52 << "MSG_EMVAR02" << "External";
        QTest::newRow("MSG_EMVAR03") << 53 << "MSG_EMVAR03" << "Date";
        QTest::newRow("MSG_EMVAR04") << 54 << "MSG_EMVAR04" << "Website";
        QTest::newRow("MSG_EMVAR05") << 55 << "MSG_EMVAR05" << "Program";
        QTest::newRow("MSG_EMVAR06") << 56 << "MSG_EMVAR06" << "Company";
        QTest::newRow("MSG_EMVAR07") << 57 << "MSG_EMVAR07" << "Default";
        QTest::newRow("MSG_IPCHANGED") << 58 << "MSG_IPCHANGED" << "IP Address Changed";
        QTest::newRow("MSG_SENT") << 59 << "MSG_SENT" << "Message sent";
        QTest::newRow("MSG_EASY") << 60 << "MSG_EASY" << "Easy Mode";
        QTest::newRow("MSG_REFRESH01") << 61 << "MSG_REFRESH01" << "Refreshing";
        QTest::newRow("MSG_REFRESH02") << 62 << "MSG_REFRESH02" << "In";
        QTest::newRow("MSG_REFRESH03") << 63 << "MSG_REFRESH03" << "Seconds";
        QTest::newRow("MSG_CONN01") << 64 << "MSG_CONN01" << "Connecting";
        QTest::newRow("MSG_CONN02") << 65 << "MSG_CONN02" << "Returned";
        QTest::newRow("MSG_CONN03") << 66 << "MSG_CONN03" << "Complete";
        QTest::newRow("MSG_INIT01") << 67 << "MSG_INIT01" << "IP Address";
        QTest::newRow("MSG_INIT02") << 68 << "MSG_INIT02" << "Date";
        QTest::newRow("MSG_INIT03") << 69 << "MSG_INIT03" << "Type";
        QTest::newRow("MSG_TIMEOUT") << 70 << "MSG_TIMEOUT" << "Timeout";
        QTest::newRow("MSG_ABORT") << 71 << "MSG_ABORT" << "Connection Aborted";
        QTest::newRow("MSG_COMPOSING") << 72 << "MSG_COMPOSING" << "Composing Email";
        QTest::newRow("MSG_SSL") << 73 << "MSG_SSL" << "SSL Connected";
        QTest::newRow("MSG_CONNECTED") << 74 << "MSG_CONNECTED" << "Connected";
    }
    // Checks one row both as stored in aMessages and as returned by getMessage.
    void everyRowOfTheTable()
    {
        QFETCH(int, id);
        QFETCH(QString, key);
        QFETCH(QString, text);
        // QList::value returns an empty string for an index past the end. A short table therefore
        // fails this compare instead of reading out of range.
        QCOMPARE(aMessages.value(id - 1), key + "|" + text);
        // getMessage returns only the part after the pipe, so the key must match and the text must
        // come back unchanged.
        QCOMPARE(getMessage(key), text);
    }

    // The lookup's rules: any letter case of a key, nothing trimmed, unknown keys empty.
    void getMessageReadsTheBuiltInText_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // Keys match in any letter case: "msg_log" finds row 46.
        QTest::newRow("lower case key") << "msg_log" << "Are you sure you want to clear the log file?";
        QTest::newRow("odd tag, upper case asked") << "MSG_SOCIAL_LIKE" << "Like";
        // Keys are not trimmed. A leading or trailing blank makes the key unknown, and the result
        // is empty.
        QTest::newRow("blank before") << " MSG_LOG" << "";
        QTest::newRow("blank after") << "MSG_LOG " << "";
        QTest::newRow("empty key") << "" << "";
        QTest::newRow("unknown") << "MSG_NOPE" << "";
        // MSG_ABORT is row 71, yet MSG_ABORTED finds nothing. The key must match whole, not as a
        // prefix.
        QTest::newRow("not built in") << "MSG_ABORTED" << "";
        // This key is not among the 74 built-in rows, so getMessage gives an empty string.
        QTest::newRow("quit item not built in") << "FRMMAIN_FILEQUIT" << "";
    }
    void getMessageReadsTheBuiltInText()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(getMessage(key), text);
    }

    // Each row's lines become aLangData. getCaption scans those lines for the key's tag and falls
    // back to the built-in text only in the cases shown here.
    void getCaptionPrefersTheLoadedLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        const QStringList none;
        // With no lines loaded, the caption is the built-in text.
        QTest::newRow("built-in fallback") << none << "MSG_INIT01" << "IP Address";
        QTest::newRow("unknown key") << none << "MSG_NOPE" << "";
        // Built-in text also gets its first letter upper-cased: "created by" becomes "Created by".
        QTest::newRow("first letter upper-cased") << none << "MSG_CREATED" << "Created by";
        // The empty first line is skipped. A matching loaded line takes the place of the built-in
        // text.
        QTest::newRow("loaded line wins") << QStringList{"", "<MSG_INIT01>Adresse IP</MSG_INIT01>"}
                                          << "MSG_INIT01" << "Adresse IP";
        QTest::newRow("key in lower case") << QStringList{"<MSG_INIT01>Adresse IP</MSG_INIT01>"}
                                           << "msg_init01" << "Adresse IP";
        // The tag in the line is all upper case while the asked key is mixed case. Matching
        // ignores case both ways.
        QTest::newRow("mixed-case control key") << QStringList{"<FRMPROXY_RBPROXY1>Auto</FRMPROXY_RBPROXY1>"}
                                                << "FRMPROXY_rbProxy1" << "Auto";
        // Blanks and tabs before the opening tag do not stop the match.
        QTest::newRow("indented line") << QStringList{" \t <MSG_CONN01>Verbinden</MSG_CONN01>"}
                                       << "MSG_CONN01" << "Verbinden";
        // The scan stops at the first matching line, so a later duplicate is never read.
        QTest::newRow("first match wins") << QStringList{"<MSG_CONN01>Eins</MSG_CONN01>", "<MSG_CONN01>Zwei</MSG_CONN01>"}
                                          << "MSG_CONN01" << "Eins";
        // An empty text on the first match ends the scan of the lines. The caption then comes from
        // the built-in table ("Complete"), never from the later "Shared" line.
        QTest::newRow("empty text falls back past the shared file")
            << QStringList{"<MSG_CONN03></MSG_CONN03>", "", "<MSG_CONN03>Shared</MSG_CONN03>"} << "MSG_CONN03" << "Complete";
        // Blanks are not empty, so there is no fallback. Trimming then leaves an empty caption:
        // the fallback check comes before the trim.
        QTest::newRow("blanks only stay empty") << QStringList{"<MSG_CONN03>   </MSG_CONN03>"} << "MSG_CONN03" << "";
        // The text is trimmed at both ends, and only its first letter is upper-cased: "  hello
        // world " becomes "Hello world".
        QTest::newRow("trimmed and capitalised") << QStringList{"<MSG_X>  hello world </MSG_X>"} << "MSG_X" << "Hello world";
        // A leading digit has no upper case, so the text is left as it is.
        QTest::newRow("digit first unchanged") << QStringList{"<MSG_X>3 apples</MSG_X>"} << "MSG_X" << "3 apples";
        // The text ends at the closing tag. A '>' inside the text is kept, and anything after the
        // closing tag is dropped.
        QTest::newRow("greater-than inside text") << QStringList{"<MSG_X>a > b</MSG_X> trailing"} << "MSG_X" << "A > b";
        // A one-letter tag at the start of a line is not found. Since "A" is not built in either,
        // the result is empty.
        QTest::newRow("one-letter key at line start never found") << QStringList{"<A>x</A>"} << "A" << "";
        // Two letters are enough for the tag to be found, and "x" is capitalised to "X".
        QTest::newRow("two-letter key found") << QStringList{"<AB>x</AB>"} << "AB" << "X";
        // Without a closing tag the line is not used, and the built-in "Date" is returned.
        QTest::newRow("missing closing tag falls back") << QStringList{"<MSG_INIT02>Datu"} << "MSG_INIT02" << "Date";
        // A trailing carriage return after the closing tag is ignored.
        QTest::newRow("crlf line") << QStringList{"<MSG_INIT03>Typ</MSG_INIT03>\r"} << "MSG_INIT03" << "Typ";
        // Lines without the key's tags, even ones full of angle brackets, are skipped.
        QTest::newRow("no tags on the line") << QStringList{"just text", "<<>>"} << "MSG_INIT03" << "Type";
        // Each placeholder is replaced only at its first occurrence, so the second [ProgramName]
        // stays as written.
        QTest::newRow("first placeholder only")
            << QStringList{"<MSG_X>[ProgramName] and [ProgramName]</MSG_X>"} << "MSG_X" << "Korvane and [ProgramName]";
        // All four placeholders are filled from the program's livery values in one caption.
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

    // An empty language name yields the English entry.
    void constLangIsEnglish()
    {
        QCOMPARE(constLang(QString()), QStringLiteral("English - English"));
    }

    // myMsgBox takes the key without its MSG_ prefix and adds the prefix itself before the lookup.
    void messageBoxShowsTheCaption_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("shown");
        QTest::newRow("built-in") << QStringList() << "PALISADE04"
                                  << "Unable to create a preferences database.  Your preferences will not be saved.";
        // The box shows "Created by", the capitalised caption, not the raw row text "created by".
        QTest::newRow("through the caption") << QStringList() << "CREATED" << "Created by";
        // Loaded language lines reach the box as well, through the same caption lookup.
        QTest::newRow("loaded language") << QStringList{"<MSG_LOG>Log leeren?</MSG_LOG>"} << "LOG" << "Log leeren?";
        // Passing the full key gives "MSG_MSG_LOG", which matches nothing, so the box shows
        // "Message not found".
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
        // Exactly one box must have been shown, and it must carry the expected text.
        QCOMPARE(env->boxes, QStringList{shown});
    }

    // Checks the English language-file text that modProgramSpecific builds: one tagged line per
    // message, in the file's own order.
    void englishFileMessageLines()
    {
        const QString text = modProgramSpecific::getMessages();
        // The text must end with a line end, so that the last line is complete.
        QVERIFY(text.endsWith('\n'));
        const QStringList lines = text.split('\n');
        QCOMPARE(lines.size(), 31);  // 30 lines and the empty piece after the last line end
        QCOMPARE(lines[0], QStringLiteral("<MSG_PALISADE04>Unable to create a preferences database.  "
                                          "Your preferences will not be saved.</MSG_PALISADE04>"));
        // MSG_LOG comes second here, although it is row 46 of the built-in table. The two orders
        // are independent.
        QCOMPARE(lines[1], QStringLiteral("<MSG_LOG>Are you sure you want to clear the log file?</MSG_LOG>"));
        QCOMPARE(lines[29], QStringLiteral("<MSG_CONNECTED>Connected</MSG_CONNECTED>"));
    }
};

// QTEST_MAIN supplies main. The moc include is needed because this Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(tst_messages)
#include "tst_messages.moc"
