// The SMTP client's table of well-known mail services: built only on request,
// listed into a combo box without choosing a row, and found by name.
#include "notify/clsSMTP.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>

// Each slot builds its own client, so no test sees a table that another test built or listed.
class tst_smtp_presets : public QObject {
    Q_OBJECT

private slots:
    // A fresh client starts with an empty table. Listing adds no items to the box, and a lookup by
    // a name that a built table would hold gives a null pointer.
    void aClientHasNoPresetsUntilAsked()
    {
        clsSMTP client;
        QComboBox box;
        client.LoadDefaultServers(&box);
        QCOMPARE(box.count(), 0);
        QCOMPARE(client.GetDefaults("GMail"), nullptr);
    }

    // Calling MakeDefaultServers twice still leaves eleven rows, not twenty-two, so each build
    // clears the table before filling it.
    void buildingAgainReplacesTheTable()
    {
        clsSMTP client;
        client.MakeDefaultServers();
        client.MakeDefaultServers();
        QCOMPARE(client.aDefaults.size(), 11);
        QStringList names;
        for (const clsSMTPDefaults& d : client.aDefaults)
            names << d.Name;
        // The first four names must appear in this order, which fixes the positions that
        // presetTable reads by index.
        QCOMPARE(names.mid(0, 4), QStringList({"GMail", "Windows Live / Hotmail", "Yahoo", "MobileMe"}));
        QCOMPARE(names[5], QStringLiteral("Lycos"));
        QCOMPARE(names[6], QStringLiteral("AOL"));
        QCOMPARE(names[10], QStringLiteral("Care2"));
        // removeDuplicates returns how many names it dropped, so 0 proves that each name appears
        // once.
        QCOMPARE(names.removeDuplicates(), 0);
    }

    // The whole table, row by row: every preset logs in and sends MIME, with TLS
    // on the submission ports (465, 587) and none on port 25; the login is the
    // sample address or the bare word ACCOUNT.
    void presetTable_data()
    {
        // There is one column per field checked. loginIsAddress chooses whether the expected
        // Username is the row's email or the bare word ACCOUNT.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("loginIsAddress");
        QTest::addColumn<QString>("signup");
        // Each call becomes a row named after the preset, so a failure report names the service.
        // Every C string is read as UTF-8.
        auto row = [](int index, const char* name, const char* server, int port, bool ssl, const char* email,
                      bool loginIsAddress, const char* signup) {
            QTest::newRow(name) << index << QString::fromUtf8(name) << QString::fromUtf8(server) << port << ssl
                                << QString::fromUtf8(email) << loginIsAddress << QString::fromUtf8(signup);
        };
        // The index must match the record's position in aDefaults, because presetTable looks the
        // record up by index rather than by name.
        row(0, "GMail", "smtp.gmail.com", 465, true, "ACCOUNT@gmail.com", true, "https://accounts.google.com/signup");
        row(1, "Windows Live / Hotmail", "smtp-mail.outlook.com", 587, true, "ACCOUNT@hotmail.com", false,
            "https://signup.live.com/");
        row(2, "Yahoo", "smtp.mail.yahoo.com", 465, true, "ACCOUNT@yahoo.com", false,
            "https://login.yahoo.com/account/create");
        row(3, "MobileMe", "smtp.mail.me.com", 587, true, "ACCOUNT@me.com", false, "https://www.icloud.com/");
        // Signs up where the row before does.
        row(4, "Mac.com", "smtp.mail.me.com", 587, true, "ACCOUNT@mac.com", false, "https://www.icloud.com/");
        row(5, "Lycos", "smtp.mail.lycos.com", 25, false, "ACCOUNT@lycos.com", true, "https://www.mail.lycos.com/");
        row(6, "AOL", "smtp.aol.com", 587, true, "ACCOUNT@aol.com", false, "https://login.aol.com/account/create");
        row(7, "Mail.com", "smtp.mail.com", 25, false, "ACCOUNT@mail.com", true, "https://www.mail.com/");
        row(8, "GMX.com", "mail.gmx.com", 465, true, "ACCOUNT@gmx.com", true, "https://www.gmx.com/");
        row(9, "Zoho.com", "smtp.zoho.com", 587, true, "ACCOUNT@zohomail.com", true, "https://www.zoho.com/mail/");
        row(10, "Care2", "smtp.care2.com", 25, false, "ACCOUNT@care2.com", true, "https://www.care2.com/");
    }

    // Each row gets a freshly built table and reads the record at its index. A reordered table
    // therefore fails here even when every field is right.
    void presetTable()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(bool, ssl);
        QFETCH(QString, email);
        QFETCH(bool, loginIsAddress);
        QFETCH(QString, signup);
        clsSMTP client;
        client.MakeDefaultServers();
        // A failed QCOMPARE returns from the slot, so a short table stops here before indexing
        // past its end.
        QCOMPARE(client.aDefaults.size(), 11);
        const clsSMTPDefaults& d = client.aDefaults[index];
        QCOMPARE(d.Name, name);
        QCOMPARE(d.Server, server);
        QCOMPARE(d.Port, port);
        QCOMPARE(d.SSL, ssl);
        QCOMPARE(d.Email, email);
        // For index 5, loginIsAddress is true, so Username must equal that row's Email. For index
        // 2 it is false, so Username must be exactly ACCOUNT.
        QCOMPARE(d.Username, loginIsAddress ? email : QStringLiteral("ACCOUNT"));
        QCOMPARE(d.SignupURL, signup);
        QVERIFY(d.Auth);
        QCOMPARE(d.Format, 0);
        // The row at index 4 is checked against the built record at index 3, not against the data,
        // so the two rows stay tied together.
        if (index == 4)
            QCOMPARE(d.SignupURL, client.aDefaults[3].SignupURL);
    }

    // Lookup ignores letter case but needs the whole name. A prefix, the empty string and another
    // list text all come back null.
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
        // Rows that are not found still fill the remaining columns so their types line up.
        // lookupByName returns before fetching those values.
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
        // GetDefaults answers with a pointer, which is null when no preset matches. The remaining
        // columns are fetched only after a non-null result.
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
        // An editable box with typed text shows whether listing overwrites what the user entered.
        box.setEditable(true);
        box.setEditText("typed");
        // The spies are made after the text is set, so they count only signals raised by the two
        // listings.
        QSignalSpy text(&box, &QComboBox::currentTextChanged);
        QSignalSpy index(&box, &QComboBox::currentIndexChanged);
        client.LoadDefaultServers(&box);
        client.LoadDefaultServers(&box);
        // 22 is two listings of the 11-row table. Item 11 is the first name again, so the second
        // listing appended rather than cleared.
        QCOMPARE(box.count(), 22);
        QCOMPARE(box.itemText(0), QStringLiteral("GMail"));
        QCOMPARE(box.itemText(11), QStringLiteral("GMail"));
        QCOMPARE(box.itemText(21), QStringLiteral("Care2"));
        // The index stays -1 although the box now has items, so adding them selected no row.
        QCOMPARE(box.currentIndex(), -1);
        QCOMPARE(box.currentText(), QStringLiteral("typed"));
        QCOMPARE(text.count(), 0);
        QCOMPARE(index.count(), 0);
    }
};

QTEST_MAIN(tst_smtp_presets)
#include "tst_smtp_presets.moc"
