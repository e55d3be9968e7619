// What dresses the main window and what its buttons and menus do: the icon table,
// the brand's build-up, the toolbar and the menu commands.
#include "MainWindowFixture.h"
#include "TestEnv.h"

#include "core/modLivery.h"
#include "core/modPalisade.h"
#include "localization/modLanguages.h"
#include "monitor/modMainForm.h"
#include "monitor/Toolbar1.h"
#include "monitor/frmMain.h"
#include "monitor/modIcons.h"
#include "platform/Controls.h"
#include "platform/EdgeLocks.h"
#include "platform/EditCommands.h"
#include "platform/ListBox.h"
#include "platform/Network.h"

#include "help/frmAbout.h"
#include "help/frmHelp.h"
#include "help/frmLangs.h"
#include "notify/frmEmailSetup.h"
#include "settings_windows/frmProxy.h"
#include "settings_windows/frmProgramSetup.h"
#include "settings_windows/frmWebsiteSetup.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QHelpEvent>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

namespace {

// Builds a 32x32 pixmap of one flat colour so icons can be told apart by sampling a single pixel.
// colourOf samples the centre, (16,16).
QPixmap solid(const QColor& colour)
{
    QPixmap p(32, 32);
    p.fill(colour);
    return p;
}

// The colour in the middle of an icon (invalid for no icon).
QColor colourOf(const QIcon& icon)
{
    // A null icon gives a default, invalid QColor. The data tables use that same invalid colour to
    // mean "no picture".
    if (icon.isNull())
        return {};
    // Renders at the same 32x32 that solid() fills and samples the centre, so a solid() icon gives
    // back exactly its fill colour.
    return icon.pixmap(QSize(32, 32)).toImage().pixelColor(16, 16);
}

// One icon-table row. The key is stored exactly as given, in whatever case, which the case-folding
// rows below rely on.
clsIcons entry(const QString& name, const QColor& colour)
{
    clsIcons e;
    e.Name = name;
    e.Image = solid(colour);
    return e;
}

// The toolbar's buttons as "name=caption".
QStringList toolbarButtons(const frmMain* w)
{
    QStringList out;
    // Listed in the order platform::toolButtons returns them; the toolbar comparisons depend on
    // that order as well as on the captions.
    for (QAction* a : platform::toolButtons(w->tbMain))
        out.append(a->objectName() + '=' + a->text());
    return out;
}

// Returns the first action whose object name matches exactly, or nullptr. Tests use the null to
// skip checks for buttons a data row does not create.
QAction* toolButton(const frmMain* w, const QString& name)
{
    for (QAction* a : platform::toolButtons(w->tbMain))
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// Clicks the toolbar button as a user does (through the overflow menu's action
// when the toolbar has no room to show it).
void clickTool(const frmMain* w, const QString& name)
{
    QAction* action = toolButton(w, name);
    // On failure QVERIFY2 records it and returns from this helper only; the calling test then goes
    // on.
    QVERIFY2(action, qPrintable(name));
    // widgetForAction gives the QToolButton the toolbar shows for this action. When the toolbar is
    // too narrow that widget is null or hidden, and the action is triggered directly, as its
    // overflow-menu entry would be.
    auto* button = qobject_cast<QToolButton*>(w->tbMain->widgetForAction(action));
    if (button && button->isVisible())
        QTest::mouseClick(button, Qt::LeftButton);
    else
        action->trigger();
}

template <class W>
int shownWindows()
{
    // Counts only visible top-level widgets of type W, so a hidden leftover from an earlier open
    // is not counted and 1 means exactly one shown.
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<W*>(w) && w->isVisible())
            ++n;
    return n;
}

} // namespace

// Each private slot is a Qt Test function; data-driven ones take their rows from the matching
// _data slot, and init and cleanup run around every row.
class tst_mainform : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

