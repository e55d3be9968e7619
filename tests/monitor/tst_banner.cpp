// Banners in the main window: the banner list from a loopback server, the layout
// each banner gets, the rotation driven tick by tick, clicks, and what a bad list,
// a bad picture or a dead host leave on screen.
#include "MainWindowFixture.h"
#include "ScriptedHttpServer.h"
#include "TestEnv.h"

#include "core/modLivery.h"
#include "core/modPalisade.h"
#include "monitor/frmMain.h"
#include "monitor/modBanner.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/EdgeLocks.h"
#include "platform/MessageBox.h"
#include "settings_windows/frmProxy.h"

#include <QBuffer>
#include <QImage>
#include <QUrl>
#include <QtTest>

namespace {

using platform::Lock;
using platform::Locks;

// The list's path on the loopback server. init() points lvBannerURL here.
const QByteArray kListPath = "/banner/korvane/code.html";

// Encodes a one-colour PNG, so the colour of a shown banner tells which picture was loaded.
QByteArray png(const QColor& colour, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The colour in the middle of the banner's picture (invalid: no picture).
QColor shownColour(const frmMain* w)
{
    // pixmap() returns a null pixmap when no picture is set, which gives the invalid colour.
    const QPixmap picture = w->imgBanner->pixmap();
    if (picture.isNull())
        return {};
    // This is the centre pixel: for a 468×60 picture, the point (234, 30).
    return picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2);
}

// The banner globals as text: one "image link WxH valign halign" per position,
// "-" for an empty one.
QStringList banners()
{
    // Missing fields print as empty strings. A banner with only a picture address therefore reads
    // "a  0x0  ", with two blanks where the link would be and blanks for both alignments. Width
    // comes before height.
    QStringList out;
    for (const auto& b : modBanner::bannerArray)
        out.append(b ? QStringLiteral("%1 %2 %3x%4 %5 %6")
                           .arg(b->ImageURL, b->LinkURL)
                           .arg(b->Width)
                           .arg(b->Height)
                           .arg(b->vAlign, b->hAlign)
                     : QStringLiteral("-"));
    return out;
}

QString settings()
{
    // The expected texts in the tests show both flags as 0 or 1.
    return QStringLiteral("shuffle=%1 rotate=%2 seconds=%3")
        .arg(modBanner::bannerShuffle)
        .arg(modBanner::bannerRotate)
        .arg(modBanner::bannerRotateSeconds);
}

// Process-wide banner state back at its start values.
void resetBanners()
{
    // These globals live for the whole process, so init() and cleanup() both call this. Each test
    // then starts from no banners, no rotation and no remembered failed pictures.
    modBanner::bannerArray.clear();
    modBanner::bannerIndex = 0;
    modBanner::bannerShuffle = false;
    modBanner::bannerRotate = false;
    modBanner::bannerRotateSeconds = 0;
    modBanner::iTimBanner = 0;
    modBanner::failedPictures.clear();
}

} // namespace

class tst_banner : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    // A fresh loopback server per test, so its request log holds only that test's requests.
    std::unique_ptr<ScriptedHttpServer> server;

    // The picture's absolute address on this test's server.
    QString picture(const char* path) const { return server->url(QString::fromLatin1(path)); }

    // Counts logged requests whose target equals the path exactly.
    int requestsFor(const QByteArray& target) const
    {
        int n = 0;
        for (const HttpRequest& r : server->requests())
            if (r.target == target)
                ++n;
        return n;
    }

    // Replaces the reply at the list path, so a test can change the list before the main window
    // reads it.
    void serveList(const QString& list) { server->route(kListPath, HttpReply::ok(list.toUtf8(), "text/plain")); }

    // Calls the timer's handler directly instead of waiting. With a 1000 ms interval and
    // rotateseconds=3, three calls are one banner's turn.
    void tick(frmMain* w, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            w->timBanner_Action(w->timBanner);
    }

