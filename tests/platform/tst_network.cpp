// What counts as an address: only the address itself, nothing around it. How a
// connection to a host reaches the first of its addresses that answers.
#include "DeadIPv6Route.h"

#include "platform/Connection.h"
#include "platform/Network.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>


class tst_network : public QObject {
    Q_OBJECT
private slots:
    void isIpAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("address");
        QTest::newRow("v4") << "203.0.113.7" << true;
        QTest::newRow("v4 bounds") << "0.0.0.0" << true;
        QTest::newRow("v4 255") << "255.255.255.255" << true;
        QTest::newRow("v6") << "2001:db8::1" << true;
        QTest::newRow("v6 loopback") << "::1" << true;
        QTest::newRow("v4 part too large") << "256.1.1.1" << false;
        QTest::newRow("v4 shorthand") << "10.1" << false;
        QTest::newRow("v4 trailing line end") << "203.0.113.7\n" << false;
        QTest::newRow("v4 trailing blank") << "203.0.113.7 " << false;
        QTest::newRow("v6 trailing line end") << "::1\n" << false;
        QTest::newRow("v6 leading blank") << " ::1" << false;
        QTest::newRow("v6 with a scope") << "fe80::1%eth0" << false;
        QTest::newRow("v4 with a bar") << "203.0.113.7|x" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("html") << "<html>203.0.113.7</html>" << false;
        // Forms a looser reader takes and inet_pton does not.
        QTest::newRow("v6 with a plus") << "+0::1" << false;
        QTest::newRow("v6 hex prefix") << "::0x1" << false;
        QTest::newRow("v6 nine groups") << "00:2:1:1:2:1:11:1A1:11::" << false;
        QTest::newRow("v6 five hex digits") << "::12345" << false;
        QTest::newRow("v4 leading zero") << "010.0.0.1" << false;
        QTest::newRow("v4 with a NUL after it") << QString::fromLatin1("203.0.113.7\0x", 13) << false;
        // Forms inet_pton takes.
        QTest::newRow("v6 written out") << "2001:0db8:0000:0000:0000:0000:0000:0001" << true;
        QTest::newRow("v6 upper case") << "2001:DB8::A" << true;
        QTest::newRow("v6 with a v4 tail") << "::ffff:192.0.2.1" << true;
    }
    void isIpAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, address);
        QCOMPARE(platform::isIpAddress(text), address);
    }

    // The addresses take turns by family, the first address's family first, each
    // family in the system's order.
    void attemptOrder_data()
    {
        QTest::addColumn<QStringList>("resolved");
        QTest::addColumn<QStringList>("tried");
        QTest::newRow("one address") << QStringList{"127.0.0.1"} << QStringList{"127.0.0.1"};
        QTest::newRow("IPv6 first") << QStringList{"::1", "2001:db8::2", "127.0.0.1", "192.0.2.2"}
                                    << QStringList{"::1", "127.0.0.1", "2001:db8::2", "192.0.2.2"};
        QTest::newRow("IPv4 first") << QStringList{"192.0.2.1", "::1", "2001:db8::2"}
                                    << QStringList{"192.0.2.1", "::1", "2001:db8::2"};
        QTest::newRow("one family") << QStringList{"::1", "2001:db8::2"} << QStringList{"::1", "2001:db8::2"};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }
    void attemptOrder()
    {
        QFETCH(QStringList, resolved);
        QFETCH(QStringList, tried);
        QList<QHostAddress> addresses;
        for (const QString& a : resolved)
            addresses << QHostAddress(a);
        QStringList out;
        for (const QHostAddress& a : platform::ConnectionRace::attemptOrder(addresses))
            out << a.toString();
        QCOMPARE(out, tried);
    }

    // The caller's socket ends up connected to the first address that answers,
    // with what the server said first still to be read; a name whose every
    // address fails, or that has none, fails with the socket's own words.
    void theFirstAddressThatAnswersIsKept_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("deadIPv6");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<QString>("peer");  // empty: the race fails
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("dead IPv6 route, IPv4 answers")
            << DeadIPv6Route::kName << true << true << "127.0.0.1" << -1 << "";
        QTest::newRow("a literal address") << "127.0.0.1" << false << true << "127.0.0.1" << -1 << "";
        // Through the system's resolver: nothing listens on ::1, should it come first.
        QTest::newRow("a name the system resolves") << "localhost" << false << true << "127.0.0.1" << -1 << "";
        QTest::newRow("every address refuses") << "refused.test" << false << false << ""
                                               << int(QAbstractSocket::ConnectionRefusedError) << "Connection refused";
        // The words the user reads for any name that could not be resolved.
        QTest::newRow("a name without addresses") << "nowhere.test" << false << true << ""
                                                  << int(QAbstractSocket::HostNotFoundError) << "Host not found";
    }
    void theFirstAddressThatAnswersIsKept()
    {
        QFETCH(QString, host);
        QFETCH(bool, deadIPv6);
        QFETCH(bool, listening);
        QFETCH(QString, peer);
        QFETCH(int, error);
        QFETCH(QString, reason);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const quint16 port = server.serverPort();
        connect(&server, &QTcpServer::newConnection, &server, [&server] {
            while (QTcpSocket* s = server.nextPendingConnection())
                s->write("220 hello\r\n");
        });
        if (!listening)
            server.close();
        std::optional<DeadIPv6Route> route;
        if (deadIPv6) {
            route.emplace(port);
            QVERIFY_ROUTE_IN_PLACE(*route);
        } else {
            // Both loopback addresses refuse when nothing listens on the port.
            platform::setHostAddressesOverride(QHash<QString, QList<QHostAddress>>{
                {QStringLiteral("refused.test"), {QHostAddress(QHostAddress::LocalHostIPv6), QHostAddress(QHostAddress::LocalHost)}},
                {QStringLiteral("nowhere.test"), {}}});
        }
        const auto restore = qScopeGuard([] { platform::setHostAddressesOverride(std::nullopt); });

        QTcpSocket socket;
        platform::ConnectionRace race(&socket, host, port);
        QSignalSpy won(&race, &platform::ConnectionRace::connected);
        QSignalSpy lost(&race, &platform::ConnectionRace::failed);
        // Well short of the 30 s an attempt may be left waiting.
        QTRY_VERIFY_WITH_TIMEOUT(won.size() + lost.size() > 0, 10000);
        QCOMPARE(won.size() + lost.size(), 1);
        if (peer.isEmpty()) {
            QCOMPARE(lost.first().at(0).value<QAbstractSocket::SocketError>(), QAbstractSocket::SocketError(error));
            QCOMPARE(lost.first().at(1).toString(), reason);
            QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
            return;
        }
        QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
        QCOMPARE(socket.peerAddress(), QHostAddress(peer));
        QTRY_VERIFY(socket.canReadLine());
        QCOMPARE(socket.readLine(), QByteArray("220 hello\r\n"));
    }

    // Once one attempt has connected the others are aborted: the attempt on ::1,
    // which would connect once its route came back, is gone from the system by the
    // time the race reports the winner, so it can never make a second connection.
    void theOtherAttemptsAreAborted()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        DeadIPv6Route route(server.serverPort());
        QVERIFY_ROUTE_IN_PLACE(route);
        // The system's table shows an attempt that is under way, and shows it no
        // more once it is closed.
        const int probe = ::socket(AF_INET6, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        QVERIFY(probe >= 0);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(server.serverPort());
        address.sin6_addr = in6addr_loopback;
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        const int whileTrying = route.attemptsUnderWay();
        ::close(probe);
        QCOMPARE(whileTrying, 1);
        QCOMPARE(route.attemptsUnderWay(), 0);

        QTcpSocket socket;
        platform::ConnectionRace race(&socket, DeadIPv6Route::kName, server.serverPort());
        QSignalSpy won(&race, &platform::ConnectionRace::connected);
        QTRY_COMPARE_WITH_TIMEOUT(won.size(), 1, 10000);
        QCOMPARE(socket.peerAddress(), QHostAddress(QHostAddress::LocalHost));
        QCOMPARE(route.attemptsUnderWay(), 0);
        QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
    }

    // While its head start lasts, an attempt that gets no answer keeps the next
    // address waiting: made longer than the test waits, the head start holds the
    // race where it is, neither won nor lost, and the server hears nothing. (The
    // test below counts on this: there the next address is reached only through
    // the failure.)
    void theHeadStartHoldsTheNextAttemptBack()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QSignalSpy reached(&server, &QTcpServer::newConnection);
        DeadIPv6Route route(server.serverPort());
        QVERIFY_ROUTE_IN_PLACE(route);
        platform::setNextAttemptDelayOverride(3600 * 1000);
        const auto restore = qScopeGuard([] { platform::setNextAttemptDelayOverride(std::nullopt); });

        QTcpSocket socket;
        platform::ConnectionRace race(&socket, DeadIPv6Route::kName, server.serverPort());
        QSignalSpy won(&race, &platform::ConnectionRace::connected);
        QSignalSpy lost(&race, &platform::ConnectionRace::failed);
        QTRY_COMPARE_WITH_TIMEOUT(route.attemptsUnderWay(), 1, 10000);
        // Many times the ordinary head start: the next address would have had its
        // turn long since.
        QTest::qWait(6 * platform::kNextAttemptDelayMs);
        QCOMPARE(won.size(), 0);
        QCOMPARE(lost.size(), 0);
        QCOMPARE(reached.size(), 0);
        QCOMPARE(route.attemptsUnderWay(), 1);
        QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
    }

    // An attempt that fails before its head start is over (refused at once) makes
    // way for the next address there and then. The head start is made longer than
    // the test waits (which the test above shows to hold): the next address can
    // only be reached through the failure.
    void aFailedAttemptMakesWayAtOnce()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        // Bound without listening, ::1 refuses on the port (on a machine without
        // an IPv6 loopback, the attempt fails at once all the same). While
        // something else holds the port at ::1, the server moves to another.
        QTcpSocket refusing;
        for (int tries = 0; !refusing.bind(QHostAddress(QHostAddress::LocalHostIPv6), server.serverPort())
                            && refusing.error() == QAbstractSocket::AddressInUseError;
             ++tries) {
            QVERIFY2(tries < 20, "no port free at both 127.0.0.1 and ::1");
            server.close();
            QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        }
        platform::setHostAddressesOverride(QHash<QString, QList<QHostAddress>>{
            {QStringLiteral("refused-first.test"),
             {QHostAddress(QHostAddress::LocalHostIPv6), QHostAddress(QHostAddress::LocalHost)}}});
        platform::setNextAttemptDelayOverride(3600 * 1000);
        const auto restore = qScopeGuard([] {
            platform::setHostAddressesOverride(std::nullopt);
            platform::setNextAttemptDelayOverride(std::nullopt);
        });

        QTcpSocket socket;
        platform::ConnectionRace race(&socket, QStringLiteral("refused-first.test"), server.serverPort());
        QSignalSpy won(&race, &platform::ConnectionRace::connected);
        QSignalSpy lost(&race, &platform::ConnectionRace::failed);
        QTRY_VERIFY_WITH_TIMEOUT(won.size() + lost.size() > 0, 10000);
        QCOMPARE(lost.size(), 0);
        QCOMPARE(socket.peerAddress(), QHostAddress(QHostAddress::LocalHost));
    }

    // The caller's socket may go while the race is on (its window closed): an
    // attempt that connects afterwards fails the race instead of reaching it.
    void aSocketGoneMidRaceFailsTheRace()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        DeadIPv6Route route(server.serverPort());
        QVERIFY_ROUTE_IN_PLACE(route);
        platform::setHostAddressesOverride(QHash<QString, QList<QHostAddress>>{
            {QStringLiteral("ipv6-only.test"), {QHostAddress(QHostAddress::LocalHostIPv6)}}});
        auto* socket = new QTcpSocket;
        platform::ConnectionRace race(socket, QStringLiteral("ipv6-only.test"), server.serverPort());
        QSignalSpy won(&race, &platform::ConnectionRace::connected);
        QSignalSpy lost(&race, &platform::ConnectionRace::failed);
        // Gone while its attempt is under way.
        QTRY_COMPARE_WITH_TIMEOUT(route.attemptsUnderWay(), 1, 10000);
        delete socket;
        route.revive();
        QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 10000);
        QCOMPARE(won.size(), 0);
    }
};

QTEST_MAIN(tst_network)
#include "tst_network.moc"
