// The SMTP client's dialogue against a scripted server: silence, refusals,
// hang-ups, success codes, replies out of turn (before STARTTLS and after), a
// server that never gets anywhere, replies cut into pieces, addresses that could
// end a command, a port where nobody listens.
#include "ScriptedSmtpServer.h"
#include "SmtpHost.h"
#include "TestCertificates.h"
#include "TestEnv.h"

#include "localization/modLanguages.h"
#include "platform/Network.h"

#include <QTcpServer>
#include <QtTest>

Q_DECLARE_METATYPE(ScriptedSmtpServer::Tls)

namespace {

const QString kFrom = QStringLiteral("korvane@example.test");
const QString kTo = QStringLiteral("owner@example.test");

QList<QByteArray> plainDialogue(bool delivered)
{
    QList<QByteArray> out = {"HELO SendingMail", "MAIL FROM:<korvane@example.test>",
                             "RCPT TO:<owner@example.test>", "DATA"};
    if (delivered)
        out << "QUIT";
    return out;
}

} // namespace

class tst_smtp_dialogue : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

    std::shared_ptr<clsSMTP> send(SmtpHost& host, quint16 port, const QString& from = kFrom,
                                  const QString& to = kTo)
    {
        auto client = host.newClient();
        client->Send(QStringLiteral("Korvane - IP Address Changed"),
                     QStringLiteral("Internal: 10.0.0.5\n.\n.leading dot\n"), QStringLiteral("Korvane"), from, to,
                     QStringLiteral("127.0.0.1"), port, false, QString(), QString(), false, 0);
        return client;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
    }

    void cleanup()
    {
        modLanguages::aLangData.clear();
        env.reset();
    }

    void silenceEndsAfterFifteenTicks()
    {
        // The shipped English language file names the abort row.
        modLanguages::createLanguageFiles();
        modLanguages::ListLangs();
        modLanguages::LoadLang(QStringLiteral("English - English"));
        ScriptedSmtpServer server;
        server.greeting = {};
        SmtpHost host(20);
        auto client = send(host, server.port());
        QVERIFY(SmtpHost::waitForOutcome(*client));

        QStringList expected = {QStringLiteral("Connected")};
        for (int i = 1; i <= 15; ++i)
            expected << QString::number(i) + QStringLiteral("...");
        expected << QStringLiteral("Connection Aborted") << QStringLiteral("Timeout");
        QCOMPARE(SmtpHost::transcript(*client), expected);
        QVERIFY(!client->Delivered);
        QCOMPARE(client->OutcomeText(), QStringLiteral("Error: Timeout"));
        QVERIFY(!host.timer.isActive());
        QCOMPARE(host.tcp.state(), QAbstractSocket::UnconnectedState);
        QTRY_VERIFY(server.clientClosed);
    }

    // What one reply at one step makes of the message: refusals end with QUIT and
    // a closed connection, a server that hangs up before it has taken the message
    // is a failure, and every success code moves the dialogue on.
    void repliesDecideTheOutcome_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QList<QByteArray>>("reply");
        QTest::addColumn<QList<QByteArray>>("expectedCommands");
        QTest::addColumn<QString>("expectedReason");  // empty: delivered
        QTest::addColumn<QString>("lastRow");         // of the transcript
        using L = QList<QByteArray>;
        const QString hungUp = QStringLiteral("The remote host closed the connection");
        QTest::newRow("550 to RCPT TO")
            << QByteArray("RCPT") << L{"550 5.1.1 No such user here\r\n"}
            << L{"HELO SendingMail", "MAIL FROM:<korvane@example.test>", "RCPT TO:<owner@example.test>", "QUIT"}
            << "550 5.1.1 No such user here" << "QUIT";
        QTest::newRow("421 greeting") << QByteArray() << L{"421 4.3.2 Service not available\r\n"} << L{"QUIT"}
                                      << "421 4.3.2 Service not available" << "QUIT";
        QTest::newRow("554 after the end of data")
            << QByteArray(".") << L{"554 5.7.1 Rejected\r\n"} << (plainDialogue(false) << "QUIT")
            << "554 5.7.1 Rejected" << "QUIT";
        QTest::newRow("multi-line 550 to MAIL FROM")
            << QByteArray("MAIL") << L{"550-5.7.1 Sender refused\r\n550 5.7.1 See policy\r\n"}
            << L{"HELO SendingMail", "MAIL FROM:<korvane@example.test>", "QUIT"}
            << "550-5.7.1 Sender refused 550 5.7.1 See policy" << "QUIT";
        QTest::newRow("not SMTP") << QByteArray("HELO") << L{"hello there\r\n"}
                                  << L{"HELO SendingMail", "QUIT"} << "Unexpected reply: hello there" << "QUIT";
        QTest::newRow("a success that answers nothing")
            << QByteArray("MAIL") << L{"235 2.7.0 Fine\r\n"}
            << L{"HELO SendingMail", "MAIL FROM:<korvane@example.test>", "QUIT"}
            << "Unexpected reply: 235 2.7.0 Fine" << "QUIT";
        // Each step takes only the replies its command can have.
        QTest::newRow("250 greeting") << QByteArray() << L{"250 OK\r\n"} << L{"QUIT"}
                                      << "Unexpected reply: 250 OK" << "QUIT";
        QTest::newRow("235 to HELO without a login")
            << QByteArray("HELO") << L{"235 2.7.0 Fine\r\n"} << L{"HELO SendingMail", "QUIT"}
            << "Unexpected reply: 235 2.7.0 Fine" << "QUIT";
        QTest::newRow("a second greeting after MAIL FROM")
            << QByteArray("MAIL") << L{"220 scripted ESMTP\r\n"}
            << L{"HELO SendingMail", "MAIL FROM:<korvane@example.test>", "QUIT"}
            << "Unexpected reply: 220 scripted ESMTP" << "QUIT";
        // The message is through; QUIT is not said twice.
        QTest::newRow("250 to QUIT") << QByteArray("QUIT") << L{"250 OK\r\n", "221 Bye\r\n"}
                                     << plainDialogue(true) << QString() << "250 OK";
        QTest::newRow("hang-up after RCPT TO")
            << QByteArray("RCPT") << L{ScriptedSmtpServer::HangUp}
            << L{"HELO SendingMail", "MAIL FROM:<korvane@example.test>", "RCPT TO:<owner@example.test>"} << hungUp
            << hungUp;
        QTest::newRow("hang-up after the end of data without a reply")
            << QByteArray(".") << L{ScriptedSmtpServer::HangUp} << plainDialogue(false) << hungUp << hungUp;
        QTest::newRow("bare 250 to MAIL FROM")
            << QByteArray("MAIL") << L{"250\r\n"} << plainDialogue(true) << QString() << "221 Bye";
        QTest::newRow("251 to RCPT TO") << QByteArray("RCPT") << L{"251 2.1.5 User not local; will forward\r\n"}
                                        << plainDialogue(true) << QString() << "221 Bye";
    }

    void repliesDecideTheOutcome()
    {
        QFETCH(QByteArray, command);
        QFETCH(QList<QByteArray>, reply);
        QFETCH(QList<QByteArray>, expectedCommands);
        QFETCH(QString, expectedReason);
        QFETCH(QString, lastRow);
        ScriptedSmtpServer server;
        if (command.isEmpty())
            server.greeting = reply;
        else
            server.reply(command, reply);
        if (command != "QUIT")
            server.reply("QUIT", {"221 Bye\r\n"});
        SmtpHost host;
        auto client = send(host, server.port());
        QVERIFY(SmtpHost::waitForOutcome(*client));

        const bool delivered = expectedReason.isEmpty();
        QCOMPARE(client->Delivered, delivered);
        QCOMPARE(client->FailReason, expectedReason);
        QCOMPARE(client->OutcomeText(), delivered ? QStringLiteral("Message sent") : "Error: " + expectedReason);
        QTRY_VERIFY(server.clientClosed);
        QCOMPARE(server.commands, expectedCommands);
        // A failure closes at once; after a delivery the server's goodbye and its
        // hang-up may reach the client after the server saw its own end close.
        if (delivered)
            QTRY_COMPARE(host.tcp.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(host.tcp.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(!host.timer.isActive());
        QCOMPARE(SmtpHost::transcript(*client).last(), lastRow);
    }

    // With SSL asked for on a port that starts in clear, whatever the server says
    // before the connection is encrypted, only the greeting, STARTTLS and QUIT go
    // out: no login, address or message.
    void nothingGoesOutInClearBeforeStartTls_data()
    {
        QTest::addColumn<QByteArray>("command");  // empty: the greeting
        QTest::addColumn<QList<QByteArray>>("reply");
        QTest::addColumn<QString>("expectedReason");
        using L = QList<QByteArray>;
        const QString early = QStringLiteral(
            "Reply out of turn before the connection was encrypted (no login, address or message was sent): ");
        const QString noOffer = QStringLiteral(
            "The server does not offer STARTTLS (no login, address or message was sent)");
        QTest::newRow("greeting 235") << QByteArray() << L{"235 2.7.0 Accepted\r\n"} << early + "235 2.7.0 Accepted";
        QTest::newRow("greeting 250") << QByteArray() << L{"250 scripted\r\n"} << noOffer;
        QTest::newRow("greeting 334") << QByteArray() << L{"334 VXNlcm5hbWU6\r\n"} << early + "334 VXNlcm5hbWU6";
        QTest::newRow("greeting 354") << QByteArray() << L{"354 Go ahead\r\n"} << early + "354 Go ahead";
        QTest::newRow("EHLO 235") << QByteArray("EHLO") << L{"235 2.7.0 Accepted\r\n"}
                                  << early + "235 2.7.0 Accepted";
        QTest::newRow("EHLO 250 without STARTTLS") << QByteArray("EHLO") << L{"250-scripted\r\n250 AUTH LOGIN\r\n"}
                                                   << noOffer;
        QTest::newRow("EHLO multi-line 250 ending in 235")
            << QByteArray("EHLO") << L{"250-scripted\r\n250-STARTTLS\r\n235 2.7.0 Accepted\r\n"}
            << early + "250-scripted 250-STARTTLS 235 2.7.0 Accepted";
        QTest::newRow("EHLO 334") << QByteArray("EHLO") << L{"334 VXNlcm5hbWU6\r\n"} << early + "334 VXNlcm5hbWU6";
        QTest::newRow("EHLO 354") << QByteArray("EHLO") << L{"354 Go ahead\r\n"} << early + "354 Go ahead";
        QTest::newRow("STARTTLS 235") << QByteArray("STARTTLS") << L{"235 2.7.0 Accepted\r\n"}
                                      << early + "235 2.7.0 Accepted";
        QTest::newRow("STARTTLS 250") << QByteArray("STARTTLS") << L{"250 OK\r\n"} << early + "250 OK";
        QTest::newRow("STARTTLS 334") << QByteArray("STARTTLS") << L{"334 VXNlcm5hbWU6\r\n"}
                                      << early + "334 VXNlcm5hbWU6";
        QTest::newRow("STARTTLS 354") << QByteArray("STARTTLS") << L{"354 Go ahead\r\n"} << early + "354 Go ahead";
    }

    void nothingGoesOutInClearBeforeStartTls()
    {
        QFETCH(QByteArray, command);
        QFETCH(QList<QByteArray>, reply);
        QFETCH(QString, expectedReason);
        ScriptedSmtpServer server;
        server.reply("EHLO", {"250-scripted\r\n250-AUTH LOGIN\r\n250 STARTTLS\r\n"});
        if (command.isEmpty())
            server.greeting = reply;
        else
            server.reply(command, reply);
        SmtpHost host;
        auto client = host.newClient();
        QVERIFY(client->ImplicitTLSPort != server.port());
        client->Send(QStringLiteral("s"), QStringLiteral("body\n"), QStringLiteral("Korvane"), kFrom, kTo,
                     QStringLiteral("127.0.0.1"), server.port(), true, QStringLiteral("owner"),
                     QStringLiteral("s3cret"), true, 0);
        QVERIFY(SmtpHost::waitForOutcome(*client));
        QTRY_VERIFY(server.clientClosed);

        for (const QByteArray& line : server.commands) {
            const QByteArray verb = line.split(' ').first().toUpper();
            QVERIFY2(verb == "EHLO" || verb == "HELO" || verb == "STARTTLS" || verb == "QUIT", line.constData());
        }
        QVERIFY(server.messageLines.isEmpty());
        QVERIFY(!client->Delivered);
        QCOMPARE(client->FailReason, expectedReason);
        QCOMPARE(client->OutcomeText(), QStringLiteral("Error: ") + expectedReason);
        const QStringList rows = SmtpHost::transcript(*client);
        QVERIFY(!rows.contains(QStringLiteral("SSL Connected")));
        QCOMPARE(rows.last(), QStringLiteral("QUIT"));
        QCOMPARE(host.tcp.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(!host.timer.isActive());
    }

    // A server that answers every line with "220": the greeting is answered once
    // per connection and once more after STARTTLS; the next "220" ends the
    // dialogue with QUIT and a failure that shows the reply, in clear and encrypted.
    void aServerThatOnlyGreetsIsLeft_data()
    {
        QTest::addColumn<ScriptedSmtpServer::Tls>("tls");
        QTest::addColumn<bool>("auth");
        QTest::addColumn<QByteArray>("firstEhloReply");  // empty: "220" like every other
        QTest::addColumn<QList<QByteArray>>("expectedCommands");
        QTest::addColumn<QString>("expectedReason");
        using L = QList<QByteArray>;
        using Tls = ScriptedSmtpServer::Tls;
        const QString unexpected = QStringLiteral("Unexpected reply: 220 scripted ESMTP");
        QTest::newRow("in clear") << Tls::None << false << QByteArray() << L{"HELO SendingMail", "QUIT"}
                                  << unexpected;
        QTest::newRow("in clear, with login")
            << Tls::None << true << QByteArray() << L{"EHLO SendingAuthMail", "QUIT"} << unexpected;
        QTest::newRow("SSL, before STARTTLS")
            << Tls::StartTls << true << QByteArray() << L{"EHLO SendingAuthMail", "QUIT"}
            << QStringLiteral("Reply out of turn before the connection was encrypted (no login, address or "
                              "message was sent): 220 scripted ESMTP");
        QTest::newRow("SSL, after STARTTLS")
            << Tls::StartTls << true << QByteArray("250-scripted\r\n250 STARTTLS\r\n")
            << L{"EHLO SendingAuthMail", "STARTTLS", "EHLO SendingAuthMail", "QUIT"}
            << unexpected;
        QTest::newRow("SSL, TLS from the first byte")
            << Tls::Implicit << true << QByteArray() << L{"EHLO SendingAuthMail", "QUIT"} << unexpected;
    }

    void aServerThatOnlyGreetsIsLeft()
    {
        QFETCH(ScriptedSmtpServer::Tls, tls);
        QFETCH(bool, auth);
        QFETCH(QByteArray, firstEhloReply);
        QFETCH(QList<QByteArray>, expectedCommands);
        QFETCH(QString, expectedReason);
        TestCertificates certs;
        QVERIFY2(certs.error.isEmpty(), qPrintable(certs.error));
        ScriptedSmtpServer server;
        server.anyCommand = {"220 scripted ESMTP\r\n"};
        quint16 port = server.port();
        if (tls != ScriptedSmtpServer::Tls::None)
            server.useTls(tls, certs.serverConfiguration());
        if (!firstEhloReply.isEmpty())
            server.replyOnce("EHLO", {firstEhloReply});
        if (tls == ScriptedSmtpServer::Tls::Implicit) {
            // Where the program speaks TLS from the first byte.
            port = 465;
            platform::setConnectionPortOverride(QHash<quint16, quint16>{{port, server.port()}});
        }
        SmtpHost host;
        host.trust(certs.authority());
        auto client = host.newClient();
        client->Send(QStringLiteral("s"), QStringLiteral("body\n"), QStringLiteral("Korvane"), kFrom, kTo,
                     QStringLiteral("127.0.0.1"), port, auth, QStringLiteral("owner"), QStringLiteral("s3cret"),
                     tls != ScriptedSmtpServer::Tls::None, 0);
        // The bound the dialogue must keep, with room to spare.
        QVERIFY(SmtpHost::waitForOutcome(*client, 60000));
        QTRY_VERIFY(server.clientClosed);

        QCOMPARE(server.commands, expectedCommands);
        QVERIFY(server.messageLines.isEmpty());
        QCOMPARE(server.encrypted,
                 tls == ScriptedSmtpServer::Tls::Implicit || expectedCommands.contains("STARTTLS"));
        QVERIFY(!client->Delivered);
        QCOMPARE(client->FailReason, expectedReason);
        QCOMPARE(client->OutcomeText(), QStringLiteral("Error: ") + expectedReason);
        const QStringList rows = SmtpHost::transcript(*client);
        QCOMPARE(rows.mid(rows.size() - 2), (QStringList{"220 scripted ESMTP", "QUIT"}));
        QTRY_COMPARE(host.tcp.state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(host.ssl.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(!host.timer.isActive());
    }

    // A server that talks on and on gets nowhere: its words reset the silence
    // count, but the dialogue as a whole has a limit (50 ticks of the reply timer)
    // and ends there with a failure, also when the talk stops short of it and the
    // silence after would run past it.
    void aDialogueThatGoesOnTooLongIsCutOff_data()
    {
        QTest::addColumn<int>("tickMs");
        QTest::addColumn<bool>("greetingEnds");
        // A greeting of a hundred lines, one every 40 ms: four seconds of talk.
        QTest::newRow("talk beyond the limit (1 s)") << 20 << true;
        // Silent after four seconds: 15 ticks of silence would end it at 5.5 s.
        QTest::newRow("talk, then silence beyond the limit (5 s)") << 100 << false;
    }

    void aDialogueThatGoesOnTooLongIsCutOff()
    {
        QFETCH(int, tickMs);
        QFETCH(bool, greetingEnds);
        ScriptedSmtpServer server;
        server.greeting = ScriptedSmtpServer::Pieces(100, "220-still greeting\r\n");
        if (greetingEnds)
            server.greeting << "220 ready\r\n";
        SmtpHost host(tickMs);
        auto client = send(host, server.port());
        QVERIFY(SmtpHost::waitForOutcome(*client));
        QTRY_VERIFY(server.clientClosed);

        const QString reason = QStringLiteral("Timeout (the dialogue went on too long)");
        QVERIFY(!client->Delivered);
        QCOMPARE(client->FailReason, reason);
        QCOMPARE(client->OutcomeText(), QStringLiteral("Error: ") + reason);
        QCOMPARE(server.commands, QList<QByteArray>());
        const QStringList rows = SmtpHost::transcript(*client);
        QCOMPARE(rows.last(), reason);
        QVERIFY(rows.contains(QStringLiteral("220-still greeting")));
        QVERIFY(!rows.contains(QStringLiteral("15...")));
        QCOMPARE(host.tcp.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(!host.timer.isActive());
    }

    // The verdict on the message may take a server a while, and a real server is
    // silent while it checks: once the end of data is out, neither the silence
    // count nor the dialogue's limit stands between the server's taking the
    // message and the user hearing so. A message taken is never told as lost (and
    // sent again with the next change). The verdict's own limit, 600 ticks, still
    // ends a server that never answers.
    void aSlowVerdictOnTheMessageIsAwaited_data()
    {
        QTest::addColumn<int>("tickMs");
        QTest::addColumn<ScriptedSmtpServer::Pieces>("verdict");
        QTest::addColumn<bool>("delivered");
        // 20 ms ticks: 15 ticks of silence are 0.3 s, the dialogue's limit 1 s,
        // the verdict's 12 s.
        QTest::newRow("silent past the silence count and the dialogue's limit")
            << 20 << ScriptedSmtpServer::Pieces{ScriptedSmtpServer::Silence(1500), "250 queued\r\n"} << true;
        QTest::newRow("still checking, one line every 40 ms for two seconds")
            << 20 << (ScriptedSmtpServer::Pieces(50, "250-still checking\r\n") << "250 queued\r\n") << true;
        // 5 ms ticks: the verdict's limit is 3 s.
        QTest::newRow("silent past the verdict's limit")
            << 5 << ScriptedSmtpServer::Pieces{ScriptedSmtpServer::Silence(4500), "250 queued\r\n"} << false;
    }

    void aSlowVerdictOnTheMessageIsAwaited()
    {
        QFETCH(int, tickMs);
        QFETCH(ScriptedSmtpServer::Pieces, verdict);
        QFETCH(bool, delivered);
        ScriptedSmtpServer server;
        server.reply(".", verdict);
        SmtpHost host(tickMs);
        auto client = send(host, server.port());
        QVERIFY(SmtpHost::waitForOutcome(*client));

        QCOMPARE(client->Delivered, delivered);
        QTRY_VERIFY(server.clientClosed);
        if (delivered) {
            // Told as sent when the 250 came, and ended with QUIT.
            QCOMPARE(server.commands, plainDialogue(true));
            QCOMPARE(SmtpHost::transcript(*client).filter(QStringLiteral("250 queued")).size(), 1);
        } else {
            // The whole message went out; the wait for its verdict ended it.
            QVERIFY(server.messageLines.contains("Internal: 10.0.0.5"));
            QCOMPARE(client->FailReason, QStringLiteral("Timeout (the dialogue went on too long)"));
        }
    }

    // A message still on its way has not reached the server: a server that stops
    // reading it is given the silence limit, not the ten minutes of a verdict.
    void aServerThatStopsReadingTheMessageIsLeft()
    {
        ScriptedSmtpServer server;
        server.readsMessage = false;
        SmtpHost host(20);  // 15 ticks of silence: 0.3 s; the verdict's limit: 12 s
        auto client = host.newClient();
        // One line far larger than what the connection holds on its way.
        client->Send(QStringLiteral("Large"), QString(32 * 1024 * 1024, QLatin1Char('a')), QStringLiteral("Korvane"),
                     kFrom, kTo, QStringLiteral("127.0.0.1"), server.port(), false, QString(), QString(), false, 1);
        QVERIFY(SmtpHost::waitForOutcome(*client));

        QVERIFY(!client->Delivered);
        QCOMPARE(client->FailReason, QStringLiteral("Timeout"));
        QCOMPARE(server.commands, plainDialogue(false));
    }

    void repliesInPiecesAdvanceOnce()
    {
        ScriptedSmtpServer server;
        // A multi-line greeting and replies cut inside lines, inside a code and
        // between the lines of a multi-line reply: each still counts once.
        server.greeting = {"220-mail.example.test ESMTP\r\n220-second", " line\r\n", "220 ready\r\n"};
        server.reply("HELO", {"250-mail.example.test\r\n", "250-SIZE 1000000\r\n250 HELP\r\n"});
        server.reply("MAIL", {"25", "0 2.1.0 Sender OK\r\n"});
        server.reply("RCPT", {"250 2.1.5 Recipient OK", "\r\n"});
        server.reply("DATA", {"354 Go", " ahead\r\n"});
        server.reply(".", {"250-2.0.0 Queued\r", "\n250 2.0.0 as 12345\r\n"});
        SmtpHost host;
        auto client = send(host, server.port());
        QVERIFY(SmtpHost::waitForOutcome(*client));

        QVERIFY2(client->Delivered, qPrintable(client->FailReason));
        QTRY_VERIFY(server.clientClosed);
        QCOMPARE(server.commands, plainDialogue(true));
        // Lines that begin with a period go out with a second one.
        const qsizetype body = server.messageLines.indexOf("Internal: 10.0.0.5");
        QVERIFY(body > 0);
        QCOMPARE(server.messageLines.mid(body, 3), (QList<QByteArray>{"Internal: 10.0.0.5", "..", "..leading dot"}));
        const QStringList rows = SmtpHost::transcript(*client);
        QCOMPARE(rows.mid(0, 4), (QStringList{"Connected", "220-mail.example.test ESMTP", "220-second line",
                                              "220 ready"}));
    }

    void addressesThatCouldEndACommandAreRefused_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("line break and a command in the sender")
            << QStringLiteral("korvane@example.test>\r\nRCPT TO:<victim@example.test") << kTo;
        QTest::newRow("angle brackets in the recipient") << kFrom << QStringLiteral("<owner@example.test>");
        QTest::newRow("bare line feed in the recipient") << kFrom << QStringLiteral("owner@example.test\nDATA");
        QTest::newRow("carriage return in the recipient") << kFrom << QStringLiteral("owner@example.test\r");
    }

    void addressesThatCouldEndACommandAreRefused()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        ScriptedSmtpServer server;
        SmtpHost host;
        auto client = host.newClient();
        QVERIFY(!client->Send(QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("Korvane"), from, to,
                              QStringLiteral("127.0.0.1"), server.port(), false, QString(), QString(), false, 0));
        QVERIFY(client->HasFinished());
        QVERIFY(!client->Delivered);
        QVERIFY(client->FailReason.startsWith(QStringLiteral("Address refused")));
        QVERIFY(!client->FailReason.contains(QLatin1Char('\n')) && !client->FailReason.contains(QLatin1Char('\r')));
        QCOMPARE(SmtpHost::transcript(*client), QStringList{client->FailReason});
        QTest::qWait(100);
        QCOMPARE(server.connections, 0);
        QCOMPARE(host.tcp.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(!host.timer.isActive());
    }

    void unreachableServerIsReportedAtOnce()
    {
        quint16 port;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        SmtpHost host;  // a full one-second tick: the outcome must not wait for the time-out
        auto client = send(host, port);
        QVERIFY(SmtpHost::waitForOutcome(*client, 10000));
        QVERIFY(!client->Delivered);
        QCOMPARE(client->FailReason, QStringLiteral("Connection refused"));
        const QStringList rows = SmtpHost::transcript(*client);
        QCOMPARE(rows.first(), QStringLiteral("Error: %1").arg(int(QAbstractSocket::ConnectionRefusedError)));
        QVERIFY(!rows.contains(QStringLiteral("1...")));
        QVERIFY(!host.timer.isActive());
    }
};

QTEST_MAIN(tst_smtp_dialogue)
#include "tst_smtp_dialogue.moc"
