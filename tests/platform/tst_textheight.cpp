// One-line controls that keep their text whole in height: a drop-down box, a
// field, a push button or a label laid out for a smaller font grows, when its
// font's letters need more rows, about its middle and only into the room it has,
// and gives the rows back when the font gets smaller again. Controls laid out
// level grow as one, and captions beside them follow their middle. Group boxes
// draw their frame line through their title. The fonts are set by pixel size, so
// any family needs the room they need.
#include "platform/Controls.h"
#include "platform/EdgeLocks.h"

#include "TestScale.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Far taller than the 20 rows the boxes are laid out with, and far smaller.
QFont bigFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(26);
    return font;
}

QFont smallFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(9);
    return font;
}

// Taller than the boxes are laid out for, by less than the big font.
QFont mediumFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(16);
    return font;
}

// An editable drop-down box laid out 20 rows high in the container, in the big
// font, kept tall enough for its text.
QComboBox* bigBox(QWidget* window, QWidget* container, const QRect& place)
{
    auto* box = platform::makeControl<QComboBox>(window, container, "list", place,
                                                 platform::Lock::Left | platform::Lock::Top);
    box->setEditable(true);
    box->setFont(bigFont());
    platform::keepTallEnoughForText(box);
    return box;
}

// The rows of a field or a button that its text's letters take as it paints
// them: what the text adds to it painted without it.
int rowsOfLetters(QWidget* control)
{
    const QVariant text = control->property("text");
    const QImage with = control->grab().toImage();
    control->setProperty("text", QString());
    const QImage without = control->grab().toImage();
    control->setProperty("text", text);
    int rows = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                ++rows;
                break;
            }
    return rows;
}

// The lowest row of the group box that its title's letters take as it paints
// them: the box painted with its title and with as many spaces in its place.
int paintedLettersBottom(platform::GroupBox* group)
{
    const QString title = group->title();
    const auto paint = [group] {
        QImage drawn(group->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        group->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
        return drawn;
    };
    const QImage with = paint();
    group->setTitle(QString(title.size(), QLatin1Char(' ')));
    const QImage without = paint();
    group->setTitle(title);
    int bottom = -1;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                bottom = y;
    return bottom;
}

// A middle down the window, doubled so that it is whole.
int doubledMiddle(const QRect& place)
{
    return place.top() + place.bottom();
}

// A group box at the place in the window, titled in the big font.
platform::GroupBox* bigTitledBox(QWidget* window, const QString& title, const QRect& place)
{
    auto* group = platform::makeControl<platform::GroupBox>(window, window, "group", place,
                                                            platform::Lock::Left | platform::Lock::Top);
    group->setTitle(title);
    group->setFont(bigFont());
    return group;
}

// The rows a drop-down box gives its text: its edit field.
int textRows(const QComboBox* box)
{
    return box->lineEdit()->height();
}

// The rows the ink of accented capitals and tails takes in the control's font.
int inkRows(const QWidget* control)
{
    return control->fontMetrics().tightBoundingRect(QStringLiteral("\u00c4\u00c5gjpqy")).height();
}

} // namespace

class tst_textheight : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window;

    QWidget* openWindow()
    {
        window = std::make_unique<QWidget>();
        window->resize(300, 200);
        platform::setContentArea(window.get());
        return window.get();
    }

