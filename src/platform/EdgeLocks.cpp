#include "platform/EdgeLocks.h"

#include "platform/Controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QtMath>
#include <QWidget>

#include <climits>

namespace platform {

namespace {

constexpr const char* kAreaProperty = "korvaneContentArea";
constexpr const char* kKeeperName = "korvane_edge_locks";

// A placed control: its locks and its distances to its container's edges as they
// were last set (the distance of an unlocked far side is measured at that moment).
struct Placed {
    QPointer<QWidget> control;
    Locks locks;
    int left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
};

// Lives in a container and lays out the placed controls in it whenever the
// container changes size.
class Keeper : public QObject {
public:
    explicit Keeper(QWidget* container) : QObject(container), m_container(container)
    {
        setObjectName(QLatin1String(kKeeperName));
        container->installEventFilter(this);
    }

    QList<Placed> items;

    Placed* find(const QWidget* control)
    {
        for (Placed& p : items)
            if (p.control == control)
                return &p;
        return nullptr;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_container && event->type() == QEvent::Resize) {
            const QSize size = static_cast<QResizeEvent*>(event)->size();
            for (const Placed& p : items)
                if (p.control)
                    p.control->setGeometry(localRect(p, size));
        }
        return false;
    }

    static QRect localRect(const Placed& p, const QSize& container)
    {
        int x = p.left, w = p.width, y = p.top, h = p.height;
        const bool l = p.locks.testFlag(Lock::Left), r = p.locks.testFlag(Lock::Right);
        const bool t = p.locks.testFlag(Lock::Top), b = p.locks.testFlag(Lock::Bottom);
        if (l && r)
            w = qMax(0, container.width() - p.left - p.right);
        else if (r)
            x = container.width() - p.right - p.width;
        if (t && b)
            h = qMax(0, container.height() - p.top - p.bottom);
        else if (b)
            y = container.height() - p.bottom - p.height;
        return QRect(x, y, w, h);
    }

private:
    QWidget* m_container;
};

Keeper* keeperOf(const QWidget* container, bool create)
{
    if (!container)
        return nullptr;
    auto* k = container->findChild<Keeper*>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly);
    if (!k && create)
        k = new Keeper(const_cast<QWidget*>(container));
    return k;
}

bool isArea(const QWidget* w)
{
    return w && w->property(kAreaProperty).toBool();
}

// The tab panel whose page the widget is, or nullptr.
const TabPanel* panelOfPage(const QWidget* w)
{
    const QWidget* stack = w ? w->parentWidget() : nullptr;
    if (!qobject_cast<const QStackedWidget*>(stack))
        return nullptr;
    return qobject_cast<const TabPanel*>(stack->parentWidget());
}

// A container's place in content-area coordinates, worked out from what the
// program set rather than from Qt's geometry, which lags behind until the window
// is shown.
QRect frameOf(const QWidget* container)
{
    if (!container || isArea(container))
        return container ? QRect(QPoint(0, 0), container->size()) : QRect();
    if (Keeper* k = keeperOf(container->parentWidget(), false))
        if (k->find(container))
            return controlPlace(container);
    if (const TabPanel* panel = panelOfPage(container)) {
        const QRect page = panel->pageRect();
        return page.translated(frameOf(panel).topLeft());
    }
    const QRect parent = frameOf(container->parentWidget());
    return QRect(parent.topLeft() + container->pos(), container->size());
}

Placed distances(QWidget* control, const QRect& place, Locks locks)
{
    const QRect frame = frameOf(control->parentWidget());
    Placed p;
    p.control = control;
    p.locks = locks;
    p.left = place.x() - frame.x();
    p.top = place.y() - frame.y();
    p.width = place.width();
    p.height = place.height();
    p.right = frame.width() - p.left - p.width;
    p.bottom = frame.height() - p.top - p.height;
    return p;
}

void put(Keeper* keeper, const Placed& p)
{
    if (Placed* old = keeper->find(p.control))
        *old = p;
    else
        keeper->items.append(p);
    p.control->setGeometry(QRect(p.left, p.top, p.width, p.height));
}

constexpr const char* kGrownProperty = "korvaneGrownBy";
constexpr const char* kOwnMinimumProperty = "korvaneOwnMinimumHeight";
constexpr const char* kFitterName = "korvane_text_height";

// Letters that reach furthest above the capitals and below the line.
const QString kTallAndDeep = QStringLiteral("\u00c4\u00d6\u00dcgjpqy");

