// The SMTP client against a real server (Debian's aiosmtpd on loopback): what
// arrives, with and without a login, in clear, over TLS from the first byte and
// over STARTTLS, and what never goes out when the server cannot be trusted.
#include "AiosmtpdServer.h"
#include "DeadIPv6Route.h"
#include "SmtpHost.h"
#include "TestCertificates.h"
#include "TestEnv.h"

#include "core/modProgramSpecific.h"
#include "platform/Clock.h"
#include "platform/Network.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kFrom = QStringLiteral("korvane@example.test");
const QString kTo = QStringLiteral("owner@example.test");
const QString kUser = QStringLiteral("owner");
const QString kPassword = QStringLiteral("s3cret pass");

// Mixed line endings, lines that begin with periods and the client's own
// placeholders: everything the trip must keep intact.
const QString kBody = QStringLiteral(
    "Internal: 10.0.0.5 - External: 203.0.113.7\r\n.\n..two dots\r.leading dot\n"
    "Sent by [Program] of $Company$ on [Date]\n\nEnd");

struct Mail {
    QString subject = QStringLiteral("Korvane - IP Address Changed");
    QString body = kBody;
    QString nameFrom = QStringLiteral("Korvane");
    QString from = kFrom;
    QString to = kTo;
    bool auth = false;
    bool ssl = false;
    qint32 format = 0;
    QStringList attachments;
};

QByteArray golden(const QString& name)
{
    QFile f(QStringLiteral(KORVANE_TEST_SOURCE_DIR "/notify/golden/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing golden file ") + name.toUtf8();
}

// The message as received, with CR LF shown as LF and the one header that
// differs every time (the message id) replaced by a fixed word.
QByteArray normalised(QByteArray raw)
{
    raw.replace("\r\n", "\n");
    QString text = QString::fromUtf8(raw);
    text.replace(QRegularExpression(QStringLiteral("^Message-ID: <[^<>@\\s]+@example\\.test>$"),
                                    QRegularExpression::MultilineOption),
                 QStringLiteral("Message-ID: <normalised>"));
    return text.toUtf8();
}

bool onlyCrLf(const QByteArray& raw)
{
    return raw.count('\n') == raw.count("\r\n") && raw.count('\r') == raw.count("\r\n");
}

// One row for each way the client talks to a server: in clear, STARTTLS and TLS
// from the first byte.
void addConnectionModes()
{
    QTest::addColumn<int>("tls");
    using Tls = AiosmtpdServer::Tls;
    QTest::newRow("plain") << int(Tls::None);
    QTest::newRow("STARTTLS") << int(Tls::StartTls);
    QTest::newRow("TLS from the first byte") << int(Tls::Implicit);
}

} // namespace