private slots:
    void init()
    {
        // Every test function and every data row gets a fresh TestEnv before the core set-up runs.
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
    }

    void cleanup()
    {
        // The main window is discarded first, while the environment it was opened in still exists.
        discardMainWindow();
        // strLangShort is a global that the website rows set to "de"; putting "en" back keeps one
        // row's language out of the next.
        modLanguages::strLangShort = QStringLiteral("en");
        env.reset();
    }

    // ---- icon table ----------------------------------------------------------

    void iconLookupFoldsCaseAndLastEntryWins_data()
    {
        // Rows give a lookup name and the colour the lookup should return, against the four-entry
        // table built in the test.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");  // invalid: no picture
        QTest::newRow("as stored") << "FRMMAIN_TIWEB" << QColor(Qt::green);
        QTest::newRow("lower case") << "frmmain_tiweb" << QColor(Qt::green);
        QTest::newRow("mixed case") << "FrmMain_tiWeb" << QColor(Qt::green);
        // The name is not trimmed, so a trailing blank makes the lookup miss.
        QTest::newRow("trailing blank") << "FRMMAIN_TIWEB " << QColor();
        // Keys carry the form prefix; the control name alone matches nothing.
        QTest::newRow("control name alone") << "tiWeb" << QColor();
        // "frmmain_dup" (yellow) and "FRMMAIN_Dup" (blue) both fold to this name, and blue, the
        // later entry, is expected.
        QTest::newRow("two of a name") << "FRMMAIN_DUP" << QColor(Qt::blue);
        QTest::newRow("empty name") << "" << QColor();
    }

    void iconLookupFoldsCaseAndLastEntryWins()
    {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        // Red comes first and matches none of the rows, so a lookup that fell back to the first
        // entry would show up as a wrong colour.
        modIcons::aIconArray = {entry("FRMMAIN_TIREFRESH", Qt::red), entry("FRMMAIN_TIWEB", Qt::green),
                                entry("frmmain_dup", Qt::yellow), entry("FRMMAIN_Dup", Qt::blue)};
        const QPixmap found = modIcons::getIcon(name);
        // A null pixmap maps to the invalid colour that the "no picture" rows expect.
        QCOMPARE(found.isNull() ? QColor() : found.toImage().pixelColor(16, 16), colour);
    }

    void windowIconsComeFromTheTable()
    {
        frmMain* w = openMainWindow();
        // Colours taken before any table is applied, so items the table must not touch can be
        // checked afterwards.
        const QColor proxyBefore = colourOf(w->mnuProxy()->icon());
        const QColor quitBefore = colourOf(w->FileQuit()->icon());

        // An empty table changes nothing.
        const QColor refreshBefore = colourOf(w->tbMain->tiRefresh->icon());
        modIcons::aIconArray.clear();
        modIcons::changeFormIcons(w, "FRMMAIN");
        QCOMPARE(colourOf(w->tbMain->tiRefresh->icon()), refreshBefore);

        // The form part is upper case, but the control part may be in any case
        // ("FRMMAIN_mnuProxy"). OTHER_TIEMAIL belongs to another form, and FileQuit has no entry,
        // so both keep their earlier pictures.
        modIcons::aIconArray = {entry("FRMMAIN_TIREFRESH", Qt::red), entry("FRMMAIN_mnuProxy", Qt::green),
                                entry("FRMMAIN_EDITMENU", Qt::blue), entry("OTHER_TIEMAIL", Qt::cyan)};
        modIcons::changeFormIcons(w, "FRMMAIN");
        QCOMPARE(colourOf(w->tbMain->tiRefresh->icon()), QColor(Qt::red));
        QCOMPARE(colourOf(w->mnuProxy()->icon()), QColor(Qt::green));
        QCOMPARE(colourOf(w->EditMenu()->icon()), QColor(Qt::blue));
        QVERIFY(colourOf(w->tbMain->tiEmail->icon()) != QColor(Qt::cyan));
        QCOMPARE(colourOf(w->FileQuit()->icon()), quitBefore);
        // Proves that the green seen above is a change made by the table, not the picture mnuProxy
        // had anyway.
        QVERIFY(proxyBefore != QColor(Qt::green));

        // Bevel buttons of any window take theirs the same way.
        QWidget other;
        // The bevel button is registered as "cmdGo". Case folding lets the key "FRMOTHER_CMDGO"
        // reach it through the form name passed to changeFormIcons.
        auto* bevel = platform::addControl(&other, new platform::BevelButton(&other), "cmdGo");
        modIcons::aIconArray.append(entry("FRMOTHER_CMDGO", Qt::magenta));
        modIcons::changeFormIcons(&other, "FRMOTHER");
        QCOMPARE(colourOf(bevel->icon()), QColor(Qt::magenta));
    }

    // ---- build-up ----------------------------------------------------------

    void titleFollowsTheBrand_data()
    {
        QTest::addColumn<QString>("programTitle");
        QTest::addColumn<int>("custId");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("title");
        // With custId 8129 the local caption is ignored and the program title is used as it is.
        QTest::newRow("this build") << "Korvane" << 8129 << "Lokal" << "Korvane";
        // An empty program title falls back to "Korvane".
        QTest::newRow("no title: program name") << "" << 6 << "Lokal" << "Korvane";
        // With custId 6 the local caption replaces the title, and its surrounding blanks are kept.
        QTest::newRow("localised brand") << "Korvane" << 6 << " Lokal " << " Lokal ";
        // A local caption of blanks only counts as none, so the program title stays.
        QTest::newRow("localised brand, blank local name") << "Korvane" << 6 << "   " << "Korvane";
        // With custId 8129 a different program title is shown as given.
        QTest::newRow("other title") << "Korvane Pro" << 8129 << "" << "Korvane Pro";
    }

    void titleFollowsTheBrand()
    {
        QFETCH(QString, programTitle);
        QFETCH(int, custId);
        QFETCH(QString, local);
        QFETCH(QString, title);
        frmMain* w = openMainWindow();
        // The window opens already titled "Korvane". initMainForm is then run again, after the
        // brand globals change, and it retitles this open window.
        QCOMPARE(w->windowTitle(), QStringLiteral("Korvane"));
        modLivery::lvProgramTitle = programTitle;
        modLivery::lvCustID = custId;
        modLanguages::lvCaptionLocal = local;
        modMainForm::initMainForm();
        QCOMPARE(w->windowTitle(), title);
    }

    void websiteButtonsFollowTheBrandLists_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("websites");
        QTest::addColumn<QString>("urls");
        QTest::addColumn<QStringList>("buttons");  // after the four built-in ones
        QTest::addColumn<QString>("websitesAfter");
        QTest::addColumn<QStringList>("urlsSplit");
        QTest::newRow("this build") << "Korvane Website" << "Selvara" << "http://a.test/"
                                    << QStringList{"tbWebsite=Korvane Website", "tbWebsite0=Selvara"} << "Selvara,"
                                    << QStringList{"http://a.test/", ""};
        // Captions are trimmed: " B" makes a button captioned "B", while the stored list keeps the
        // blank.
        QTest::newRow("blank after the comma") << "Site" << "A, B" << "u1,u2"
                                               << QStringList{"tbWebsite=Site", "tbWebsite0=A", "tbWebsite1=B"}
                                               << "A, B," << QStringList{"u1", "u2", ""};
        QTest::newRow("ends with a comma already") << "Site" << "A,B," << "u1,u2,"
                                                   << QStringList{"tbWebsite=Site", "tbWebsite0=A", "tbWebsite1=B"}
                                                   << "A,B," << QStringList{"u1", "u2", ""};
        // "A,," already ends with a comma and is left as it is. Its middle empty piece still makes
        // a button with an empty caption.
        QTest::newRow("two commas at the end") << "Site" << "A,," << "u1,,"
                                               << QStringList{"tbWebsite=Site", "tbWebsite0=A", "tbWebsite1="}
                                               << "A,," << QStringList{"u1", "", ""};
        // With no addresses, no secondary buttons are made, the captions are not changed and the
        // split list stays empty.
        QTest::newRow("no addresses") << "Site" << "A" << "" << QStringList{"tbWebsite=Site"} << "A"
                                      << QStringList();
        // An empty website caption drops the tbWebsite button, but the secondary buttons are still
        // made.
        QTest::newRow("no website caption") << "" << "A,B" << "u1,u2" << QStringList{"tbWebsite0=A", "tbWebsite1=B"}
                                            << "A,B," << QStringList{"u1", "u2", ""};
        // All seven captions get buttons even though only one address is given.
        QTest::newRow("seven captions") << "Site" << "1,2,3,4,5,6,7" << "u"
                                        << QStringList{"tbWebsite=Site", "tbWebsite0=1", "tbWebsite1=2",
                                                       "tbWebsite2=3", "tbWebsite3=4", "tbWebsite4=5",
                                                       "tbWebsite5=6", "tbWebsite6=7"}
                                        << "1,2,3,4,5,6,7," << QStringList{"u", ""};
    }

    void websiteButtonsFollowTheBrandLists()
    {
        QFETCH(QString, caption);
        QFETCH(QString, websites);
        QFETCH(QString, urls);
        QFETCH(QStringList, buttons);
        QFETCH(QString, websitesAfter);
        QFETCH(QStringList, urlsSplit);
        modLivery::lvWebsiteCaption = caption;
        modLivery::lvSecondaryWebsites = websites;
        modLivery::lvSecondaryURLs = urls;
        // Cleared so the split lists compared below come from this open alone.
        modLivery::lvAWebCaptions.clear();
        modLivery::lvAWebUrls.clear();
        // Pictures told apart by colour: the website button's, and entry 5's for tbWebsite0.
        modIcons::aIconArray = {entry("FRMMAIN_TIREFRESH", Qt::red), entry("FRMMAIN_TBWEBSITE", Qt::green),
                                entry("FRMMAIN_TBWEBSITE0", Qt::blue)};
        frmMain* w = openMainWindow();

        // The four built-in buttons always come first, in this order, followed by whatever the
        // brand lists add.
        QCOMPARE(toolbarButtons(w), QStringList({"tiRefresh=Refresh", "tiEmail=Email Notification",
                                                 "tiWeb=Website Notification", "tiProgram=Program Notification"})
                                        + buttons);
        QCOMPARE(modLivery::lvSecondaryWebsites, websitesAfter);
        QCOMPARE(modLivery::lvAWebUrls, urlsSplit);
        QCOMPARE(colourOf(w->tbMain->tiRefresh->icon()), QColor(Qt::red));
        // Skipped in rows that make no tbWebsite0, such as "no addresses".
        if (QAction* first = toolButton(w, "tbWebsite0"))
            QCOMPARE(colourOf(first->icon()), QColor(Qt::blue));
        // Further buttons carry the website button's picture, also when that button went.
        if (QAction* second = toolButton(w, "tbWebsite1"))
            QCOMPARE(colourOf(second->icon()), QColor(Qt::green));
    }

    void statusLineAndBannerAtOpen_data()
    {
        QTest::addColumn<bool>("bannerFull");
        // The banner list's host refuses (the test default): no list, no banner.
        QTest::newRow("banners wanted, no list") << true;
        QTest::newRow("no banners") << false;
    }

    void statusLineAndBannerAtOpen()
    {
        QFETCH(bool, bannerFull);
        // lvBanner is set to true before the open so that its being false afterwards shows the
        // open cleared it.
        modLivery::lvBannerFull = bannerFull;
        modLivery::lvBanner = true;
        frmMain* w = openMainWindow();
        // The status line runs from y 492 to 510 and the frame from 0 to 490, a 2-pixel gap.
        // Horizontally the frame spans 20 to 755 inside the status line's 2 to 773.
        QCOMPARE(platform::controlPlace(w->txtStatus), QRect(2, 492, 771, 18));
        QCOMPARE(platform::controlPlace(w->Frame1), QRect(20, 0, 735, 490));
        QCOMPARE(modLivery::lvBanner, false);
        QVERIFY(!w->imgBanner->isVisible());
        QVERIFY(!w->timBanner->isActive());
    }

    void savedGeometryIsRestored()
    {
        // Stored as strings under "KorvaneFRMMAIN2" plus the field. "top" becomes y and "left"
        // becomes x, so the window should open at (30,40) with size 900x640.
        for (const auto& [field, value] : QList<QPair<QString, QString>>{
                 {"top", "40"}, {"left", "30"}, {"width", "900"}, {"height", "640"}})
            modPalisade::savePrefsData("KorvaneFRMMAIN2" + field, value);
        frmMain* w = openMainWindow();
        QCOMPARE(w->size(), QSize(900, 640));
        QCOMPARE(w->pos(), QPoint(30, 40));
    }

    // ---- toolbar -----------------------------------------------------------

    void websiteButtonsOpenTheirAddresses_data()
    {
        QTest::addColumn<QString>("websiteUrl");
        QTest::addColumn<QString>("captions");
        QTest::addColumn<QString>("urls");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QStringList>("opened");
        const QString site = "http://www.example.test/welcome/";
        const QString two = "http://a.test/,http://b.test/";
        QTest::newRow("brand site") << site << "A,B" << two << "en" << "tbWebsite" << QStringList{site};
        // An empty brand address opens nothing.
        QTest::newRow("brand site without address") << "" << "A,B" << two << "en" << "tbWebsite" << QStringList();
        QTest::newRow("first secondary") << site << "A,B" << two << "en" << "tbWebsite0"
                                         << QStringList{"http://a.test/"};
        QTest::newRow("second secondary") << site << "A,B" << two << "en" << "tbWebsite1"
                                          << QStringList{"http://b.test/"};
        // The seventh button opens nothing, even though a seventh address is given.
        QTest::newRow("seventh secondary") << site << "1,2,3,4,5,6,7" << "http://1.test/,http://2.test/,"
                                                                           "http://3.test/,http://4.test/,http://5.test/,http://6.test/,http://7.test/"
                                           << "en" << "tbWebsite6" << QStringList();
        // A third caption with only one address gives a button whose click opens nothing.
        QTest::newRow("caption without address") << site << "A,B,C" << "http://a.test/" << "en" << "tbWebsite2"
                                                 << QStringList();
        // tbWebsite1 gets the empty piece after the appended comma, and an empty address is not
        // opened.
        QTest::newRow("empty address") << site << "A,B" << "http://a.test/" << "en" << "tbWebsite1"
                                       << QStringList();
        // An address that is not http or https is not handed to the browser.
        QTest::newRow("not a web address") << "file:///etc/passwd" << "A" << "u" << "en" << "tbWebsite"
                                           << QStringList();
        // For this brand site, a non-English language adds a fragment built from "en" and the
        // current language code.
        QTest::newRow("translating site") << "http://www.ostrell.net/" << "A" << "http://a.test/" << "de"
                                          << "tbWebsite" << QStringList{"http://www.ostrell.net/#googtrans/en/de"};
        // When the brand site is that site, the secondary addresses get the same fragment.
        QTest::newRow("secondary of a translating site") << "http://www.ostrell.net/" << "A" << "http://a.test/"
                                                         << "de" << "tbWebsite0"
                                                         << QStringList{"http://a.test/#googtrans/en/de"};
        // Any other brand site is opened unchanged, whatever the language.
        QTest::newRow("other site, other language") << site << "A" << "http://a.test/" << "de" << "tbWebsite"
                                                    << QStringList{site};
    }

    void websiteButtonsOpenTheirAddresses()
    {
        QFETCH(QString, websiteUrl);
        QFETCH(QString, captions);
        QFETCH(QString, urls);
        QFETCH(QString, language);
        QFETCH(QString, clicked);
        QFETCH(QStringList, opened);
        modLivery::lvWebsiteURL = websiteUrl;
        modLivery::lvSecondaryWebsites = captions;
        modLivery::lvSecondaryURLs = urls;
        modLanguages::strLangShort = language;
        frmMain* w = openMainWindow();
        // Cleared after the open so that only lines written by the click are checked.
        env->debugLines.clear();
        clickTool(w, clicked);
        // browsed lists every address handed to the browser; an empty list means nothing was
        // opened.
        QCOMPARE(env->browsed, opened);
        // Website buttons never reach the program's own commands.
        QVERIFY(env->debugLines.isEmpty());
    }

    void programButtonsRunTheirCommands()
    {
        frmMain* w = openMainWindow();
        // A countdown value part-way through, to show that the refresh resets it to 0.
        w->iTimRefresh = 57;
        env->debugLines.clear();
        clickTool(w, "tiRefresh");
        // The toolbar refresh runs both lookups, external first and then internal.
        QCOMPARE(env->debugLines, QStringList({"main window: external lookup", "main window: internal lookup"}));
        QCOMPARE(w->iTimRefresh, 0);
        QCOMPARE(w->txtStatus->text(), QStringLiteral("Complete"));

        // Every setup button is clicked twice; each second click must reuse the window the first
        // one opened, not open another.
        for (int round = 0; round < 2; ++round)
            for (const char* name : {"tiEmail", "tiWeb", "tiProgram"})
                clickTool(w, name);
        QCOMPARE(shownWindows<frmEmailSetup>(), 1);
        QCOMPARE(shownWindows<frmWebsiteSetup>(), 1);
        QCOMPARE(shownWindows<frmProgramSetup>(), 1);
        QVERIFY(env->browsed.isEmpty());
    }

    void refreshButtonEndsWithCompleteUnlessAFailureStands_data()
    {
        QTest::addColumn<bool>("launchFails");
        QTest::newRow("nothing to report") << false;
        // The refresh finds a new internal address whose program cannot be found.
        QTest::newRow("the refresh's notification failed") << true;
    }

    void refreshButtonEndsWithCompleteUnlessAFailureStands()
    {
        QFETCH(bool, launchFails);
        // Program notification is switched on and pointed at a file that does not exist, so a new
        // internal address makes the launch fail.
        for (const char* setting : {"chkProgram1", "PROGSetup"})
            modPalisade::savePrefsData(setting, "True");
        const QString missing = env->programFolder() + "/no-such-program";
        modPalisade::savePrefsData("PROGPath", missing);
        // The address is known already: the opening reports nothing.
        QVERIFY(QDir().mkpath(QFileInfo(frmMain::logFilePath()).path()));
        QFile log(frmMain::logFilePath());
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("10.0.0.5|d1|Internal\n");
        log.close();
        frmMain* w = openMainWindow({"10.0.0.5"});
        // A countdown runs; the refresh starts it again from the full interval.
        w->cmbInterval->setCurrentText("1");
        for (int i = 0; i < 20; ++i)
            w->timRefresh_Action(w->timRefresh);
        QCOMPARE(w->txtStatus->text(), QStringLiteral("Refreshing In 40 Seconds"));

        platform::setInterfaceAddressesOverride(QStringList{launchFails ? "10.0.0.6" : "10.0.0.5"});
        clickTool(w, "tiRefresh");
        QCOMPARE(w->iTimRefresh, 0);
        if (launchFails) {
            // The refresh's own "Complete" does not cover what went wrong during it.
            QVERIFY2(w->txtStatus->text().contains(missing), qPrintable(w->txtStatus->text()));
        } else {
            QCOMPARE(w->txtStatus->text(), QStringLiteral("Complete"));
            w->timRefresh_Action(w->timRefresh);
            // The refresh left the count at 0, so one tick gives 60 - 1 = 59 seconds.
            QCOMPARE(w->txtStatus->text(), QStringLiteral("Refreshing In 59 Seconds"));
        }
    }

    // What each occasion writes to the status line, in order. The toolbar's refresh
    // ends with a "Complete" of its own after the two lookups' (the same text, so
    // only the order of writes shows it).
    void progressTextsInOrder_data()
    {
        QTest::addColumn<QString>("occasion");
        QTest::addColumn<QStringList>("written");
        const QStringList lookup = {"Connecting", "Complete"};
        // A tick that reaches the interval writes "Refreshing", then runs both lookups, each
        // writing "Connecting" then "Complete".
        QTest::newRow("tick at the interval") << "tick" << QStringList{"Refreshing"} + lookup + lookup;
        // Each row's own Refresh button runs a single lookup.
        QTest::newRow("internal row's Refresh") << "cmdRefreshInt" << lookup;
        QTest::newRow("external row's Refresh") << "cmdRefreshInt1" << lookup;
        QTest::newRow("toolbar's refresh") << "tiRefresh" << lookup + lookup + QStringList{"Complete"};
    }
    void progressTextsInOrder()
    {
        QFETCH(QString, occasion);
        QFETCH(QStringList, written);
        frmMain* w = openMainWindow();
        w->cmbInterval->setCurrentText("1");
        // The timer is stopped so that no real tick adds writes while the spy records.
        w->timRefresh->stop();
        // The signal fires on every write, so repeated identical texts, which the field alone
        // would hide, each show up once.
        QSignalSpy spy(w, &frmMain::progressWritten);
        if (occasion == "tick") {
            // 59 plus this one tick reaches the 60-tick interval.
            w->iTimRefresh = 59;
            w->timRefresh_Action(w->timRefresh);
        } else if (occasion == "tiRefresh") {
            clickTool(w, occasion);
        } else {
            auto* button = w->findChild<QPushButton*>(occasion);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QStringList texts;
        for (const QList<QVariant>& call : spy)
            texts.append(call.at(0).toString());
        QCOMPARE(texts, written);
    }

    // ---- menus -------------------------------------------------------------

    void menuItemsOpenOneWindowEach()
    {
        frmMain* w = openMainWindow();
        // Each item is triggered twice; the counts below show that the second trigger brings back
        // the same window.
        for (int round = 0; round < 2; ++round)
            for (QAction* item : {w->mnuAboutThis(), w->mnuViewHelp(), w->mnuProxy(), w->mnuChangeLanguages()})
                item->trigger();
        QCOMPARE(shownWindows<frmAbout>(), 1);
        QCOMPARE(shownWindows<frmHelp>(), 1);
        QCOMPARE(shownWindows<frmProxy>(), 1);
        QCOMPARE(shownWindows<frmLangs>(), 1);
        // Opening the language window records the main window and its form name as the caller.
        QCOMPARE(modLanguages::frmCalling.data(), static_cast<QWidget*>(w));
        QCOMPARE(modLanguages::frmCallingName, QStringLiteral("FRMMAIN"));
        // Closed so they do not stay open; each get() returns the one window the items showed.
        for (QWidget* shown : QList<QWidget*>{frmAbout::get(), frmHelp::get(), frmProxy::get(), frmLangs::get()})
            shown->close();

        // Names of no command do nothing.
        const int windows = QApplication::topLevelWidgets().size();
        // A separator's name and an empty name match no command: no window opens and no quit is
        // recorded.
        modMainForm::handleMenuGlobal("UntitledSeparator");
        modMainForm::handleMenuGlobal("");
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
        QVERIFY(env->quits.isEmpty());
    }

    void menuItemsShowTheirPictures()
    {
        // Each item's picture as shipped; separators and the menus themselves have none.
        const QMap<QString, QString> pictures = {
            {"mnuProxy", "v_1_0610.png"},     {"FileQuit", "v_1_0907.png"},
            {"EditUndo", "v_1_0709.png"},     {"EditCut", "v_1_0608.png"},
            {"EditCopy", "v_1_0610.png"},     {"EditPaste", "v_1_0609.png"},
            {"EditClear", "v_1_0809.png"},    {"EditSelectAll", "v_1_0904.png"},
            {"mnuChangeLanguages", "v_1_0413.png"}, {"mnuAboutThis", "Symbol-Information.png"},
            {"mnuViewHelp", "Symbol-Help.png"},
        };
        frmMain* w = openMainWindow();
        QStringList seen;
        for (QMenu* menu : platform::menuBarMenus(platform::windowMenuBar(w))) {
            // Menu titles carry no picture; only their items do.
            QVERIFY2(menu->icon().isNull(), qPrintable(menu->objectName()));
            for (QAction* item : platform::menuItems(menu)) {
                // A separator is a bare line: a text would show beside it.
                if (item->isSeparator())
                    QVERIFY2(item->text().isEmpty(), qPrintable(item->objectName()));
                // Names missing from the map return an empty string. That covers separators and
                // items that ship without a picture, and their icons must be null.
                const QString file = pictures.value(item->objectName());
                if (file.isEmpty()) {
                    QVERIFY2(item->icon().isNull(), qPrintable(item->objectName()));
                    continue;
                }
                seen.append(item->objectName());
                QImage shipped(sourceResourcesFolder() + '/' + file);
                QVERIFY2(!shipped.isNull(), qPrintable(file));
                // The shipped menu pictures are 16x16. Both sides are converted to one pixel
                // format so that only the pixels are compared.
                QCOMPARE(shipped.size(), QSize(16, 16));
                QCOMPARE(item->icon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                         shipped.convertToFormat(QImage::Format_ARGB32_Premultiplied));
            }
        }
        seen.sort();
        QStringList named = pictures.keys();
        named.sort();
        // Sorting both lists makes the comparison order-free. A listed item that was not found, or
        // two items with the same name, fails it.
        QCOMPARE(seen, named);
    }

    void toolbarBringsItsOwnPictures()
    {
        // Before the icon table gives the brand's, each button shows the toolbar's own.
        Toolbar1 toolbar;
        const QList<QPair<QAction*, QString>> buttons = {
            {toolbar.tiRefresh, "v_1_1001.png"}, {toolbar.tiEmail, "v_1_0307.png"}, {toolbar.tiWeb, "v_1_0309.png"},
            {toolbar.tiProgram, "v_1_0606.png"}, {toolbar.tbWebsite, "v_1_0308.png"},
        };
        for (const auto& [button, file] : buttons) {
            QImage shipped(sourceResourcesFolder() + '/' + file);
            QVERIFY2(!shipped.isNull(), qPrintable(file));
            // Toolbar pictures are 32x32, unlike the 16x16 menu pictures.
            QCOMPARE(shipped.size(), QSize(32, 32));
            QCOMPARE(button->icon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     shipped.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }

    void toolbarButtonsShowTheBrandsPicturesAndNoTooltip_data()
    {
        QTest::addColumn<QString>("button");
        // The start-up fills the table in this order, from 0 for tiRefresh to 5 for tbWebsite0.
        QTest::addColumn<int>("entry");  // its place in the icon table the start-up fills
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("picture");
        QTest::newRow("refresh") << "tiRefresh" << 0 << "FRMMAIN_TIREFRESH" << "button01-32x32";
        QTest::newRow("e-mail") << "tiEmail" << 1 << "FRMMAIN_TIEMAIL" << "button02-32x32";
        QTest::newRow("website notification") << "tiWeb" << 2 << "FRMMAIN_TIWEB" << "button03-32x32";
        QTest::newRow("program") << "tiProgram" << 3 << "FRMMAIN_TIPROGRAM" << "button04-32x32";
        QTest::newRow("brand website") << "tbWebsite" << 4 << "FRMMAIN_TBWEBSITE" << "button05-32x32";
        // Made by the build-up after the first pass of the table.
        QTest::newRow("first secondary website") << "tbWebsite0" << 5 << "FRMMAIN_TBWEBSITE0" << "button06-32x32";
    }

    void toolbarButtonsShowTheBrandsPicturesAndNoTooltip()
    {
        QFETCH(QString, button);
        QFETCH(int, entry);
        QFETCH(QString, key);
        QFETCH(QString, picture);
        // The table as the start-up filled it: each entry the shipped picture where
        // its mask is black, clear where the mask is white (the edges in between
        // are blended).
        QCOMPARE(modIcons::aIconArray.size(), 6);
        const clsIcons& row = modIcons::aIconArray.at(entry);
        QCOMPARE(row.Name, key);
        const QImage shipped = QImage(sourceResourcesFolder() + '/' + picture + ".png").convertToFormat(QImage::Format_ARGB32);
        const QImage mask = QImage(sourceResourcesFolder() + '/' + picture + "Mask.png").convertToFormat(QImage::Format_RGB32);
        const QImage table = row.Image.toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!shipped.isNull() && mask.size() == shipped.size() && table.size() == shipped.size());
        int shown = 0;
        int clear = 0;
        for (int y = 0; y < shipped.height(); ++y) {
            for (int x = 0; x < shipped.width(); ++x) {
                const int grey = qGray(mask.pixel(x, y));
                // Only opaque pixels under pure black in the mask are compared exactly. Blended
                // edge pixels, with grey strictly between 0 and 255, are skipped.
                if (grey == 0 && qAlpha(shipped.pixel(x, y)) == 255) {
                    QCOMPARE(table.pixel(x, y), shipped.pixel(x, y));
                    ++shown;
                } else if (grey == 255) {
                    QCOMPARE(qAlpha(table.pixel(x, y)), 0);
                    ++clear;
                }
            }
        }
        // Guards against a mask that is almost all white or all black, which would let the pixel
        // checks pass without checking much.
        QVERIFY(shown > 100 && clear > 0);
        const auto argb = [](const QImage& i) { return i.convertToFormat(QImage::Format_ARGB32_Premultiplied); };

        // The opened window's button carries that picture.
        frmMain* w = openMainWindow();
        QAction* action = toolButton(w, button);
        QVERIFY(action);
        QCOMPARE(argb(action->icon().pixmap(QSize(32, 32)).toImage()), argb(table));

        // Resting the pointer on it shows no tooltip, before and after translation.
        for (const char* language : {"English - English", "German - Deutsch"}) {
            modLanguages::createLanguageFiles();
            modLanguages::LoadLang(language);
            modLanguages::translateForm(w, "FRMMAIN");
            QWidget* face = w->tbMain->widgetForAction(action);
            QVERIFY(face);
            QToolTip::hideText();
            // A synthetic tooltip event at the button's centre, as resting the pointer there would
            // send.
            QHelpEvent rest(QEvent::ToolTip, face->rect().center(), face->mapToGlobal(face->rect().center()));
            QApplication::sendEvent(face, &rest);
            QVERIFY2(!QToolTip::isVisible(), qPrintable(QToolTip::text()));
        }
        // Restores English so that later tests start from the default language.
        modLanguages::LoadLang("English - English");
    }

    void menuKeysReachTheirCommands()
    {
        frmMain* w = openMainWindow();
        w->activateWindow();
        // Key clicks reach only the active window, so the test waits until the main window is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_F1);
        // QTRY_COMPARE keeps the event loop running until the help window shows or the timeout
        // passes.
        QTRY_COMPARE(shownWindows<frmHelp>(), 1);
        frmHelp::get()->close();

        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
        // Ctrl+Q reaches the quit item, and one quit with code 0 is recorded.
        QCOMPARE(env->quits, QList<int>{0});
        // The quit closed the main window, which kept its geometry.
        QCOMPARE(modPalisade::getPrefsData("KorvaneFRMMAIN2max", ""), QStringLiteral("False"));
    }

    void editItemsActOnTheFocusedField()
    {
        frmMain* w = openMainWindow();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QLineEdit* field = w->txtExtIP;
        // The edit items act on the focused widget, so focus must be on the field before any item
        // is triggered.
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        field->setText("203.0.113.7");

        w->EditSelectAll()->trigger();
        QCOMPARE(field->selectedText(), QStringLiteral("203.0.113.7"));
        w->EditCopy()->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("203.0.113.7"));
        w->EditClear()->trigger();
        QCOMPARE(field->text(), QString());
        // Undo brings back the text that Clear removed.
        w->EditUndo()->trigger();
        QCOMPARE(field->text(), QStringLiteral("203.0.113.7"));
        QApplication::clipboard()->setText("198.51.100.2");
        w->EditSelectAll()->trigger();
        // Paste replaces the full selection with the clipboard text.
        w->EditPaste()->trigger();
        QCOMPARE(field->text(), QStringLiteral("198.51.100.2"));
        w->EditSelectAll()->trigger();
        w->EditCut()->trigger();
        QCOMPARE(field->text(), QString());
        // Cut empties the field and leaves the cut text on the clipboard.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("198.51.100.2"));

        // With no text field in focus the items have nothing to act on.
        w->lstIPs->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->lstIPs));
        // A list box is not a text field, so no edit command can run.
        QVERIFY(!platform::canRunEditCommand(platform::EditCommand::Copy));
        w->EditPaste()->trigger();
        // The field still holds the empty text left by the cut; Paste did not reach it.
        QCOMPARE(field->text(), QString());
    }
};

// QTEST_MAIN creates the QApplication that the widgets need and runs every private slot of the
// class.
QTEST_MAIN(tst_mainform)
#include "tst_mainform.moc"