// Whether one line of the font's tallest and deepest letters, laid in `room`
// rows, keeps all its ink in them. A line edit centres the line's box (as tall as
// the font's line or the letters' outline, whichever is more) in whole pixels; a
// painter centres the font's line as it is, in fractions of a pixel, and draws
// on the nearest row.
bool lineFits(const QFont& font, int room, bool asLineEdit)
{
    const QFontMetrics metrics(font);
    const QRect ink = metrics.tightBoundingRect(kTallAndDeep);
    int baseline = 0;
    if (asLineEdit) {
        const int line = qMax(metrics.boundingRect(kTallAndDeep).height(), metrics.height());
        baseline = (room - line + 1) / 2 + metrics.ascent();
    } else {
        const QFontMetricsF exact(font);
        baseline = qRound((room - exact.height()) / 2 + exact.ascent());
    }
    return baseline + ink.top() >= 0 && baseline + ink.bottom() <= room - 1;
}

// The rows a drop-down box, a text field, a push button or a label of that
// height gives its line of text (the rest is frame and margins), and whether a
// line edit lays the line out (a field, or the edit field of an editable box).
int textRows(const QWidget* control, int height, bool& asLineEdit)
{
    asLineEdit = false;
    if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
        // Inside its frame (thicker in some styles than in others), less its
        // text margins.
        QStyleOptionFrame option;
        option.initFrom(field);
        option.rect = QRect(0, 0, field->width(), height).marginsRemoved(field->contentsMargins());
        option.lineWidth =
            field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
        option.midLineWidth = 0;
        asLineEdit = true;
        const QMargins text = field->textMargins();
        return field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field).height() - text.top()
             - text.bottom();
    }
    if (const auto* box = qobject_cast<const QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.rect.setHeight(height);
        option.editable = box->isEditable();
        option.frame = box->hasFrame();
        asLineEdit = box->isEditable();
        return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).height();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        // Its caption lies inside its frame.
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect.setHeight(height);
        option.text = button->text();
        if (button->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (button->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (button->isFlat())
            option.features |= QStyleOptionButton::Flat;
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).height();
    }
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        // Its contents lie inside its frame and contents margins, its text inside
        // its margin besides.
        return height - (label->height() - label->contentsRect().height()) - 2 * label->margin();
    }
    return height;
}

// The height the control needs for its text, from its height now on up.
int heightForText(const QWidget* control, int from)
{
    const int most = from + 2 * control->fontMetrics().height();
    for (int height = from; height < most; ++height) {
        bool asLineEdit = false;
        const int rows = textRows(control, height, asLineEdit);
        if (lineFits(control->font(), rows, asLineEdit))
            return height;
    }
    return from;
}

// The free rows above and below `place` (in its container's coordinates): up to
// the nearest control that overlaps it across, the container's edges, and in a
// group box a clear row under its frame line and under its title: under the
// title's letters for a control that keeps its height, and under the whole of
// the title's place for one that grows. The rows above are fewer than none
// where the title or the line reaches down to the place itself (a long title in
// a large font over a control in the first row): the control has to move down
// by that many to clear it.
std::pair<int, int> roomAround(const QWidget* control, const QRect& place, bool grows)
{
    const QWidget* container = control->parentWidget();
    int top = 0;
    // A page of a tab panel is sized only as it is shown: its size is worked out.
    int bottom = frameOf(container).height() - 1;
    int clear = INT_MAX;
    if (const auto* box = qobject_cast<const GroupBox*>(container)) {
        top = box->frameLineBottom() + 2;
        // Clear of the title, also where a large font's title reaches the row (a
        // style may draw the letters' tails on the title's last row).
        const QRect title = box->titleRect();
        if (!box->title().isEmpty() && title.right() >= place.left() && title.left() <= place.right()) {
            top = qMax(top, box->titleLettersBottom() + 2);
            if (grows)
                top = qMax(top, title.bottom() + 1);
        }
        clear = place.top() - top;
    }
    for (const QObject* child : container->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (!sibling || sibling == control || sibling->isWindow() || sibling->isHidden())
            continue;
        const QRect other = sibling->geometry();
        if (other.right() < place.left() || other.left() > place.right() || other.intersects(place))
            continue;
        if (other.bottom() < place.top())
            top = qMax(top, other.bottom() + 1);
        else
            bottom = qMin(bottom, other.top() - 1);
    }
    return {qMin(clear, qMax(0, place.top() - top)), qMax(0, bottom - place.bottom())};
}

// Where the control was laid out: where it is now, less what an earlier fitting
// added (or moved it by).
QRect designedPlace(const QWidget* control)
{
    const QPoint grown = control->property(kGrownProperty).toPoint();
    return control->geometry().adjusted(0, grown.x(), 0, -grown.y());
}

