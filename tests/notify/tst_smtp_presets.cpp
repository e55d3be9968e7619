// The SMTP client's table of well-known mail services: built only on request,
// listed into a combo box without choosing a row, and found by name.
#include "notify/clsSMTP.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>

class tst_smtp_presets : public QObject {
    Q_OBJECT

private slots:
    void aClientHasNoPresetsUntilAsked()
    {
        clsSMTP client;
        QComboBox box;
        client.LoadDefaultServers(&box);
        QCOMPARE(box.count(), 0);
        QCOMPARE(client.GetDefaults("GMail"), nullptr);
    }

    void buildingAgainReplacesTheTable()
    {
        clsSMTP client;
        client.MakeDefaultServers();
        client.MakeDefaultServers();
        QCOMPARE(client.aDefaults.size(), 11);
        QStringList names;
        for (const clsSMTPDefaults& d : client.aDefaults)
            names << d.Name;
        QCOMPARE(names.mid(0, 4), QStringList({"GMail", "Windows Live / Hotmail", "Yahoo", "MobileMe"}));
        QCOMPARE(names[5], QStringLiteral("Lycos"));
        QCOMPARE(names[6], QStringLiteral("AOL"));
        QCOMPARE(names[10], QStringLiteral("Care2"));
        QCOMPARE(names.removeDuplicates(), 0);
    }

    // What every preset promises: a login, TLS on the submission ports and
    // none on port 25, an address for the account, a sign-up page on the web.
    void everyPresetIsUsable()
    {
        clsSMTP client;
        client.MakeDefaultServers();
        for (const clsSMTPDefaults& d : client.aDefaults) {
            QVERIFY2(d.Auth, qPrintable(d.Name));
            QCOMPARE(d.Format, 0);
            QCOMPARE(d.SSL, d.Port == 465 || d.Port == 587);
            QVERIFY2(d.Port == 25 || d.Port == 465 || d.Port == 587, qPrintable(d.Name));
            QVERIFY2(d.Email.startsWith("ACCOUNT@") && d.Email.size() > 10, qPrintable(d.Email));
            QVERIFY2(d.Username == d.Email || d.Username == "ACCOUNT", qPrintable(d.Name));
            QVERIFY2(!d.Server.isEmpty() && !d.Server.contains(' '), qPrintable(d.Name));
            QVERIFY2(d.SignupURL.startsWith("https://"), qPrintable(d.Name));
        }
        // The fifth service signs up where the fourth does.
        QCOMPARE(client.aDefaults[4].SignupURL, client.aDefaults[3].SignupURL);
    }

    void lookupByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<bool>("loginIsAddress");

        QTest::newRow("GMail") << "GMail" << true << 465 << true << true;
        QTest::newRow("Yahoo") << "Yahoo" << true << 465 << true << false;
        QTest::newRow("Lycos") << "Lycos" << true << 25 << false << true;
        QTest::newRow("AOL") << "AOL" << true << 587 << true << false;
        QTest::newRow("other letter case") << "gmail" << true << 465 << true << true;
        QTest::newRow("first letters only") << "GMa" << false << 0 << false << false;
        QTest::newRow("empty") << "" << false << 0 << false << false;
        QTest::newRow("Easy mode's list text") << "Easy Mode" << false << 0 << false << false;
    }

    void lookupByName()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        clsSMTP client;
        client.MakeDefaultServers();
        const clsSMTPDefaults* d = client.GetDefaults(name);
        QCOMPARE(d != nullptr, found);
        if (!d)
            return;
        QFETCH(int, port);
        QFETCH(bool, ssl);
        QFETCH(bool, loginIsAddress);
        QCOMPARE(d->Port, port);
        QCOMPARE(d->SSL, ssl);
        QVERIFY(d->Auth);
        QCOMPARE(d->Format, 0);
        QCOMPARE(d->Username, loginIsAddress ? d->Email : QStringLiteral("ACCOUNT"));
        // The record handed out is the table's own.
        QVERIFY(d >= client.aDefaults.constData() && d < client.aDefaults.constData() + client.aDefaults.size());
    }

    // Listing names is no choice: the box's owner hears nothing, its text and
    // selection stay, and a second listing appends the names again.
    void listingChoosesNothing()
    {
        clsSMTP client;
        client.MakeDefaultServers();
        QComboBox box;
        box.setEditable(true);
        box.setEditText("typed");
        QSignalSpy text(&box, &QComboBox::currentTextChanged);
        QSignalSpy index(&box, &QComboBox::currentIndexChanged);
        client.LoadDefaultServers(&box);
        client.LoadDefaultServers(&box);
        QCOMPARE(box.count(), 22);
        QCOMPARE(box.itemText(0), QStringLiteral("GMail"));
        QCOMPARE(box.itemText(11), QStringLiteral("GMail"));
        QCOMPARE(box.itemText(21), QStringLiteral("Care2"));
        QCOMPARE(box.currentIndex(), -1);
        QCOMPARE(box.currentText(), QStringLiteral("typed"));
        QCOMPARE(text.count(), 0);
        QCOMPARE(index.count(), 0);
    }
};

QTEST_MAIN(tst_smtp_presets)
#include "tst_smtp_presets.moc"