private slots:
    void initTestCase()
    {
        // The frame line's place is read as Fusion (Qt's own style, and qt6ct's
        // default) draws it, whatever the desktop's style; a test that tries
        // another sets it on its box.
        QApplication::setStyle(QStringLiteral("Fusion"));
    }

    void cleanup()
    {
        window.reset();
    }

    // A box in the row at y 80; what lies around it decides where its growth goes.
    void growsAboutItsMiddleIntoTheRoomItHas_data()
    {
        QTest::addColumn<QRect>("above");  // a neighbour above it (none: empty)
        QTest::addColumn<QRect>("below");  // and below it
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QString>("expect");  // "middle", "down", "up" or "boxed in"
        const QRect row(20, 80, 120, 20);
        QTest::newRow("free on both sides") << QRect() << QRect() << row << "middle";
        // Neighbours that do not overlap it across leave it free.
        QTest::newRow("neighbours beside it") << QRect(150, 40, 100, 40) << QRect(150, 100, 100, 40) << row
                                              << "middle";
        QTest::newRow("a neighbour just above") << QRect(0, 60, 200, 20) << QRect() << row << "down";
        QTest::newRow("a neighbour just below") << QRect() << QRect(0, 100, 200, 20) << row << "up";
        QTest::newRow("on the window's bottom edge") << QRect() << QRect() << QRect(20, 180, 120, 20) << "up";
        QTest::newRow("neighbours a few rows away") << QRect(0, 60, 200, 17) << QRect(0, 103, 200, 20) << row
                                                    << "boxed in";
    }

    void growsAboutItsMiddleIntoTheRoomItHas()
    {
        QFETCH(QRect, above);
        QFETCH(QRect, below);
        QFETCH(QRect, box);
        QFETCH(QString, expect);
        QWidget* w = openWindow();
        for (const QRect& place : {above, below})
            if (place.isValid())
                platform::makeControl<QLabel>(w, w, "neighbour", place, platform::Lock::Left | platform::Lock::Top);
        QComboBox* list = bigBox(w, w, box);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        const QRect grown = list->geometry();
        const int up = box.top() - grown.top();
        const int down = grown.bottom() - box.bottom();
        const QString seen = QStringLiteral("from %1 to %2 grown up %3, down %4")
                                 .arg(box.top()).arg(box.bottom()).arg(up).arg(down);
        QCOMPARE(grown.left(), box.left());
        QCOMPARE(grown.width(), box.width());
        QVERIFY2(up >= 0 && down >= 0 && up + down > 0, qPrintable(seen));
        if (expect == "boxed in") {
            // All the room there is, and not a row of its neighbours'.
            QCOMPARE(grown.top(), above.bottom() + 1);
            QCOMPARE(grown.bottom(), below.top() - 1);
            return;
        }
        QVERIFY2(textRows(list) >= inkRows(list), qPrintable(seen));
        if (expect == "middle")
            QVERIFY2(qAbs(up - down) <= 1, qPrintable(seen));
        else if (expect == "down")
            QVERIFY2(up == 0, qPrintable(seen));
        else
            QVERIFY2(down == 0, qPrintable(seen));
    }

    // The font made small again, the box stands where it was laid out; made large
    // again, it grows as before.
    void aSmallerFontGivesTheDesignedPlaceBack()
    {
        QWidget* w = openWindow();
        const QRect designed(20, 80, 120, 20);
        QComboBox* list = bigBox(w, w, designed);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect grown = list->geometry();
        QVERIFY(grown.height() > designed.height());

        list->setFont(smallFont());
        QCOMPARE(list->geometry(), designed);
        QCOMPARE(platform::controlPlace(list), designed);
        list->setFont(bigFont());
        QCOMPARE(list->geometry(), grown);
    }

    // A status line on the window's bottom edge, locked to it: grown upward, it
    // keeps its height and its edge when the window is made taller.
    void aGrownControlKeepsItsLockedEdges()
    {
        QWidget* w = openWindow();
        auto* status = platform::makeControl<QLabel>(w, w, "status", {0, 182, 300, 18},
                                                     platform::Lock::Left | platform::Lock::Right | platform::Lock::Bottom);
        status->setText(QStringLiteral("Complete"));
        status->setFont(bigFont());
        platform::keepTallEnoughForText(status);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect grown = status->geometry();
        QCOMPARE(grown.bottom(), 199);
        QVERIFY2(grown.height() >= inkRows(status), qPrintable(QString::number(grown.height())));

        w->resize(400, 260);
        QTRY_COMPARE(status->geometry(), QRect(0, 260 - grown.height(), 400, grown.height()));
    }

    // Whatever the style and however long the title, the box's frame line runs
    // through its title: read from the box drawn alone, near its right-hand edge,
    // past the title (or, for a title past the edge, in the frame's corner).
    // Fusion draws it lower of its own accord, Qt's Windows style there already
    // (breaking it wherever the title reaches), and the box keeps that drawing.
    // The box tells where its title's letters end as it paints them.
    void theFrameLineRunsThroughTheTitle_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("length");  // "short", "over half the box" or "past the box"
        QTest::addColumn<bool>("fontChanged");  // made larger while it is shown
        const QString longTitle = QStringLiteral("When the external address of this computer changes");
        for (const QString style : {"Fusion", "Windows"}) {
            QTest::addRow("%s, short title", qPrintable(style)) << style << "Settings" << "short" << false;
            QTest::addRow("%s, title over half the box", qPrintable(style))
                << style << longTitle << "over half the box" << false;
            QTest::addRow("%s, title past the box", qPrintable(style)) << style << longTitle << "past the box" << false;
            QTest::addRow("%s, font made larger", qPrintable(style)) << style << "Settings" << "short" << true;
        }
    }

    void theFrameLineRunsThroughTheTitle()
    {
        QFETCH(QString, style);
        QFETCH(QString, title);
        QFETCH(QString, length);
        QFETCH(bool, fontChanged);
        std::unique_ptr<QStyle> drawnIn(QStyleFactory::create(style));
        QVERIFY(drawnIn);
        QWidget* w = openWindow();
        auto* group = platform::makeControl<platform::GroupBox>(w, w, "group", {10, 10, 280, 150},
                                                                platform::Lock::Left | platform::Lock::Top);
        group->setStyle(drawnIn.get());
        group->setTitle(title);
        // A long title in the small font reaches past the middle, short of the edge;
        // in the big font, past the edge.
        group->setFont(fontChanged || length == "over half the box" ? smallFont() : bigFont());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        if (fontChanged) {
            group->grab();
            group->setFont(bigFont());
        }

        QImage drawn(group->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        group->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
        const QRect shown = group->titleRect();
        const int x = length == "past the box" ? 4 : drawn.width() - 12;
        int line = 0;
        while (line < drawn.height() && qAlpha(drawn.pixel(x, line)) == 0)
            ++line;
        if (length == "over half the box")
            QVERIFY(shown.right() > group->width() / 2 && shown.right() < x);
        else if (length == "past the box")
            QVERIFY(shown.left() > x && shown.right() >= group->width());
        QVERIFY2(shown.top() <= line && line <= shown.bottom(),
                 qPrintable(QStringLiteral("line at %1, title from %2 to %3").arg(line).arg(shown.top()).arg(shown.bottom())));
        QVERIFY2(group->frameLineTop() <= line + 1 && line <= group->frameLineBottom(),
                 qPrintable(QStringLiteral("line at %1, said to be at %2 to %3")
                                .arg(line).arg(group->frameLineTop()).arg(group->frameLineBottom())));
        // Where its title's letters end, as it paints them (all of them, where
        // the whole title is shown).
        if (length != "past the box")
            QCOMPARE(group->titleLettersBottom(), paintedLettersBottom(group));
        // The frame keeps its corner: the line starts left of the title.
        bool beforeTitle = false;
        for (int across = 0; across < shown.left() - 2; ++across)
            for (int down = group->frameLineTop(); down <= group->frameLineBottom(); ++down)
                beforeTitle = beforeTitle || qAlpha(drawn.pixel(across, down)) != 0;
        QVERIFY2(beforeTitle, qPrintable(QStringLiteral("title from %1 across").arg(shown.left())));
        // Under the title, below its line and beside its letters, the box's inside
        // is as it is everywhere else (a style may shade it).
        const QRgb inside = drawn.pixel(drawn.width() / 2, (group->frameLineBottom() + drawn.height()) / 2);
        QCOMPARE(drawn.pixel(shown.left() - 1, shown.bottom()), inside);
        group->setStyle(nullptr);
    }

    // In a group box the frame line runs through the title's middle, and a box in
    // the first row grows no higher than a row below the line and never into the
    // title: under the title, the title keeps it lowest; beside it, the line.
    void inAGroupBoxTheLineAndTheTitleStayClear_data()
    {
        QTest::addColumn<bool>("underTheTitle");
        QTest::newRow("under the title") << true;
        QTest::newRow("beside the title") << false;
    }

    void inAGroupBoxTheLineAndTheTitleStayClear()
    {
        QFETCH(bool, underTheTitle);
        QWidget* w = openWindow();
        platform::GroupBox* group = bigTitledBox(w, QStringLiteral("Settings"), {10, 10, 280, 150});
        // Under the title, as far down as its first row would be laid out; beside
        // it, a row below the lowest the line lets it start, so that only the
        // line holds it back.
        const QRect title = group->titleRect();
        const QRect place = underTheTitle ? QRect(10, title.bottom() + 3, 120, 20)
                                          : QRect(title.right() + 20, group->frameLineBottom() + 3, 100, 20);
        QComboBox* list = bigBox(w, group, place.translated(10, 10));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        QCOMPARE(group->titleRect(), title);
        QVERIFY(group->frameLineTop() <= title.center().y() && title.center().y() <= group->frameLineBottom() + 1);
        const QRect grown = list->geometry();
        const QString seen = QStringLiteral("rows %1 to %2; line at %3 to %4, title down to %5")
                                 .arg(grown.top()).arg(grown.bottom()).arg(group->frameLineTop())
                                 .arg(group->frameLineBottom()).arg(title.bottom());
        QVERIFY2(grown.height() > 20 && grown.top() < place.top(), qPrintable(seen));
        QVERIFY2(grown.top() > group->frameLineBottom() + 1, qPrintable(seen));
        if (underTheTitle)
            QVERIFY2(grown.top() > title.bottom(), qPrintable(seen));
    }

    // Two boxes laid out level in a group box's first row, one under a title so
    // long and large that it reaches down to the row, the other beside it: they
    // grow as one, at one top and one height, and stand clear of the title, the
    // whole row moved down by what the title takes.
    void aRowUnderALongTitleStaysLevelAndClearOfIt()
    {
        QWidget* w = openWindow();
        platform::GroupBox* group = bigTitledBox(w, QStringLiteral("Einstellungen"), {10, 10, 280, 180});
        const QRect title = group->titleRect();
        // The row's top on the title's last row (places in the box's own
        // coordinates, the box at 10, 10).
        const int row = title.bottom();
        QComboBox* under = bigBox(w, group, QRect(10, row, 100, 20).translated(10, 10));
        QComboBox* beside = bigBox(w, group, QRect(title.right() + 20, row, 60, 20).translated(10, 10));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        const QRect one = under->geometry();
        const QRect other = beside->geometry();
        const QString seen = QStringLiteral("rows %1 to %2 and %3 to %4, title down to %5")
                                 .arg(one.top()).arg(one.bottom()).arg(other.top()).arg(other.bottom())
                                 .arg(title.bottom());
        QVERIFY2(one.top() == other.top() && one.height() == other.height(), qPrintable(seen));
        QVERIFY2(one.top() > title.bottom(), qPrintable(seen));
        QVERIFY2(textRows(under) >= inkRows(under), qPrintable(seen));
    }

    // Two boxes laid out level, one of them with a neighbour right above it (or
    // right below), the fonts changed on one and then on the other, in either
    // order: the first gets a font that needs a few more rows, the second one
    // that needs many. After each change the row is level, grown by what its
    // most demanding box needs, and only into the room the more hemmed-in box
    // has, whichever box was fitted last.
    void aRowGrowsByItsLargestNeedIntoItsSmallestRoom_data()
    {
        QTest::addColumn<bool>("neighbourAbove");  // above the first box in the window, or below it
        QTest::addColumn<bool>("hemmedInFirst");   // the box with the neighbour gets its font first
        for (const bool above : {true, false})
            for (const bool first : {true, false})
                QTest::addRow("neighbour %s, %s", above ? "above" : "below",
                              first ? "its box's font changed first" : "its box's font changed last")
                    << above << first;
    }

    void aRowGrowsByItsLargestNeedIntoItsSmallestRoom()
    {
        QFETCH(bool, neighbourAbove);
        QFETCH(bool, hemmedInFirst);
        QWidget* w = openWindow();
        const QRect laidOut(20, 80, 120, 20);
        auto* neighbour = platform::makeControl<QLabel>(w, w, "neighbour",
                                                        laidOut.translated(0, neighbourAbove ? -20 : 20),
                                                        platform::Lock::Left | platform::Lock::Top);
        QComboBox* hemmedIn = bigBox(w, w, laidOut);
        QComboBox* free = bigBox(w, w, laidOut.translated(140, 0));
        for (QComboBox* box : {hemmedIn, free})
            box->setFont(smallFont());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(hemmedIn->geometry(), laidOut);

        QComboBox* first = hemmedInFirst ? hemmedIn : free;
        QComboBox* second = hemmedInFirst ? free : hemmedIn;
        for (const auto& [box, font] : {std::pair{first, mediumFont()}, std::pair{second, bigFont()}}) {
            box->setFont(font);
            const QRect one = hemmedIn->geometry();
            const QRect other = free->geometry();
            const QString seen = QStringLiteral("%1 pixels: rows %2 to %3 and %4 to %5, the neighbour at %6 to %7")
                                     .arg(font.pixelSize()).arg(one.top()).arg(one.bottom()).arg(other.top())
                                     .arg(other.bottom()).arg(neighbour->geometry().top())
                                     .arg(neighbour->geometry().bottom());
            QVERIFY2(one.height() > laidOut.height(), qPrintable(seen));
            QVERIFY2(one.top() == other.top() && one.height() == other.height(), qPrintable(seen));
            QVERIFY2(!one.intersects(neighbour->geometry()), qPrintable(seen));
            for (QComboBox* member : {hemmedIn, free})
                QVERIFY2(textRows(member) >= inkRows(member), qPrintable(seen));
        }
    }

    // A title without tails leaves rows free under its letters within its own
    // place. A box laid out on the letters' last row moves down to a clear row
    // under them, and no further, while it keeps its height; once it grows, it
    // grows no higher than under the title's place.
    void underATitleABoxNeedsAClearRowUnderTheLettersUntilItGrows()
    {
        QWidget* w = openWindow();
        platform::GroupBox* group = bigTitledBox(w, QStringLiteral("TITEL"), {10, 10, 280, 150});
        const QRect title = group->titleRect();
        const int letters = group->titleLettersBottom();
        QCOMPARE(letters, paintedLettersBottom(group));
        QVERIFY2(letters + 2 <= title.bottom(),
                 qPrintable(QStringLiteral("letters down to %1, title to %2").arg(letters).arg(title.bottom())));
        const QRect laidOut(10, letters, 120, 20);
        QComboBox* box = bigBox(w, group, laidOut.translated(10, 10));
        box->setFont(smallFont());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(box->geometry(), laidOut.translated(0, 2));

        box->setFont(bigFont());
        QVERIFY(box->height() > laidOut.height());
        QVERIFY2(box->geometry().top() > title.bottom(),
                 qPrintable(QStringLiteral("from row %1, title to %2").arg(box->geometry().top()).arg(title.bottom())));
    }

    // A box under a long title, in the title's own rows, with a control so close
    // under it that it cannot move all the way clear of the title: it moves as
    // far as that room lets it, and no further.
    void underATitleWithLittleRoomBelowItStopsAtTheControlUnderIt()
    {
        QWidget* w = openWindow();
        platform::GroupBox* group = bigTitledBox(w, QStringLiteral("Einstellungen"), {10, 10, 280, 180});
        const QRect title = group->titleRect();
        // In the box's own coordinates, the box at 10, 10: from the title's
        // middle down, with three free rows under it.
        const QRect laidOut(10, title.center().y(), 100, 20);
        QComboBox* box = bigBox(w, group, laidOut.translated(10, 10));
        box->setFont(smallFont());
        auto* under = platform::makeControl<QLabel>(w, group, "under",
                                                    QRect(10, laidOut.bottom() + 4, 100, 20).translated(10, 10),
                                                    platform::Lock::Left | platform::Lock::Top);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        const QRect moved = box->geometry();
        const QString seen = QStringLiteral("rows %1 to %2, laid out at %3 to %4, the control under it from %5")
                                 .arg(moved.top()).arg(moved.bottom()).arg(laidOut.top()).arg(laidOut.bottom())
                                 .arg(under->geometry().top());
        QCOMPARE(moved.height(), laidOut.height());
        QVERIFY2(moved.bottom() == under->geometry().top() - 1, qPrintable(seen));
    }

    // A row of boxes that grows for its text or moves clear of a long title, with
    // captions and a picture button beside it, one caption laid out a row higher
    // than the row's middle (as one of 18 rows is beside a box of 20): each stays
    // centred on the row within a row, and out of what lies under it; captions
    // laid out level stay level. A caption on the same line that stands next to
    // another control, one not kept tall, stays with that control. With a font
    // that needs no more rows, everything stands where it was laid out.
    void whatStandsBesideARowFollowsItsMiddle_data()
    {
        QTest::addColumn<QString>("row");  // "grown downward" or "moved clear of the title"
        QTest::addColumn<bool>("crowded");  // a control lies close under the first caption
        for (const QString row : {"grown downward", "moved clear of the title"})
            for (const bool crowded : {false, true})
                QTest::addRow("%s%s", qPrintable(row), crowded ? ", a control close under a caption" : "")
                    << row << crowded;
    }

    void whatStandsBesideARowFollowsItsMiddle()
    {
        QFETCH(QString, row);
        QFETCH(bool, crowded);
        QWidget* w = openWindow();
        w->resize(640, 260);
        platform::GroupBox* group = bigTitledBox(w, QStringLiteral("Einstellungen"), {10, 10, 620, 240});
        // In the box's own coordinates (the box at 10, 10): under the title's
        // last row, or well under the title with a neighbour right above each
        // box.
        const int top = row == "grown downward" ? 100 : group->titleRect().bottom();
        const auto place = [w](auto* control, const QRect& at) {
            platform::placeControl(control, at.translated(10, 10), platform::Lock::Left | platform::Lock::Top);
            platform::addControl(w, control, QStringLiteral("control"));
            return control;
        };
        const QRect boxPlace(90, top, 100, 20);
        const QRect otherPlace(300, top, 70, 20);
        QComboBox* box = bigBox(w, group, boxPlace.translated(10, 10));
        QComboBox* other = bigBox(w, group, otherPlace.translated(10, 10));
        if (row == "grown downward")
            for (const QRect& under : {boxPlace, otherPlace})
                place(new QLabel(group), under.translated(0, -20));
        const QList<std::pair<QWidget*, QRect>> beside = {
            {place(new QLabel(QStringLiteral("Vorlagen:"), group), QRect(10, top, 70, 20)), QRect(10, top, 70, 20)},
            {place(new QToolButton(group), QRect(200, top - 1, 26, 22)), QRect(200, top - 1, 26, 22)},
            {place(new QLabel(QStringLiteral("Format:"), group), QRect(235, top, 60, 18)), QRect(235, top, 60, 18)},
            {place(new QLabel(QStringLiteral("Art:"), group), QRect(380, top, 70, 20)), QRect(380, top, 70, 20)},
        };
        QWidget* caption = beside[0].first;
        QWidget* level = beside[3].first;
        const QRect asidePlace(460, top, 70, 20);
        QWidget* aside = place(new QLabel(QStringLiteral("Neben:"), group), asidePlace);
        place(new QLineEdit(group), QRect(535, top, 75, 20));
        QLabel* under = crowded ? place(new QLabel(group), QRect(10, top + 22, 70, 20)) : nullptr;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        const QRect rowNow = box->geometry();
        QCOMPARE(other->geometry().top(), rowNow.top());
        QVERIFY(rowNow.height() > 20);
        if (row == "moved clear of the title")
            QVERIFY(rowNow.top() > group->titleRect().bottom());
        QStringList found;
        for (const auto& [control, laidOut] : beside) {
            const QRect at = control->geometry();
            if (!crowded && qAbs(doubledMiddle(at) - doubledMiddle(rowNow)) > 2)
                found.append(QStringLiteral("%1 at rows %2 to %3 beside the row at %4 to %5")
                                 .arg(control->metaObject()->className()).arg(at.top()).arg(at.bottom())
                                 .arg(rowNow.top()).arg(rowNow.bottom()));
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join("; ")));
        if (crowded)
            QVERIFY2(caption->geometry().bottom() == under->geometry().top() - 1,
                     qPrintable(QStringLiteral("caption at rows %1 to %2, the control under it from %3")
                                    .arg(caption->geometry().top()).arg(caption->geometry().bottom())
                                    .arg(under->geometry().top())));
        QCOMPARE(level->geometry().top(), caption->geometry().top());
        QCOMPARE(aside->geometry(), asidePlace);

        for (QComboBox* member : {box, other})
            member->setFont(smallFont());
        QCOMPARE(box->geometry(), boxPlace);
        for (const auto& [control, laidOut] : beside)
            QCOMPARE(control->geometry(), laidOut);
    }

    // A plain field placed 22 rows high or given its rows by a layout, and a push
    // button placed 22 rows high, in Qt's Windows style, whose thick frames leave
    // a font's accents and tails fewer rows than they take (the field in a layout
    // with DejaVu Sans at 12 pixels, 9 points on most screens): each shows every
    // row of its letters, as the same control made much taller does, grown about
    // its middle where it is placed, and gives the rows back with a small font.
    void aFieldOrAButtonShowsItsLettersWhole_data()
    {
        QTest::addColumn<QString>("control");  // "field", "field in a layout" or "push button"
        QTest::addColumn<QFont>("font");
        QFont dejaVu(QStringLiteral("DejaVu Sans"));
        dejaVu.setPixelSize(12);
        QTest::newRow("field") << "field" << bigFont();
        QTest::newRow("field in a layout") << "field in a layout" << dejaVu;
        QTest::newRow("push button") << "push button" << bigFont();
    }

    void aFieldOrAButtonShowsItsLettersWhole()
    {
        QFETCH(QString, control);
        QFETCH(QFont, font);
        // DejaVu Sans itself, not another family standing in for it.
        if (font.family() == QStringLiteral("DejaVu Sans"))
            QCOMPARE(QFontInfo(font).family(), font.family());
        std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
        QVERIFY(windows);
        QWidget* w = openWindow();
        const QRect laidOut(20, 80, 200, 22);
        const auto make = [&control](QWidget* parent) -> QWidget* {
            if (control == "push button") {
                // As in a dialog, with room kept for the default button's mark.
                auto* button = new QPushButton(parent);
                button->setAutoDefault(true);
                return button;
            }
            return new QLineEdit(parent);
        };
        QWidget* shown = make(w);
        const auto styleBack = qScopeGuard([shown] { shown->setStyle(nullptr); });
        if (control == "field in a layout") {
            auto* column = new QVBoxLayout(w);
            column->addWidget(shown);
            column->addStretch(1);
        } else {
            platform::placeControl(shown, laidOut, platform::Lock::Left | platform::Lock::Top);
        }
        shown->setStyle(windows.get());
        // No cursor among the letters.
        shown->setFocusPolicy(Qt::NoFocus);
        shown->setProperty("text", QStringLiteral("\u00c4\u00d6\u00dcgjpqy"));
        shown->setFont(smallFont());
        platform::keepTallEnoughForText(shown);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const int smallHeight = shown->height();

        shown->setFont(font);
        QCoreApplication::sendPostedEvents();
        std::unique_ptr<QWidget> taller(make(nullptr));
        taller->setProperty("text", shown->property("text"));
        taller->setStyle(windows.get());
        taller->setFont(font);
        taller->resize(shown->width(), shown->height() + 40);
        const int letters = rowsOfLetters(taller.get());
        QVERIFY2(rowsOfLetters(shown) == letters,
                 qPrintable(QStringLiteral("%1 of %2 rows shown in a %3 %4 rows high")
                                .arg(rowsOfLetters(shown)).arg(letters).arg(control).arg(shown->height())));
        if (control != "field in a layout") {
            QVERIFY(shown->height() > laidOut.height());
            QVERIFY(qAbs(doubledMiddle(shown->geometry()) - doubledMiddle(laidOut)) <= 1);
        }

        shown->setFont(smallFont());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(shown->height(), smallHeight);
        if (control != "field in a layout")
            QCOMPARE(shown->geometry(), laidOut);
    }
};

KORVANE_TEST_MAIN_AT_SCALE(tst_textheight)
#include "tst_textheight.moc"