private slots:
    // setUpCore sets the brand's banner address, so the override to this test's server must come
    // after it.
    void init()
    {
        env = std::make_unique<TestEnv>();
        server = std::make_unique<ScriptedHttpServer>();
        resetBanners();
        TestEnv::setUpCore();
        modLivery::lvBannerURL = server->url(QString::fromLatin1(kListPath));
    }

    // The main window is discarded before the server goes, then the banner globals are reset for
    // the next test.
    void cleanup()
    {
        discardMainWindow();
        resetBanners();
        server.reset();
        env.reset();
    }

    // ---- the list ------------------------------------------------------------

    void listIsRead_data()
    {
        // Each row serves one list and records what getBannerData returns, whether lvBanner stays
        // on, the settings read and the banner positions.
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("shown");       // getBannerData's answer
        QTest::addColumn<bool>("bannersOn");   // lvBanner afterwards
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QStringList>("banners");

        // The settings when the settings record is not read or holds none of the known keys.
        const QString off = "shuffle=0 rotate=0 seconds=0";
        // Records are split on '|' and pairs on ','. The first record holds the settings. Carriage
        // returns and line feeds are removed before reading, so a record may span lines.
        QTest::newRow("two banners over several lines")
            << "shuffle=false,rotate=true,rotateseconds=15,count=2\r\n|imageurl=http://p.test/a.png,\r\n"
               "linkurl=http://l.test/a,height=60,width=468,valign=top,halign=left\n|imageurl=http://p.test/b.png,"
               "linkurl=http://l.test/b,height=600,width=120,valign=top,halign=right\r\n"
            << true << true << "shuffle=0 rotate=1 seconds=15"
            << QStringList{"http://p.test/a.png http://l.test/a 468x60 top left",
                           "http://p.test/b.png http://l.test/b 120x600 top right"};
        // "a\r\n.png" reads as "a.png", and the trailing "\r" leaves width 4.
        QTest::newRow("line break inside a value")
            << "x=y,z=w|imageurl=http://p.test/a\r\n.png,width=4\r" << true << true << off
            << QStringList{"http://p.test/a.png  4x0  "};
        // Without a bar there is no list. getBannerData returns false and switches lvBanner off.
        QTest::newRow("no bar: no list") << "shuffle=false,rotate=true" << false << false << off << QStringList();
        QTest::newRow("an error page") << "<html><body>Not Found</body></html>" << false << false << off
                                       << QStringList();
        QTest::newRow("empty reply") << "" << false << false << off << QStringList();
        // The settings record holds no comma, so "rotate=true" is not read, yet the banner after
        // it is.
        QTest::newRow("settings record of one pair")
            << "rotate=true|imageurl=http://p.test/a.png,x=y" << true << true << off
            << QStringList{"http://p.test/a.png  0x0  "};
        // The first banner record has no comma, so it takes no position, and b becomes the only
        // banner.
        QTest::newRow("banner record without a comma takes no place")
            << "x=y,z=w|imageurl=http://p.test/a.png|imageurl=http://p.test/b.png,width=5" << true << true << off
            << QStringList{"http://p.test/b.png  5x0  "};
        // Blanks and tabs around a settings key are ignored, so " rotate " and "  rotateseconds\t"
        // are both matched.
        QTest::newRow("settings key with blanks")
            << " rotate =true,  rotateseconds\t=3|imageurl=http://p.test/a.png,x=y" << true << true
            << "shuffle=0 rotate=1 seconds=3" << QStringList{"http://p.test/a.png  0x0  "};
        // Keys and the word true match in any letter case, while values keep their case ("A.png",
        // "Q").
        QTest::newRow("letter case of keys and true")
            << "ROTATE=TRUE,x=y|IMAGEURL=http://p.test/A.png,LinkUrl=http://l.test/Q" << true << true
            << "shuffle=0 rotate=1 seconds=0" << QStringList{"http://p.test/A.png http://l.test/Q 0x0  "};
        // A blank before true stops it from counting as true, so rotate stays 0.
        QTest::newRow("blank before true") << "rotate= true,x=y|imageurl=http://p.test/a.png,x=y" << true << true
                                           << off << QStringList{"http://p.test/a.png  0x0  "};
        // A banner without a picture address is still a banner: an empty box with its link.
        QTest::newRow("blank before imageurl: a banner without a picture")
            << "x=y,z=w| imageurl=http://p.test/a.png,linkurl=http://l.test/" << true << true << off
            << QStringList{" http://l.test/ 0x0  "};
        // A value ends at the next '=', so "?a=1&b=2" keeps only "?a".
        QTest::newRow("link with a query is cut at its second =")
            << "x=y,z=w|imageurl=http://p.test/a.png,linkurl=http://l.test/?a=1&b=2" << true << true << off
            << QStringList{"http://p.test/a.png http://l.test/?a 0x0  "};
        // When a key appears twice, the last value wins, in the settings and in a banner.
        QTest::newRow("a key twice: the last")
            << "rotateseconds=4,rotateseconds=9|imageurl=http://p.test/a.png,imageurl=http://p.test/b.png" << true
            << true << "shuffle=0 rotate=0 seconds=9" << QStringList{"http://p.test/b.png  0x0  "};
        // All three banners are kept, even though count says one.
        QTest::newRow("count smaller than the banners")
            << "count=1,x=y|imageurl=a,x=y|imageurl=b,x=y|imageurl=c,x=y" << true << true << off
            << QStringList{"a  0x0  ", "b  0x0  ", "c  0x0  "};
        // Count sets the number of positions, and the two unfilled ones print as "-".
        QTest::newRow("count larger than the banners")
            << "count=3,x=y|imageurl=a,x=y" << true << true << off << QStringList{"a  0x0  ", "-", "-"};
        // Zero and negative counts are ignored, so only the banners read make positions.
        QTest::newRow("count of 0") << "count=0,x=y|imageurl=a,x=y" << true << true << off
                                    << QStringList{"a  0x0  "};
        QTest::newRow("negative count") << "count=-7,x=y|imageurl=a,x=y" << true << true << off
                                        << QStringList{"a  0x0  "};
        // The count is capped at kMaxBanners positions, one filled and the rest empty.
        QTest::newRow("huge count is bounded")
            << "count=2147483647,x=y|imageurl=a,x=y" << true << true << off
            << QStringList{"a  0x0  "} + QStringList(modBanner::kMaxBanners - 1, "-");
        // Negative height gives 0, 99999999999 for width gives 1000, "60px" reads as 60 and "wide"
        // as 0. This gives "1000x0" for a and "0x60" for b.
        QTest::newRow("sizes are bounded")
            << "x=y,z=w|imageurl=a,height=-60,width=99999999999|imageurl=b,height=60px,width=wide" << true << true
            << off << QStringList{"a  1000x0  ", "b  0x60  "};
        // The unfinished pair "hei" is dropped. count=2 leaves the second position empty.
        QTest::newRow("truncated in a banner")
            << "shuffle=false,rotate=true,rotateseconds=15,count=2|imageurl=http://p.test/a.png,linkurl=http://l.t"
               "est/,hei"
            << true << true << "shuffle=0 rotate=1 seconds=15"
            << QStringList{"http://p.test/a.png http://l.test/ 0x0  ", "-"};
        // The reply stops before any bar, so it is read like "no bar".
        QTest::newRow("truncated in the settings") << "shuffle=false,rota" << false << false << off << QStringList();
        // Pairs with no '=', an empty key or an empty value are ignored. "height==5" ends its
        // value at the second '=', and the trailing empty record holds no comma.
        QTest::newRow("pairs without = or empty")
            << "rotate,,shuffle=,|imageurl,imageurl=a,,linkurl,=,==,height==5|" << true << true << off
            << QStringList{"a  0x0  "};
        // Every record with a comma is a banner, even one that names nothing.
        QTest::newRow("nothing but separators") << ",,,=,==,|,|=,|,=|||,,," << true << true << off
                                                << QStringList(4, "  0x0  ");
        // Here getBannerData returns false, yet lvBanner stays on.
        QTest::newRow("only bars") << "|||" << false << true << off << QStringList();

        // Builds 150 banner records. Only the first kMaxBanners are expected to be kept.
        QString many = "x=y,z=w";
        QStringList kept;
        for (int i = 0; i < 150; ++i) {
            many += QStringLiteral("|imageurl=i%1,x=y").arg(i);
            if (i < modBanner::kMaxBanners)
                kept.append(QStringLiteral("i%1  0x0  ").arg(i));
        }
        QTest::newRow("more banners than are kept") << many << true << true << off << kept;
        // This row gives settings and banner records of 200000 pairs each, and only the known keys
        // count.
        QTest::newRow("a record of many pairs")
            << "rotate=true" + QString(",=").repeated(200000) + "|imageurl=a" + QString(",x").repeated(200000)
            << true << true << "shuffle=0 rotate=1 seconds=0" << QStringList{"a  0x0  "};
    }

    void listIsRead()
    {
        QFETCH(QString, list);
        QFETCH(bool, shown);
        QFETCH(bool, bannersOn);
        QFETCH(QString, settings);
        QFETCH(QStringList, banners);
        serveList(list);
        // lvBanner is set first, so its value afterwards shows whether reading the list switched
        // it off.
        modLivery::lvBanner = true;
        QCOMPARE(modBanner::getBannerData(), shown);
        QCOMPARE(modLivery::lvBanner, bannersOn);
        QCOMPARE(::settings(), settings);
        QCOMPARE(::banners(), banners);
        // The list is asked for exactly once per read.
        QCOMPARE(requestsFor(kListPath), 1);
    }

    // Shuffling moves the five positions, three of them empty, but keeps every one. Sorting
    // compares the contents regardless of order.
    void shuffleKeepsEveryPosition()
    {
        serveList("shuffle=true,count=5|imageurl=a,x=y|imageurl=b,x=y|imageurl=c,x=y");
        modLivery::lvBanner = true;
        QVERIFY(modBanner::getBannerData());
        QStringList got = banners();
        got.sort();
        QCOMPARE(got, QStringList({"-", "-", "a  0x0  ", "b  0x0  ", "c  0x0  "}));
    }

    // ---- the window without a usable list ----------------------------------

    void noListNoBanner_data()
    {
        // With an empty list the test reruns setUpCore, so lvBannerURL goes back to the default
        // address instead of this server.
        QTest::addColumn<QString>("list");  // empty: the test's default address (a refused port)
        QTest::addColumn<bool>("bannersOn");
        QTest::newRow("refused host") << "" << false;
        QTest::newRow("reply without a bar") << "imageurl=http://p.test/a.png,width=5" << false;
        QTest::newRow("list without banners") << "rotate=true,rotateseconds=1|x=y|" << true;
    }

    void noListNoBanner()
    {
        QFETCH(QString, list);
        QFETCH(bool, bannersOn);
        if (list.isEmpty()) {
            // This undoes init()'s override, putting back the brand's default banner address.
            TestEnv::setUpCore();
            // Tests never reach the brand's banner host, unless they give their own.
            QCOMPARE(QUrl(modLivery::lvBannerURL).host(), QStringLiteral("127.0.0.1"));
        } else {
            serveList(list);
        }
        frmMain* w = openMainWindow();
        QCOMPARE(modLivery::lvBanner, bannersOn);
        QVERIFY(!w->imgBanner->isVisible());
        QVERIFY(!w->timBanner->isActive());
        // Without a banner, the content frame gets the place shown here.
        QCOMPARE(platform::controlPlace(w->Frame1), QRect(20, 0, 735, 490));
        // A click on the frame opens nothing; env->browsed records every address the program
        // opens.
        QTest::mouseClick(w->Frame1, Qt::LeftButton);
        QVERIFY(env->browsed.isEmpty());
    }

    void emptyBannerAddressAsksNothing()
    {
        // With no address, opening the main window sends no request and shows no banner, and
        // lvBanner stays on.
        modLivery::lvBannerURL.clear();
        frmMain* w = openMainWindow();
        QVERIFY(!w->imgBanner->isVisible());
        QVERIFY(modLivery::lvBanner);
        QVERIFY(server->requests().isEmpty());
    }

    // ---- rotation, layout and clicks -----------------------------------------

    void bannersRotateAndOpenTheirPages()
    {
        // Each picture has its own colour, so shownColour tells which banner is on screen.
        server->route("/a.png", HttpReply::ok(png(Qt::red, {468, 60}), "image/png"));
        server->route("/b.png", HttpReply::ok(png(Qt::green, {120, 600}), "image/png"));
        server->route("/c.png", HttpReply::ok(png(Qt::blue, {300, 100}), "image/png"));
        serveList(QStringLiteral("shuffle=false,rotate=true,rotateseconds=3,count=3|"
                                 "imageurl=%1,linkurl=http://l.test/a,height=60,width=468,valign=top,halign=left|"
                                 "imageurl=%2,linkurl=https://l.test/b?x,height=600,width=120,valign=top,halign=right|"
                                 "imageurl=%3,linkurl=http://l.test/c,height=100,width=300,valign=bottom,halign=right")
                      .arg(picture("/a.png"), picture("/b.png"), picture("/c.png")));
        frmMain* w = openMainWindow();
        QVERIFY(modLivery::lvBanner);
        QVERIFY(w->timBanner->isActive());
        QVERIFY(!w->timBanner->isSingleShot());
        // The timer ticks every second, and the banner only changes every rotateseconds ticks.
        QCOMPARE(w->timBanner->interval(), 1000);

        struct Shown {
            QColor colour;
            QRect box;
            QRect frame;
            QString link;
        };
        // The box is the banner's size plus 10, e.g. 468×60 gives 478×70. A right-aligned box
        // starts at 755 minus its width, as 625 for 130. The frame steps aside by the box plus 10:
        // y 80 under a 70-high top box, or width 625−10−20 = 595 beside the right one.
        const QList<Shown> turns = {
            {Qt::red, {20, 0, 478, 70}, {20, 80, 735, 412}, "http://l.test/a"},
            {Qt::green, {625, 0, 130, 610}, {20, 0, 595, 492}, "https://l.test/b?x"},
            {Qt::blue, {445, 382, 310, 110}, {20, 0, 735, 372}, "http://l.test/c"},
            {Qt::red, {20, 0, 478, 70}, {20, 80, 735, 412}, "http://l.test/a"},
        };
        // Turn 0 is shown as the window opens. Each later turn takes three ticks, and the fourth
        // turn wraps back to the first banner.
        for (qsizetype turn = 0; turn < turns.size(); ++turn) {
            const Shown& s = turns.at(turn);
            if (turn > 0) {
                // Three seconds a banner: two ticks change nothing.
                const int before = server->requests().size();
                tick(w, 2);
                QCOMPARE(server->requests().size(), before);
                QCOMPARE(shownColour(w), turns.at(turn - 1).colour);
                tick(w);
            }
            QVERIFY(w->imgBanner->isVisible());
            QCOMPARE(shownColour(w), s.colour);
            QCOMPARE(platform::controlPlace(w->imgBanner), s.box);
            QCOMPARE(platform::controlPlace(w->Frame1), s.frame);
            env->browsed.clear();
            // The click lands at (5, 5), inside the box in every layout above.
            QTest::mouseClick(w->imgBanner, Qt::LeftButton, {}, QPoint(5, 5));
            QCOMPARE(env->browsed, QStringList{s.link});
        }
        // Each showing fetches its picture anew.
        QCOMPARE(requestsFor("/a.png"), 2);
        QCOMPARE(requestsFor("/b.png"), 1);
        QCOMPARE(requestsFor(kListPath), 1);
        // Edges are only ever locked, never unlocked.
        QCOMPARE(platform::controlLocks(w->imgBanner), Locks(Lock::Left | Lock::Top | Lock::Right | Lock::Bottom));
    }

    // Each row lays out one banner and gives the box, its edge locks and the frame's place that
    // should follow.
    void layoutFollowsTheBanner_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("valign");
        QTest::addColumn<QString>("halign");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<int>("locks");
        QTest::addColumn<QRect>("frame");
        const int none = int(Lock::None);
        QTest::newRow("square is wide") << 100 << 100 << "top" << "right" << QRect(645, 0, 110, 110)
                                        << int(Lock::Top | Lock::Right) << QRect(20, 120, 735, 372);
        // halign matches in any letter case. A bottom box starts at 492−610 = −118, and the frame
        // starts at 20+130+10 = 160.
        QTest::newRow("upright at the left") << 120 << 600 << "bottom" << "LEFT" << QRect(20, -118, 130, 610)
                                             << int(Lock::Left | Lock::Bottom) << QRect(160, 0, 595, 492);
        // Unknown alignments place the box at (0, 0) with no edge locked.
        QTest::newRow("other alignment") << 468 << 60 << "middle" << "center" << QRect(0, 0, 478, 70) << none
                                         << QRect(20, 0, 735, 412);
        // A zero size still gives a 10×10 box, its margin alone.
        QTest::newRow("no alignment, no size") << 0 << 0 << "" << "" << QRect(0, 0, 10, 10) << none
                                               << QRect(20, 0, 735, 472);
        // The content keeps half of its room, whatever the banner's size.
        QTest::newRow("taller than the window") << 1000 << 1000 << "top" << "left" << QRect(20, 0, 1010, 1010)
                                                << int(Lock::Left | Lock::Top) << QRect(20, 246, 735, 246);
        // The frame keeps 368 of its 735 width, its half, and the box moves over it.
        QTest::newRow("wider than half the window") << 400 << 1000 << "top" << "right" << QRect(345, 0, 410, 1010)
                                                    << int(Lock::Top | Lock::Right) << QRect(20, 0, 368, 492);
    }

    void layoutFollowsTheBanner()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, valign);
        QFETCH(QString, halign);
        QFETCH(QRect, box);
        QFETCH(int, locks);
        QFETCH(QRect, frame);
        // The main window is opened first. clearRequests then drops its start-up requests, so only
        // loadBanner's requests are counted below.
        frmMain* w = openMainWindow();
        server->clearRequests();
        clsBanner banner;
        banner.Width = width;
        banner.Height = height;
        banner.vAlign = valign;
        banner.hAlign = halign;
        // The banner list is set directly, skipping the list. loadBanner lays out the position
        // bannerIndex points at.
        modBanner::bannerArray = {banner};
        modBanner::bannerIndex = 0;
        modBanner::loadBanner();
        QVERIFY(w->imgBanner->isVisible());
        QCOMPARE(platform::controlPlace(w->imgBanner), box);
        QCOMPARE(int(platform::controlLocks(w->imgBanner)), locks);
        QCOMPARE(platform::controlPlace(w->Frame1), frame);
        // A banner without a picture address asks for nothing.
        QVERIFY(server->requests().isEmpty());
    }

    // A single banner with no rotate setting leaves the timer stopped, and the test checks only
    // how the layout follows a resize.
    void bannerFollowsItsEdgesWhenTheWindowGrows()
    {
        server->route("/b.png", HttpReply::ok(png(Qt::green, {120, 600}), "image/png"));
        serveList(QStringLiteral("x=y,z=w|imageurl=%1,height=600,width=120,valign=top,halign=right")
                      .arg(picture("/b.png")));
        frmMain* w = openMainWindow();
        QVERIFY(!w->timBanner->isActive());
        w->resize(w->size() + QSize(100, 40));
        // Growing by 100×40 moves the top-right box from 625 to 725. QTRY_COMPARE waits for the
        // resize to be handled.
        QTRY_COMPARE(platform::controlPlace(w->imgBanner), QRect(725, 0, 130, 610));
        QCOMPARE(platform::controlPlace(w->Frame1), QRect(20, 0, 695, 532));
    }

    // With rotateseconds=1 every tick changes the banner. Twelve ticks must never land on one of
    // the three empty positions.
    void emptyPositionsArePassedOver()
    {
        server->route("/a.png", HttpReply::ok(png(Qt::red, {40, 20}), "image/png"));
        server->route("/b.png", HttpReply::ok(png(Qt::green, {40, 20}), "image/png"));
        // Three empty positions around two banners; shuffled, so any may come first.
        serveList(QStringLiteral("shuffle=true,rotate=true,rotateseconds=1,count=5|"
                                 "imageurl=%1,linkurl=http://l.test/a,height=20,width=40,valign=top,halign=left|"
                                 "imageurl=%2,linkurl=http://l.test/b,height=20,width=40,valign=top,halign=left")
                      .arg(picture("/a.png"), picture("/b.png")));
        frmMain* w = openMainWindow();
        QSet<QRgb> seen;
        for (int i = 0; i < 12; ++i) {
            QVERIFY(w->imgBanner->isVisible());
            const QColor c = shownColour(w);
            QVERIFY2(c == QColor(Qt::red) || c == QColor(Qt::green), qPrintable(c.name()));
            seen.insert(c.rgb());
            env->browsed.clear();
            QTest::mouseClick(w->imgBanner, Qt::LeftButton, {}, QPoint(5, 5));
            // Each shown banner opens exactly its own one address.
            QCOMPARE(env->browsed.size(), 1);
            tick(w);
        }
        QCOMPARE(seen.size(), 2);
    }

    // ---- what is not trusted ---------------------------------------------------

    void badPicturesShowNothing()
    {
        // The routes serve one good picture, an HTML page as PNG, a PNG cut after 30 bytes, and a
        // 404 carrying part of a PNG.
        server->route("/a.png", HttpReply::ok(png(Qt::red, {40, 20}), "image/png"));
        server->route("/html.png", HttpReply::ok("<html><body>a picture?</body></html>", "image/png"));
        server->route("/cut.png", HttpReply::ok(png(Qt::blue, {40, 20}).left(30), "image/png"));
        server->route("/gone.png", HttpReply::withStatus(404, "Not Found", png(Qt::green, {40, 20}).left(20)));
        // Seven banners follow the good one: the three bad HTTP pictures, a file and an ftp
        // picture address, and one with no picture address.
        serveList(QStringLiteral("rotate=true,rotateseconds=1|"
                                 "imageurl=%1,linkurl=http://l.test/a,height=20,width=40,valign=top,halign=left|"
                                 "imageurl=%2,linkurl=http://l.test/html,height=20,width=40,valign=top,halign=left|"
                                 "imageurl=%3,linkurl=http://l.test/cut,height=20,width=40,valign=top,halign=left|"
                                 "imageurl=%4,linkurl=http://l.test/gone,height=20,width=40,valign=top,halign=left|"
                                 "imageurl=file:///etc/hostname,linkurl=javascript:alert(1),height=20,width=40,"
                                 "valign=top,halign=left|"
                                 "imageurl=ftp://127.0.0.1/p.png,linkurl=file:///etc/passwd,height=20,width=40,"
                                 "valign=top,halign=left|"
                                 "linkurl=http://l.test/none,height=20,width=40,valign=top,halign=left")
                      .arg(picture("/a.png"), picture("/html.png"), picture("/cut.png"), picture("/gone.png")));
        frmMain* w = openMainWindow();
        QCOMPARE(shownColour(w), QColor(Qt::red));
        // One link per later banner. The empty entries are the two banners whose clicks are
        // expected to open nothing.
        const QStringList links = {"http://l.test/html", "http://l.test/cut", "http://l.test/gone", "", "",
                                   "http://l.test/none"};
        for (const QString& link : links) {
            tick(w);
            // No picture, and none of the one before; the banner keeps its place and its link.
            QVERIFY(w->imgBanner->isVisible());
            QCOMPARE(shownColour(w), QColor());
            QCOMPARE(platform::controlPlace(w->imgBanner), QRect(20, 0, 50, 30));
            QCOMPARE(platform::controlPlace(w->Frame1), QRect(20, 40, 735, 452));
            env->browsed.clear();
            QTest::mouseClick(w->imgBanner, Qt::LeftButton, {}, QPoint(5, 5));
            QCOMPARE(env->browsed, link.isEmpty() ? QStringList() : QStringList{link});
        }
        // Only web addresses were asked for.
        for (const HttpRequest& r : server->requests())
            QVERIFY2(r.target.startsWith('/'), r.target.constData());
        QCOMPARE(server->requests().size(), 5);
    }

    void deadPictureHostIsNotAskedAtEveryTurn()
    {
        // A fixed clock, so the retry pause depends on setClockOverride rather than real time.
        const QDateTime start(QDate(2024, 5, 1), QTime(12, 0));
        platform::setClockOverride(start);
        server->route("/a.png", HttpReply::withStatus(503, "Unavailable", "busy"));
        serveList(QStringLiteral("rotate=true,rotateseconds=1|imageurl=%1,linkurl=http://l.test/a,height=20,width=40")
                      .arg(picture("/a.png")));
        frmMain* w = openMainWindow();
        // The failed picture is asked for once, when the window opens. Five more ticks on the
        // single banner do not ask again.
        QCOMPARE(requestsFor("/a.png"), 1);
        tick(w, 5);
        QCOMPARE(requestsFor("/a.png"), 1);
        QVERIFY(w->imgBanner->isVisible());

        // After a pause it is asked again, and a picture that came is asked for each time.
        server->route("/a.png", HttpReply::ok(png(Qt::red, {40, 20}), "image/png"));
        // Moving the clock by kPictureRetrySeconds makes the next tick ask again.
        platform::setClockOverride(start.addSecs(modBanner::kPictureRetrySeconds));
        tick(w);
        QCOMPARE(requestsFor("/a.png"), 2);
        QCOMPARE(shownColour(w), QColor(Qt::red));
        tick(w, 2);
        // Once the picture loads, each tick fetches it anew, so two ticks raise the count from 2
        // to 4.
        QCOMPARE(requestsFor("/a.png"), 4);
    }

    void proxyDemandDuringRotationShowsOneBox()
    {
        server->route("/a.png", HttpReply::ok(png(Qt::red, {40, 20}), "image/png"));
        serveList(QStringLiteral("rotate=true,rotateseconds=1|imageurl=%1,height=20,width=40").arg(picture("/a.png")));
        frmMain* w = openMainWindow();
        QCOMPARE(shownColour(w), QColor(Qt::red));

        // From now on every request meets a proxy that wants credentials.
        ScriptedHttpServer proxy;
        // Every request to this server gets a 407 with a Basic challenge.
        proxy.setFallback([](const HttpRequest&) {
            HttpReply r = HttpReply::withStatus(407, "Proxy Authentication Required", "");
            r.headers.append(qMakePair(QByteArray("Proxy-Authenticate"), QByteArray("Basic realm=\"p\"")));
            return r;
        });
        // These preferences send the program's requests to the proxy server started above.
        modPalisade::savePrefsData("iProxy", "3");
        modPalisade::savePrefsData("sProxyServer", "127.0.0.1");
        modPalisade::savePrefsData("iProxyPort", QString::number(proxy.port()));

        // The timer goes on while the box is open: its ticks load no banner on top.
        QStringList boxes;
        // The handler ticks three times while the box is up. If those ticks loaded a banner, they
        // would raise more boxes.
        platform::setMsgBoxHandler([&](const platform::MsgBoxRequest& r) {
            boxes.append(r.text);
            tick(w, 3);
            return platform::MsgResult::Ok;
        });
        // One tick brings exactly one proxy request, one box and the proxy settings window, and
        // the picture is cleared.
        tick(w);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(proxy.requests().size(), 1);
        QVERIFY(frmProxy::get()->isVisible());
        QCOMPARE(shownColour(w), QColor());
        // Nor does every later turn ask again.
        tick(w, 4);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(proxy.requests().size(), 1);
        // Closes the settings window the demand opened, so it stays open for no later test.
        frmProxy::get()->close();
    }
};

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(tst_banner)
#include "tst_banner.moc"
