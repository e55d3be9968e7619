// The SMTP client's dialogue against a scripted server: silence, refusals,
// hang-ups, success codes, replies out of turn before STARTTLS, replies cut into
// pieces, addresses that could end a command, a port where nobody listens.
#include "ScriptedSmtpServer.h"
#include "SmtpHost.h"
#include "TestEnv.h"

#include "localization/modLanguages.h"

#include <QTcpServer>
#include <QtTest>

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
        QCOMPARE(client->FailReason, host.tcp.errorString());
        const QStringList rows = SmtpHost::transcript(*client);
        QCOMPARE(rows.first(), QStringLiteral("Error: %1").arg(int(QAbstractSocket::ConnectionRefusedError)));
        QVERIFY(!rows.contains(QStringLiteral("1...")));
        QVERIFY(!host.timer.isActive());
    }
};

QTEST_MAIN(tst_smtp_dialogue)
#include "tst_smtp_dialogue.moc"