class tst_smtp_delivery : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TestCertificates> certs;

    std::shared_ptr<clsSMTP> send(SmtpHost& host, quint16 port, const Mail& m)
    {
        auto client = host.newClient();
        for (const QString& path : m.attachments)
            client->addAttachment(path);
        client->Send(m.subject, m.body, m.nameFrom, m.from, m.to, QStringLiteral("127.0.0.1"), port,
                     m.auth, kUser, kPassword, m.ssl, m.format);
        return client;
    }

    // A server in clear, offering AUTH LOGIN for the test's account when asked.
    static AiosmtpdServer::Options clearServer(bool login)
    {
        AiosmtpdServer::Options o;
        if (login) {
            o.user = kUser;
            o.password = kPassword;
        }
        return o;
    }

    AiosmtpdServer::Options tlsServer(AiosmtpdServer::Tls tls, bool otherHost = false)
    {
        AiosmtpdServer::Options o = clearServer(true);
        o.tls = tls;
        o.cert = otherHost ? certs->otherHostCert() : certs->serverCert();
        o.key = otherHost ? certs->otherHostKey() : certs->serverKey();
        // aiosmtpd only counts STARTTLS as encryption; the log shows both.
        o.authNeedsTls = tls == AiosmtpdServer::Tls::StartTls;
        return o;
    }

    // The port the client is sent to: the one where the program itself speaks
    // TLS from the first byte (465, which the test cannot listen on, so it leads
    // to the server), or the server's own port, where it starts in clear.
    static quint16 portFor(bool implicit, const AiosmtpdServer& server)
    {
        if (!implicit)
            return server.port();
        platform::setConnectionPortOverride(QHash<quint16, quint16>{{465, server.port()}});
        return 465;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
        QVERIFY(QSslSocket::supportsSsl());
        certs = std::make_unique<TestCertificates>();
        QVERIFY2(certs->error.isEmpty(), qPrintable(certs->error));
        platform::setClockOverride(QDateTime(QDate(2024, 5, 17), QTime(9, 30, 5), Qt::OffsetFromUTC, 7200));
    }

    void cleanup()
    {
        platform::setConnectionPortOverride(std::nullopt);
    }

    void cleanupTestCase()
    {
        platform::setClockOverride(std::nullopt);
        env.reset();
    }

    void messagesArriveAsBuilt_data()
    {
        QTest::addColumn<bool>("auth");
        QTest::addColumn<qint32>("format");
        QTest::addColumn<QString>("goldenFile");
        QTest::newRow("MIME, no login") << false << 0 << "mime.eml";
        QTest::newRow("MIME, AUTH LOGIN") << true << 0 << "mime.eml";
        QTest::newRow("plain, AUTH LOGIN") << true << 1 << "plain.eml";
    }

    void messagesArriveAsBuilt()
    {
        QFETCH(bool, auth);
        QFETCH(qint32, format);
        QFETCH(QString, goldenFile);
        AiosmtpdServer server(clearServer(auth));
        QVERIFY2(server.error.isEmpty(), qPrintable(server.error));
        SmtpHost host;
        Mail m;
        m.auth = auth;
        m.format = format;
        auto client = send(host, server.port(), m);
        QVERIFY(SmtpHost::waitForOutcome(*client));
        QVERIFY2(client->Delivered, qPrintable(client->FailReason));
        QCOMPARE(client->OutcomeText(), QStringLiteral("Message sent"));

        const QList<ReceivedMail> mails = server.messages();
        QCOMPARE(mails.size(), 1);
        QVERIFY(onlyCrLf(mails[0].raw));
        QCOMPARE(normalised(mails[0].raw), golden(goldenFile));
        QCOMPARE(mails[0].info.value("mail_from").toString(), kFrom);
        QCOMPARE(mails[0].info.value("rcpt_tos").toArray(), QJsonArray({kTo}));
        QCOMPARE(mails[0].info.value("authenticated").toBool(), auth);
        QCOMPARE(server.authAttempts(), auth ? QStringList{kUser + " clear ok"} : QStringList());

        // The dialogue ends with the server's goodbye and a closed socket.
        QTRY_COMPARE(host.tcp.state(), QAbstractSocket::UnconnectedState);
        const QStringList rows = SmtpHost::transcript(*client);
        QCOMPARE(rows.first(), QStringLiteral("Connected"));
        QVERIFY(rows.contains(QStringLiteral("QUIT")));
        QVERIFY(rows.last().startsWith(QStringLiteral("221")));
        QVERIFY(rows.contains(auth ? QStringLiteral("EHLO SendingAuthMail") : QStringLiteral("HELO SendingMail")));
        // The password shows as a mask, never as itself or in base64.
        const QString joined = rows.join(QLatin1Char('\n'));
        QVERIFY(!joined.contains(kPassword));
        QVERIFY(!joined.contains(QString::fromLatin1(kPassword.toUtf8().toBase64())));
        QCOMPARE(rows.contains(QStringLiteral("********")), auth);
    }

    void textSurvivesTheTrip_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("nameFrom");
        QTest::addColumn<qint32>("format");
        QTest::addColumn<QString>("expectedSubject");
        QTest::addColumn<QString>("expectedFrom");
        const QString longSubject = QStringLiteral("Adresse geändert – ") + QString(40, QChar(0x00E9))
                                  + QStringLiteral(" 😀 Ende");
        QTest::newRow("non-ASCII, MIME")
            << longSubject << QStringLiteral("Grüße aus Köln: 203.0.113.7\n.punkt €\n")
            << QStringLiteral("Korvane Überwachung") << 0 << longSubject
            << QStringLiteral("Korvane Überwachung <korvane@example.test>");
        QTest::newRow("non-ASCII, plain")
            << QStringLiteral("Änderung") << QStringLiteral("Grüße aus Köln: 203.0.113.7\n.punkt €\n")
            << QStringLiteral("Korvane") << 1 << QStringLiteral("Änderung") << QStringLiteral("korvane@example.test");
        QTest::newRow("line breaks in header values")
            << QStringLiteral("Changed\r\nBcc: victim@example.test") << QStringLiteral("plain text\n")
            << QStringLiteral("Kor\nvane\r\nX-Injected: yes") << 0
            << QStringLiteral("ChangedBcc: victim@example.test")
            << QStringLiteral("\"KorvaneX-Injected: yes\" <korvane@example.test>");
    }

    void textSurvivesTheTrip()
    {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, nameFrom);
        QFETCH(qint32, format);
        QFETCH(QString, expectedSubject);
        QFETCH(QString, expectedFrom);
        AiosmtpdServer server;
        QVERIFY2(server.error.isEmpty(), qPrintable(server.error));
        SmtpHost host;
        Mail m;
        m.subject = subject;
        m.body = body;
        m.nameFrom = nameFrom;
        m.format = format;
        auto client = send(host, server.port(), m);
        QVERIFY(SmtpHost::waitForOutcome(*client));
        QVERIFY2(client->Delivered, qPrintable(client->FailReason));

        const QList<ReceivedMail> mails = server.messages();
        QCOMPARE(mails.size(), 1);
        const QJsonObject info = mails[0].info;
        QCOMPARE(info.value("subject").toString(), expectedSubject);
        QCOMPARE(info.value("from").toString(), expectedFrom);
        // The line ends after the text belong to the message's framing.
        QString received = info.value("body").toString();
        received.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        while (received.endsWith(QLatin1Char('\n')))
            received.chop(1);
        QCOMPARE(received + QLatin1Char('\n'), body);
        QCOMPARE(info.value("defects").toArray(), QJsonArray());
        // What went over the wire is plain 7-bit text, and no value made a header.
        for (char c : mails[0].raw)
            QVERIFY(uchar(c) < 0x80);
        QVERIFY(!mails[0].raw.contains("\nBcc:"));
        QVERIFY(!mails[0].raw.contains("\nX-Injected:"));
    }

    void attachmentsArriveWhole()
    {
        QTemporaryDir dir;
        QByteArray content;
        for (int i = 0; i < 1000; ++i)
            content += char(i * 7 % 256);
        const QString path = dir.filePath(QStringLiteral("report.bin"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();

        AiosmtpdServer server;
        QVERIFY2(server.error.isEmpty(), qPrintable(server.error));
        SmtpHost host;
        Mail m;
        m.attachments = {path, dir.filePath(QStringLiteral("missing.txt"))};
        auto client = send(host, server.port(), m);
        QVERIFY(SmtpHost::waitForOutcome(*client));
        QVERIFY2(client->Delivered, qPrintable(client->FailReason));

        const QList<ReceivedMail> mails = server.messages();
        QCOMPARE(mails.size(), 1);
        const QJsonArray parts = mails[0].info.value("attachments").toArray();
        QCOMPARE(parts.size(), 1);  // a file that cannot be read adds no part
        QCOMPARE(parts[0].toObject().value("filename").toString(), QStringLiteral("report.bin"));
        QCOMPARE(QByteArray::fromHex(parts[0].toObject().value("content").toString().toLatin1()), content);
        QVERIFY(mails[0].raw.endsWith("\r\n--BOUNDARY12345678--\r\n\r\n"));
        QCOMPARE(mails[0].raw.count("--BOUNDARY12345678--"), 1);
    }

    void encryptedConnectionsDeliver_data()
    {
        QTest::addColumn<bool>("implicit");
        QTest::newRow("TLS from the first byte") << true;
        QTest::newRow("STARTTLS") << false;
    }

    void encryptedConnectionsDeliver()
    {
        QFETCH(bool, implicit);
        AiosmtpdServer server(tlsServer(implicit ? AiosmtpdServer::Tls::Implicit : AiosmtpdServer::Tls::StartTls));
        QVERIFY2(server.error.isEmpty(), qPrintable(server.error));
        SmtpHost host;
        host.trust(certs->authority());
        auto client = host.newClient();
        client->Send(QStringLiteral("Over TLS"), QStringLiteral("Internal: 10.0.0.5\n"), QStringLiteral("Korvane"),
                     kFrom, kTo, QStringLiteral("127.0.0.1"), portFor(implicit, server), true, kUser, kPassword, true,
                     0);
        QVERIFY(SmtpHost::waitForOutcome(*client));
        QVERIFY2(client->Delivered, qPrintable(client->FailReason));

        QCOMPARE(server.messages().size(), 1);
        QCOMPARE(server.messages()[0].info.value("encrypted").toBool(), true);
        QCOMPARE(server.authAttempts(), QStringList{kUser + " encrypted ok"});
        const QStringList rows = SmtpHost::transcript(*client);
        const qsizetype secured = rows.indexOf(QStringLiteral("SSL Connected"));
        QVERIFY(secured >= 0);
        QVERIFY(rows.indexOf(QStringLiteral("AUTH LOGIN")) > secured);
        if (implicit) {
            QVERIFY(!rows.contains(QStringLiteral("STARTTLS")));
        } else {
            // Greeted in clear, asked for TLS, greeted again once encrypted.
            QCOMPARE(rows.mid(0, 1), QStringList{QStringLiteral("Connected")});
            QVERIFY(rows.indexOf(QStringLiteral("STARTTLS")) < secured);
            QCOMPARE(rows.count(QStringLiteral("EHLO SendingAuthMail")), 2);
            QVERIFY(rows.lastIndexOf(QStringLiteral("EHLO SendingAuthMail")) > secured);
        }
    }

    // A mail server whose name resolves first to an IPv6 address behind a dead
    // route, then to an IPv4 address that answers: the message goes through the
    // IPv4 address long before the 15 s the client gives a silent server, in every
    // mode. TLS starts on the connection that won and is checked against the
    // server's name, not against the address that answered.
    void aDeadIPv6RouteIsPassedBy_data()
    {
        QTest::addColumn<int>("tls");
        QTest::addColumn<bool>("addressOnlyCertificate");
        QTest::addColumn<bool>("delivered");
        using Tls = AiosmtpdServer::Tls;
        QTest::newRow("plain") << int(Tls::None) << false << true;
        QTest::newRow("STARTTLS") << int(Tls::StartTls) << false << true;
        QTest::newRow("TLS from the first byte") << int(Tls::Implicit) << false << true;
        QTest::newRow("TLS from the first byte, certificate for the address only")
            << int(Tls::Implicit) << true << false;
    }

    void aDeadIPv6RouteIsPassedBy()
    {
        QFETCH(int, tls);
        QFETCH(bool, addressOnlyCertificate);
        QFETCH(bool, delivered);
        const auto mode = AiosmtpdServer::Tls(tls);
        const bool ssl = mode != AiosmtpdServer::Tls::None;
        AiosmtpdServer::Options o = ssl ? tlsServer(mode) : clearServer(false);
        if (addressOnlyCertificate) {
            o.cert = certs->addressOnlyCert();
            o.key = certs->addressOnlyKey();
        }
        AiosmtpdServer server(o);
        QVERIFY2(server.error.isEmpty(), qPrintable(server.error));
        DeadIPv6Route route(server.port());
        QVERIFY_ROUTE_IN_PLACE(route);
        SmtpHost host;  // the full one-second tick: 15 s of silence before giving up
        host.trust(certs->authority());
        auto client = host.newClient();
        client->Send(QStringLiteral("Past a dead route"), QStringLiteral("Internal: 10.0.0.5\n"),
                     QStringLiteral("Korvane"), kFrom, kTo, DeadIPv6Route::kName,
                     portFor(mode == AiosmtpdServer::Tls::Implicit, server), ssl, kUser, kPassword, ssl, 0);
        QVERIFY(SmtpHost::waitForOutcome(*client));

        QVERIFY2(client->Delivered == delivered, qPrintable(client->FailReason));
        QCOMPARE(server.messages().size(), delivered ? 1 : 0);
        if (!delivered) {
            // Refused for the name, not for want of a connection.
            QCOMPARE(client->FailReason,
                     QStringLiteral("The host name did not match any of the valid hosts for this certificate"));
            QVERIFY(!SmtpHost::transcript(*client).contains(QStringLiteral("SSL Connected")));
            QCOMPARE(server.authAttempts(), QStringList());
        }
    }

    void untrustedServersGetNoCredentials_data()
    {
        QTest::addColumn<bool>("implicit");
        QTest::addColumn<bool>("trustAuthority");
        QTest::addColumn<bool>("otherHost");
        QTest::newRow("TLS, unknown authority") << true << false << false;
        QTest::newRow("TLS, other host name") << true << true << true;
        QTest::newRow("STARTTLS, unknown authority") << false << false << false;
        QTest::newRow("STARTTLS, other host name") << false << true << true;
    }

    void untrustedServersGetNoCredentials()
    {
        QFETCH(bool, implicit);
        QFETCH(bool, trustAuthority);
        QFETCH(bool, otherHost);
        AiosmtpdServer::Options o =
            tlsServer(implicit ? AiosmtpdServer::Tls::Implicit : AiosmtpdServer::Tls::StartTls, otherHost);
        o.authNeedsTls = false;  // the server would take a login in clear: the client must not offer one
        AiosmtpdServer server(o);
        QVERIFY2(server.error.isEmpty(), qPrintable(server.error));
        SmtpHost host;
        if (trustAuthority)
            host.trust(certs->authority());
        auto client = host.newClient();
        client->Send(QStringLiteral("Over TLS"), QStringLiteral("body\n"), QStringLiteral("Korvane"), kFrom, kTo,
                     QStringLiteral("127.0.0.1"), portFor(implicit, server), true, kUser, kPassword, true, 0);
        QVERIFY(SmtpHost::waitForOutcome(*client));
        QVERIFY(!client->Delivered);
        QVERIFY(!client->FailReason.isEmpty());
        QVERIFY(client->OutcomeText().startsWith(QStringLiteral("Error: ")));

        QCOMPARE(server.authAttempts(), QStringList());
        QCOMPARE(server.messages().size(), 0);
        const QStringList rows = SmtpHost::transcript(*client);
        QVERIFY(!rows.contains(QStringLiteral("SSL Connected")));
        QVERIFY(!rows.contains(QStringLiteral("AUTH LOGIN")));
        QVERIFY(!rows.contains(QString::fromLatin1(kUser.toUtf8().toBase64())));
        QVERIFY(rows.contains(client->FailReason));
        QTRY_COMPARE(host.ssl.state(), QAbstractSocket::UnconnectedState);
    }

    // A server that expects TLS from the first byte on another port than 465 is
    // spoken to in clear and stays silent: the time-out says what probably happened.
    void tlsFromTheFirstByteOnAnotherPortIsExplained()
    {
        AiosmtpdServer server(tlsServer(AiosmtpdServer::Tls::Implicit));
        QVERIFY2(server.error.isEmpty(), qPrintable(server.error));
        SmtpHost host(20);
        host.trust(certs->authority());
        auto client = host.newClient();
        QVERIFY(server.port() != clsSMTP::ImplicitTLSPort);
        client->Send(QStringLiteral("Over TLS"), QStringLiteral("body\n"), QStringLiteral("Korvane"), kFrom, kTo,
                     QStringLiteral("127.0.0.1"), server.port(), true, kUser, kPassword, true, 0);
        QVERIFY(SmtpHost::waitForOutcome(*client));

        const QString reason =
            QStringLiteral("Timeout (no greeting: the server may expect TLS from the first byte, port 465)");
        QVERIFY(!client->Delivered);
        QCOMPARE(client->FailReason, reason);
        QCOMPARE(client->OutcomeText(), QStringLiteral("Error: ") + reason);
        const QStringList rows = SmtpHost::transcript(*client);
        QCOMPARE(rows.first(), QStringLiteral("Connected"));
        QVERIFY(rows.contains(QStringLiteral("15...")));
        QCOMPARE(rows.last(), reason);
        QCOMPARE(server.authAttempts(), QStringList());
        QCOMPARE(server.messages().size(), 0);
        QTRY_COMPARE(host.tcp.state(), QAbstractSocket::UnconnectedState);
    }

    void serverWithoutStartTlsGetsNoCredentials()
    {
        AiosmtpdServer server(clearServer(true));
        QVERIFY2(server.error.isEmpty(), qPrintable(server.error));
        SmtpHost host;
        Mail m;
        m.auth = true;
        m.ssl = true;
        auto client = send(host, server.port(), m);
        QVERIFY(SmtpHost::waitForOutcome(*client));
        QVERIFY(!client->Delivered);
        QVERIFY(client->FailReason.contains(QStringLiteral("STARTTLS")));
        QCOMPARE(server.authAttempts(), QStringList());
        QCOMPARE(server.messages().size(), 0);
        const QStringList rows = SmtpHost::transcript(*client);
        QCOMPARE(rows.mid(rows.size() - 1), QStringList{QStringLiteral("QUIT")});
        QVERIFY(!rows.contains(QStringLiteral("AUTH LOGIN")));
        QTRY_COMPARE(host.ssl.state(), QAbstractSocket::UnconnectedState);
    }

    // Two messages in a row through the same pair of sockets: each TLS
    // connection starts afresh on the socket the message before left encrypted.
    void sendsBackToBackBothArrive_data()
    {
        addConnectionModes();
    }

    void sendsBackToBackBothArrive()
    {
        QFETCH(int, tls);
        const auto mode = AiosmtpdServer::Tls(tls);
        const bool ssl = mode != AiosmtpdServer::Tls::None;
        AiosmtpdServer server(ssl ? tlsServer(mode) : clearServer(false));
        QVERIFY2(server.error.isEmpty(), qPrintable(server.error));
        const quint16 port = portFor(mode == AiosmtpdServer::Tls::Implicit, server);
        SmtpHost host;
        host.trust(certs->authority());

        // As on a refresh that finds both addresses changed: the second send
        // replaces the current client at once, while the first is still talking.
        QStringList outcomes;
        QList<QListWidget*> lists;  // the host keeps them; the clients go when done
        for (const QString& which : {QStringLiteral("External"), QStringLiteral("Internal")}) {
            Mail m;
            m.subject = which + QStringLiteral(" address changed");
            m.auth = ssl;
            m.ssl = ssl;
            auto client = host.newClient();
            lists << client->myListbox.data();
            connect(client.get(), &clsSMTP::Finished, this,
                    [&outcomes, c = client.get()] { outcomes << c->OutcomeText(); });
            modProgramSpecific::myEmail = client;
            client->Send(m.subject, m.body, m.nameFrom, m.from, m.to, QStringLiteral("127.0.0.1"), port, m.auth,
                         kUser, kPassword, m.ssl, 0);
            if (which == QStringLiteral("Internal"))
                QVERIFY(client->IsWaiting());
        }
        modProgramSpecific::myEmail.reset();

        QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 2, 30000);
        QCOMPARE(outcomes, QStringList(2, QStringLiteral("Message sent")));
        QTRY_COMPARE(server.messages().size(), 2);
        QCOMPARE(server.messages()[0].info.value("subject").toString(), QStringLiteral("External address changed"));
        QCOMPARE(server.messages()[1].info.value("subject").toString(), QStringLiteral("Internal address changed"));
        // Each client saw only its own dialogue.
        QTRY_COMPARE(host.ssl.state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(host.tcp.state(), QAbstractSocket::UnconnectedState);
        for (const QListWidget* list : lists) {
            const QStringList rows = SmtpHost::rows(list);
            QCOMPARE(rows.count(QStringLiteral("DATA")), 1);
            QCOMPARE(rows.count(QStringLiteral("QUIT")), 1);
            QCOMPARE(rows.count(QStringLiteral("SSL Connected")), ssl ? 1 : 0);
        }
        for (const ReceivedMail& mail : server.messages())
            QCOMPARE(mail.info.value("encrypted").toBool(), ssl);
    }

    // A mail server written as a bracketed IPv6 address, as in an address bar:
    // the message reaches the server listening on ::1, in clear and over TLS
    // (its certificate checked against the address itself).
    void aBracketedIPv6AddressIsReached_data()
    {
        addConnectionModes();
    }

    void aBracketedIPv6AddressIsReached()
    {
        QFETCH(int, tls);
        {
            QTcpServer probe;
            if (!probe.listen(QHostAddress(QHostAddress::LocalHostIPv6), 0))
                QSKIP("no IPv6 loopback here");
        }
        const auto mode = AiosmtpdServer::Tls(tls);
        const bool ssl = mode != AiosmtpdServer::Tls::None;
        AiosmtpdServer::Options o = ssl ? tlsServer(mode) : clearServer(false);
        o.address = QStringLiteral("::1");
        AiosmtpdServer server(o);
        QVERIFY2(server.error.isEmpty(), qPrintable(server.error));
        SmtpHost host;
        host.trust(certs->authority());
        auto client = host.newClient();
        client->Send(QStringLiteral("Over IPv6"), QStringLiteral("Internal: 10.0.0.5\n"), QStringLiteral("Korvane"),
                     kFrom, kTo, QStringLiteral("[::1]"), portFor(mode == AiosmtpdServer::Tls::Implicit, server), ssl,
                     kUser, kPassword, ssl, 0);
        QVERIFY(SmtpHost::waitForOutcome(*client));
        QVERIFY2(client->Delivered, qPrintable(client->FailReason));
        QCOMPARE(server.messages().size(), 1);
        QCOMPARE(server.messages()[0].info.value("encrypted").toBool(), ssl);
        QCOMPARE(server.messages()[0].info.value("subject").toString(), QStringLiteral("Over IPv6"));
    }
};

QTEST_MAIN(tst_smtp_delivery)
#include "tst_smtp_delivery.moc"