bool keptTallEnough(const QWidget* control)
{
    return control->findChild<QObject*>(QLatin1String(kFitterName), Qt::FindDirectChildrenOnly) != nullptr;
}

// The controls kept tall enough for their text that are laid out level with this
// one, itself included: in the same container, at the same top and height. They
// grow as one, so the row stays level.
QList<QWidget*> rowOf(QWidget* control)
{
    const QRect designed = designedPlace(control);
    QList<QWidget*> row = {control};
    for (QObject* child : control->parentWidget()->children()) {
        auto* sibling = qobject_cast<QWidget*>(child);
        if (!sibling || sibling == control || sibling->isWindow() || sibling->isHidden() || !keptTallEnough(sibling))
            continue;
        const QRect other = designedPlace(sibling);
        if (other.top() == designed.top() && other.height() == designed.height())
            row.append(sibling);
    }
    return row;
}

// Grows the control from its designed place by `up` rows above and `down` below
// (fewer than none above: moved down).
void growBy(QWidget* control, int up, int down)
{
    const QPoint grown = control->property(kGrownProperty).toPoint();
    if (QPoint(up, down) == grown)
        return;
    const QRect now = control->geometry();
    const QRect fitted = designedPlace(control).adjusted(0, -up, 0, down);
    control->setProperty(kGrownProperty, QPoint(up, down));
    Keeper* keeper = keeperOf(control->parentWidget(), false);
    if (keeper && keeper->find(control))
        setControlPlace(control, controlPlace(control).adjusted(0, fitted.top() - now.top(), 0,
                                                                fitted.bottom() - now.bottom()));
    else
        control->setGeometry(fitted);
}

// Whether the layout, or one nested in it, places the control.
bool laidOutBy(const QLayout* layout, const QWidget* control)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == control || laidOutBy(item->layout(), control))
            return true;
    }
    return false;
}

// Whether the control shows a caption or a picture of its own for another
// control beside it: a label or a button.
bool isCaption(const QWidget* control)
{
    return qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control);
}

// Whether two places' middles down the container lie within a row of each other.
bool centredOn(const QRect& one, const QRect& other)
{
    return qAbs(one.top() + one.bottom() - other.top() - other.bottom()) <= 2;
}

// The captions, pictures and small buttons laid out beside the row and centred
// on it: in its container, their middle within a row of its middle, no more
// than half again as tall as it, and with a control of the row the nearest one
// beside them on their line (a caption goes with the control it stands next
// to). Hidden ones too, so that they stand right when they are shown.
QList<QWidget*> besideRow(const QList<QWidget*>& row)
{
    const QRect laidOut = designedPlace(row.first());
    const QObjectList siblings = row.first()->parentWidget()->children();
    QList<QWidget*> beside;
    for (QObject* child : siblings) {
        auto* caption = qobject_cast<QWidget*>(child);
        if (!caption || caption->isWindow() || row.contains(caption) || keptTallEnough(caption) || !isCaption(caption))
            continue;
        const QRect place = designedPlace(caption);
        if (!centredOn(place, laidOut) || 2 * place.height() > 3 * laidOut.height())
            continue;
        QWidget* nearest = nullptr;
        int nearestGap = INT_MAX;
        for (QObject* sibling : siblings) {
            auto* control = qobject_cast<QWidget*>(sibling);
            if (!control || control->isWindow() || control->isHidden() || isCaption(control))
                continue;
            const QRect other = designedPlace(control);
            // Columns between them, none where they overlap across.
            const int gap = qMax(other.left() - place.right(), place.left() - other.right());
            if (gap > 0 && gap < nearestGap && centredOn(other, place)) {
                nearest = control;
                nearestGap = gap;
            }
        }
        if (row.contains(nearest))
            beside.append(caption);
    }
    return beside;
}

// Moves a control laid out beside the row, centred on it, as far as the row's
// middle moved, now that the row has grown by `up` rows above and `down` below.
// Where that is half a row more than whole rows, it takes the whole rows that
// leave it nearer the row's middle (or, as near either way, the fewer). It goes
// no further than its own room, nor than the room of the others beside the row
// that are laid out level with it, so that they stay level.
void followRow(QWidget* follower, const QList<QWidget*>& beside, const QRect& row, int up, int down)
{
    const QRect place = designedPlace(follower);
    // Middles doubled, so that they are whole.
    const int offset = place.top() + place.bottom() - row.top() - row.bottom();
    const int shift = down - up;
    int by = shift >= 0 ? shift / 2 : -((1 - shift) / 2);
    if (shift % 2 != 0) {
        const int apart = qAbs(offset + 2 * by - shift);
        const int apartAfterMore = qAbs(offset + 2 * (by + 1) - shift);
        if (apartAfterMore < apart || (apartAfterMore == apart && by < 0))
            ++by;
    }
    int highest = INT_MIN;
    int lowest = INT_MAX;
    for (QWidget* other : beside) {
        const QRect level = designedPlace(other);
        if (level.top() != place.top() || level.height() != place.height())
            continue;
        const auto [above, below] = roomAround(other, level, false);
        highest = qMax(highest, -qMax(0, above));
        lowest = qMin(lowest, below);
    }
    by = qBound(highest, by, lowest);
    growBy(follower, -by, by);
}

