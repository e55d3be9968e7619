// The notifications an address change sets off, driven through the main window:
// the placeholders, the switches and their setup windows, and the e-mail, web
// call and program launch as they reach loopback peers.
#include "MainWindowFixture.h"
#include "TestEnv.h"

#include "core/modLivery.h"
#include "localization/modLanguages.h"
#include "monitor/frmMain.h"
#include "platform/Clock.h"

#include <QtTest>

namespace {

const QString kNow = QStringLiteral("2024-05-01 12:00:00");

} // namespace

class tst_notifications : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

private slots:
    void init()
    {
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
        platform::setClockOverride(QDateTime::fromString(kNow, "yyyy-MM-dd HH:mm:ss"));
    }

    void cleanup()
    {
        discardMainWindow();
        modLanguages::aLangData.clear();
        env.reset();
    }

    // ---- placeholders ------------------------------------------------------

    void placeholders_data()
    {
        QTest::addColumn<QString>("kind");  // message, url or args
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("internal");
        QTest::addColumn<QString>("external");
        QTest::addColumn<QStringList>("language");  // language file lines in force
        QTest::addColumn<QString>("expected");      // {website} stands for the brand's address

        const QString all = "$Internal$ $External$ $Date$ $Website$ $Program$ $Company$";
        QTest::newRow("message: every word") << "message" << all << "10.0.0.5" << "203.0.113.7" << QStringList()
                                             << "10.0.0.5 203.0.113.7 " + kNow + " {website} Korvane Ostrell";
        QTest::newRow("message: no word, dollars kept")
            << "message" << "Costs $5, $Unknown$ stays" << "10.0.0.5" << "203.0.113.7" << QStringList()
            << "Costs $5, $Unknown$ stays";
        QTest::newRow("message: every occurrence, any letter case")
            << "message" << "$Internal$/$INTERNAL$/$internal$" << "10.0.0.5" << "x" << QStringList()
            << "10.0.0.5/10.0.0.5/10.0.0.5";
        QTest::newRow("message: empty field removes its word")
            << "message" << "[$Internal$]" << "" << "x" << QStringList() << "[]";
        QTest::newRow("message: failed lookup shows its caption")
            << "message" << "ext=$External$" << "10.0.0.5" << "Error" << QStringList() << "ext=Error";
        QTest::newRow("message: words of the current language")
            << "message" << "$Interne$ $Internal$" << "10.0.0.5" << "x"
            << QStringList{"<MSG_EMVAR01>Interne</MSG_EMVAR01>"} << "10.0.0.5 $Internal$";

        QTest::newRow("url: several internal addresses")
            << "url" << "http://127.0.0.1/getip.php?int=$Internal$&ext=$External$" << "10.0.0.5|192.168.1.2"
            << "203.0.113.7" << QStringList()
            << "http://127.0.0.1/getip.php?int=10.0.0.5%7C192.168.1.2&ext=203.0.113.7";
        QTest::newRow("url: a value cannot add a parameter or end the address")
            << "url" << "http://h/?ext=$External$&k=1" << "" << "1 &admin=1#x%" << QStringList()
            << "http://h/?ext=1%20%26admin%3D1%23x%25&k=1";
        QTest::newRow("url: IPv6 with a zone")
            << "url" << "http://h/?int=$Internal$" << "fe80::1%eth0" << "" << QStringList()
            << "http://h/?int=fe80%3A%3A1%25eth0";
        QTest::newRow("url: blanks of the template, other words untouched")
            << "url" << "http://h/a b?d=$Date$&c=$Company$" << "" << "" << QStringList()
            << "http://h/a%20b?d=$Date$&c=$Company$";

        QTest::newRow("args: values as they are, other words untouched")
            << "args" << "int=$Internal$ ext=$External$ $Date$" << "10.0.0.5|10.0.0.6" << "; rm -rf ~"
            << QStringList() << "int=10.0.0.5|10.0.0.6 ext=; rm -rf ~ $Date$";
        QTest::newRow("args: no word") << "args" << "--verbose" << "10.0.0.5" << "x" << QStringList()
                                       << "--verbose";
    }

    void placeholders()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, internal);
        QFETCH(QString, external);
        QFETCH(QStringList, language);
        QFETCH(QString, expected);
        frmMain* w = openMainWindow({QStringLiteral("10.0.0.5")}, false);
        modLanguages::aLangData = language;
        w->txtIntIP->setText(internal);
        w->txtExtIP->setText(external);
        expected.replace("{website}", modLivery::lvWebsiteURL);

        const QString got = kind == "message" ? w->replaceMessage(text)
                          : kind == "url"     ? w->replaceURL(text)
                                              : w->replaceArgs(text);
        QCOMPARE(got, expected);
    }
};

QTEST_MAIN(tst_notifications)
#include "tst_notifications.moc"
