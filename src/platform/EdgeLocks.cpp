#include "platform/EdgeLocks.h"

#include "platform/Controls.h"

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QWidget>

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

} // namespace platform