void fitToText(QWidget* control)
{
    QWidget* container = control->parentWidget();
    if (!container)
        return;
    // A control a layout places asks the layout for the rows its text needs (and
    // for no fewer than the program asked for).
    if (laidOutBy(container->layout(), control)) {
        const int hinted = control->sizeHint().height();
        const int needed = heightForText(control, hinted);
        control->setMinimumHeight(qMax(control->property(kOwnMinimumProperty).toInt(), needed > hinted ? needed : 0));
        return;
    }
    // The row grows by what its tallest-lettered control needs, into the room
    // all of them have.
    const QList<QWidget*> row = rowOf(control);
    int extra = 0;
    for (const QWidget* member : row) {
        const QRect designed = designedPlace(member);
        extra = qMax(extra, heightForText(member, designed.height()) - designed.height());
    }
    int above = INT_MAX;
    int below = INT_MAX;
    for (const QWidget* member : row) {
        const auto [overhead, underneath] = roomAround(member, designedPlace(member), extra > 0);
        above = qMin(above, overhead);
        below = qMin(below, underneath);
    }
    int up = 0;
    int down = 0;
    if (extra > 0) {
        const int free = qMax(0, above);
        up = qMin(free, (extra + 1) / 2);
        down = qMin(below, extra - up);
        up = qMin(free, extra - down);
    }
    // Clear of a title that reaches down to the row: moved down as far as the
    // room below lets it, at its height.
    if (above < 0) {
        const int by = qMin(-above, below - down);
        up -= by;
        down += by;
    }
    for (QWidget* member : row)
        growBy(member, up, down);
    // What is laid out beside the row and centred on it stays so.
    const QRect laidOut = designedPlace(control);
    const QList<QWidget*> beside = besideRow(row);
    for (QWidget* follower : beside)
        followRow(follower, beside, laidOut, up, down);
}

// Fits its control again when it is shown and when its font or style changes.
class TextHeightKeeper : public QObject {
public:
    explicit TextHeightKeeper(QWidget* control) : QObject(control)
    {
        setObjectName(QLatin1String(kFitterName));
        control->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = static_cast<QWidget*>(parent());
        if (watched == control
            && (event->type() == QEvent::Show
                || ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
                    && control->isVisible())))
            fitToText(control);
        return false;
    }
};

} // namespace

void setContentArea(QWidget* area)
{
    if (area)
        area->setProperty(kAreaProperty, true);
}

void placeControl(QWidget* control, const QRect& place, Locks locks)
{
    if (!control || !control->parentWidget())
        return;
    put(keeperOf(control->parentWidget(), true), distances(control, place, locks));
}

QRect controlPlace(const QWidget* control)
{
    if (!control)
        return {};
    Keeper* k = keeperOf(control->parentWidget(), false);
    const Placed* p = k ? k->find(control) : nullptr;
    if (!p)
        return QRect(frameOf(control->parentWidget()).topLeft() + control->pos(), control->size());
    const QRect frame = frameOf(control->parentWidget());
    return Keeper::localRect(*p, frame.size()).translated(frame.topLeft());
}

void setControlPlace(QWidget* control, const QRect& place)
{
    placeControl(control, place, controlLocks(control));
}

Locks controlLocks(const QWidget* control)
{
    Keeper* k = control ? keeperOf(control->parentWidget(), false) : nullptr;
    const Placed* p = k ? k->find(control) : nullptr;
    return p ? p->locks : Locks(Lock::Left | Lock::Top);
}

void setControlLocks(QWidget* control, Locks locks)
{
    placeControl(control, controlPlace(control), locks);
}

void keepTallEnoughForText(QWidget* control)
{
    if (!control || keptTallEnough(control))
        return;
    control->setProperty(kOwnMinimumProperty, control->minimumHeight());
    new TextHeightKeeper(control);
    if (control->isVisible())
        fitToText(control);
}

} // namespace platform
