// What counts as an address: only the address itself, nothing around it.
#include "platform/Network.h"

#include <QtTest>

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
};

QTEST_MAIN(tst_network)
#include "tst_network.moc"
