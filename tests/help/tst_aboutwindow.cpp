// The about window, opened as the About menu opens it: its texts from the brand
// and the version, its translation, its website row and link, its geometry.
#include "TestEnv.h"
#include "WindowsOfKind.h"

#include "BuildConfig.h"
#include "core/modLivery.h"
#include "core/modPalisade.h"
#include "help/frmAbout.h"
#include "localization/modLanguages.h"
#include "platform/Controls.h"
#include "platform/Window.h"

#include <QApplication>
#include <QtTest>

using namespace modLanguages;

namespace {

// Goes through frmAbout::get() and platform::showWindow rather than building the form directly, so
// every test sees the window only after whatever filling and translating the show path does.
frmAbout* openAbout()
{
    frmAbout* w = frmAbout::get();
    platform::showWindow(w);
    return w;
}

} // namespace

class tst_aboutwindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

private slots:
    // Each test gets a fresh TestEnv and core setup; aLangData is emptied so translation lines
    // from an earlier test cannot leak in, and strLangShort starts at "en" so the website link
    // begins from the English case.
    void init()
    {
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
        aLangData.clear();
        strLangShort = "en";
    }
    void cleanup()
    {
        // The frmAbout instance that get() hands out is discarded first, so the next test builds a
        // new one, and it goes before the environment it was made in is reset.
        discardWindows<frmAbout>();
        env.reset();
    }

    void showsTheBrandAndVersion()
    {
        frmAbout* w = openAbout();
        QCOMPARE(w->windowTitle(), QStringLiteral("Korvane"));
        QCOMPARE(w->txtProgramName->text(), QStringLiteral("Korvane"));
        QCOMPARE(w->txtVersion->text(), QStringLiteral("%1.%2").arg(BuildConfig::versionMajor).arg(BuildConfig::versionMinor));
        QCOMPARE(w->txtOwner->text(), QStringLiteral("Ostrell"));
        QCOMPARE(w->txtWebsite->text(), QStringLiteral("Korvane Website"));
        QCOMPARE(w->lblVersion->text(), QStringLiteral("Version:"));
        // Size and minimum size are equal, so the window opens at its smallest allowed size.
        QCOMPARE(w->size(), QSize(501, 232));
        QCOMPARE(w->minimumSize(), QSize(501, 232));
        // All three row icons must be shown and carry a 16 by 16 image.
        for (platform::ImageWell* icon : {w->Canvas1, w->Canvas2, w->Canvas3}) {
            QVERIFY(icon->isVisible());
            QCOMPARE(icon->pixmap().size(), QSize(16, 16));
        }
        // The rows, top to bottom: Version, Owner, Website.
        QVERIFY(w->txtVersion->y() < w->txtOwner->y());
        QVERIFY(w->txtOwner->y() < w->txtWebsite->y());
        QVERIFY(!w->imgBanner->pixmap().isNull());
    }

    void translatesAfterFillingItsTexts_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("ownerCaption");
        // Each row puts its lines into aLangData and expects a title, owner value and owner
        // caption; a label key alone changes that caption but leaves the title and owner value as
        // the livery gives them.
        QTest::newRow("captions only") << QStringList{"<FRMABOUT_LBLOWNER>Inhaber:</FRMABOUT_LBLOWNER>"} << "Korvane"
                                       << "Ostrell" << "Inhaber:";
        QTest::newRow("a value key replaces the value, a title key the title")
            << QStringList{"<FRMABOUT_CAPTION>Über</FRMABOUT_CAPTION>", "<FRMABOUT_TXTOWNER>Jemand</FRMABOUT_TXTOWNER>"}
            << "Über" << "Jemand" << "Owner:";
        // The title key holds only a space, and the expected title is still the program name.
        QTest::newRow("a blank title key leaves the program name") << QStringList{"<FRMABOUT_CAPTION> </FRMABOUT_CAPTION>"}
                                                                   << "Korvane" << "Ostrell" << "Owner:";
    }
    void translatesAfterFillingItsTexts()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, title);
        QFETCH(QString, owner);
        QFETCH(QString, ownerCaption);
        // The lines must be in place before openAbout, since the translation is applied as the
        // window opens, over texts it has already filled.
        aLangData = lines;
        frmAbout* w = openAbout();
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(w->txtOwner->text(), owner);
        QCOMPARE(w->lblOwner->text(), ownerCaption);
    }

    void germanFromTheShippedLanguageFiles()
    {
        createLanguageFiles();
        // Loads the shipped German file, so this checks real translated captions, while the owner
        // value stays as the livery gives it.
        LoadLang("German - Deutsch");
        frmAbout* w = openAbout();
        QCOMPARE(w->lblOwner->text(), QStringLiteral("Inhaber:"));
        QCOMPARE(w->lblWebsite->text(), QStringLiteral("Webseite:"));
        QCOMPARE(w->txtOwner->text(), QStringLiteral("Ostrell"));
    }

    void pressOnTheWebsiteOpensIt_data()
    {
        QTest::addColumn<QString>("website");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("opened");
        // "<brand>" in the website column leaves lvWebsiteURL unchanged, and in the opened column
        // it expects that same address back; only the third row sets its own address and expects
        // the fragment added.
        QTest::newRow("English: the address as it is") << "<brand>" << "en" << "<brand>";
        QTest::newRow("German on this brand's site: nothing appended") << "<brand>" << "de" << "<brand>";
        QTest::newRow("German on a translating site: translator fragment")
            << "http://www.ostrell.net/home" << "de" << "http://www.ostrell.net/home#googtrans/en/de";
    }
    void pressOnTheWebsiteOpensIt()
    {
        QFETCH(QString, website);
        QFETCH(QString, code);
        QFETCH(QString, opened);
        if (website != "<brand>")
            modLivery::lvWebsiteURL = website;
        if (opened == "<brand>")
            opened = modLivery::lvWebsiteURL;
        strLangShort = code;

        frmAbout* w = openAbout();
        // A release alone opens nothing; only the press browses, and browsed must then hold
        // exactly one address.
        QTest::mouseRelease(w->txtWebsite, Qt::LeftButton);
        QVERIFY(env->browsed.isEmpty());
        QTest::mousePress(w->txtWebsite, Qt::LeftButton);
        QCOMPARE(env->browsed, QStringList{opened});
    }

    void emptyWebsiteHidesItsRowButTheIcon()
    {
        // With no address the label and value of the website row hide even though a caption is
        // set, while the row's icon and the other rows stay.
        modLivery::lvWebsiteURL.clear();
        modLivery::lvWebsiteCaption = "Unused caption";
        frmAbout* w = openAbout();
        QVERIFY(!w->lblWebsite->isVisible());
        QVERIFY(!w->txtWebsite->isVisible());
        QVERIFY(w->Canvas3->isVisible());
        QVERIFY(w->txtVersion->isVisible());
        QVERIFY(w->txtOwner->isVisible());

        // An address without a caption still shows the row, with an empty value.
        discardWindows<frmAbout>();
        modLivery::lvWebsiteURL = "http://127.0.0.1:1/";
        modLivery::lvWebsiteCaption.clear();
        w = openAbout();
        QVERIFY(w->txtWebsite->isVisible());
        QCOMPARE(w->txtWebsite->text(), QString());
    }

    void closingKeepsItsGeometry()
    {
        frmAbout* w = openAbout();
        // Sets a size different from the designed one so the saved width can be told apart.
        w->setGeometry(30, 40, 560, 260);
        w->close();
        // Runs pending deferred deletions, so the closed window is gone and the next openAbout
        // builds a new one from the saved preferences.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The preference key joins the program name, the form name and "width", and the value is
        // stored as text.
        QCOMPARE(modPalisade::getPrefsData("KorvaneFRMABOUTwidth", ""), QStringLiteral("560"));

        w = openAbout();
        QCOMPARE(w->size(), QSize(560, 260));
        w->setWindowState(Qt::WindowMinimized);
        // Minimizing sets bMin; closing while minimized saves "True" under the min key yet keeps
        // the earlier width of 560 instead of the minimized size.
        QVERIFY(w->bMin);
        w->close();
        QCOMPARE(modPalisade::getPrefsData("KorvaneFRMABOUTmin", ""), QStringLiteral("True"));
        QCOMPARE(modPalisade::getPrefsData("KorvaneFRMABOUTwidth", ""), QStringLiteral("560"));
    }
};

QTEST_MAIN(tst_aboutwindow)
#include "tst_aboutwindow.moc"
