#include "platform/Controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabWidget>
#include <QToolBar>
#include <QWidgetAction>
#include <QtMath>

namespace platform {

BevelButton::BevelButton(QWidget* parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

PictureButton::PictureButton(QWidget* parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
}

Canvas::Canvas(QWidget* parent) : QWidget(parent) {}

GroupBox::GroupBox(QWidget* parent) : QGroupBox(parent) {}

GroupBox::GroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

namespace {

// How far in from the frame's corner a title moved onto the line starts, as Qt's
// own styles that draw it there have it.
constexpr int kTitleIndent = 8;

} // namespace

QRect GroupBox::styleTitleRect() const
{
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
}

QRect GroupBox::titleRect() const
{
    return styleTitleRect().translated(titleIndent(), 0);
}

int GroupBox::titleLettersBottom() const
{
    // The style draws the title at the top of its place, on the font's own line.
    const QFontMetricsF exact(font());
    return titleRect().top() + qRound(exact.ascent()) + fontMetrics().tightBoundingRect(title()).bottom();
}

int GroupBox::lift() const
{
    if (title().isEmpty())
        return 0;
    // A line that runs anywhere through the title's rows is the style's own way
    // of drawing it there (Qt's Windows style draws it a row below the middle and
    // breaks it for the title itself): the box is drawn as the style draws it.
    const QRect title = styleTitleRect();
    if (styleLine().top <= title.bottom())
        return 0;
    return styleLine().top - title.center().y();
}

int GroupBox::titleIndent() const
{
    if (lift() == 0)
        return 0;
    return layoutDirection() == Qt::RightToLeft ? -kTitleIndent : kTitleIndent;
}

int GroupBox::frameLineTop() const
{
    return styleLine().top - lift();
}

int GroupBox::frameLineBottom() const
{
    return frameLineTop() + styleLine().rows - 1;
}

GroupBox::Line GroupBox::styleLine() const
{
    const QString readFor = QStringLiteral("%1 %2 %3 %4 %5")
                                .arg(quintptr(style()))
                                .arg(font().key())
                                .arg(title().isEmpty())
                                .arg(isCheckable())
                                .arg(devicePixelRatioF());
    if (readFor == m_lineReadFor)
        return m_line;
    if (width() <= 0 || height() <= 0)
        return {};
    // The frame alone, drawn as the style draws it, read down a few columns: the
    // middle, near the far edge past the corner, and between the near corner and
    // the title's start. A style that breaks its line for the title (wherever
    // the title reaches, past the box's edge too) still draws it in one of them.
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_GroupBoxFrame;
    const qreal ratio = devicePixelRatioF();
    QImage frame(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    {
        QPainter painter(&frame);
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
    }
    QList<int> columns = {frame.width() / 2, qMax(0, frame.width() - int(12 * ratio))};
    if (!title().isEmpty()) {
        const QRect title = styleTitleRect();
        const int beforeTitle = layoutDirection() == Qt::RightToLeft ? title.right() + 3 : title.left() - 3;
        if (beforeTitle >= 3 && beforeTitle < width() - 3)
            columns.append(int(beforeTitle * ratio));
    }
    int top = frame.height();
    int across = 0;
    for (const int x : columns) {
        int row = 0;
        while (row < frame.height() && qAlpha(frame.pixel(x, row)) == 0)
            ++row;
        if (row < top) {
            top = row;
            across = x;
        }
    }
    if (top >= frame.height())
        return {};
    // The line is what is drawn from there down until the inside of the box
    // begins (a style may shade the inside), at most a few rows.
    const QRgb inside = frame.pixel(across, (top + frame.height()) / 2);
    int rows = 1;
    while (rows < int(4 * ratio) && top + rows < frame.height() && frame.pixel(across, top + rows) != inside)
        ++rows;
    m_line = {int(top / ratio), qMax(1, qCeil(rows / ratio))};
    m_lineReadFor = readFor;
    return m_line;
}

void GroupBox::paintEvent(QPaintEvent* event)
{
    const int up = lift();
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    if (up == 0 || !(option.subControls & QStyle::SC_GroupBoxFrame)) {
        QGroupBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    // The frame as the style draws it, taller by the lift and moved up by it: its
    // top line runs through the title's middle, its bottom stays where it was.
    // The line breaks for the title, with a little room on either side.
    QStyleOptionGroupBox frame = option;
    frame.subControls = QStyle::SC_GroupBoxFrame;
    frame.rect.setHeight(frame.rect.height() + up);
    QRect title = titleRect();
    if (option.subControls & QStyle::SC_GroupBoxCheckBox)
        title |= style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, this)
                     .translated(titleIndent(), 0);
    // At a scale factor the line falls between the screen's pixels, and its
    // smoothed edges spill into the rows around it: there the break takes the
    // title's whole height. At 1 the line's own rows are all it takes, and the
    // box's inside keeps its shade under the title.
    const int gapTop = qMin(title.top(), frameLineTop());
    const int gapBottom = devicePixelRatioF() != 1.0 ? qMax(title.bottom(), frameLineBottom()) : frameLineBottom();
    const QRect gap(title.left() - 2, gapTop, title.width() + 4, gapBottom - gapTop + 1);
    painter.save();
    painter.setClipRegion(QRegion(rect()) - gap);
    painter.translate(0, -up);
    painter.drawComplexControl(QStyle::CC_GroupBox, frame);
    painter.restore();
    // The title (and a tick box, for a box that has one), moved in from the corner.
    QStyleOptionGroupBox rest = option;
    rest.subControls &= ~QStyle::SC_GroupBoxFrame;
    painter.translate(titleIndent(), 0);
    painter.drawComplexControl(QStyle::CC_GroupBox, rest);
}

ImageWell::ImageWell(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ImageWell::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit mouseDown(at.x(), at.y());
    QLabel::mousePressEvent(event);
}

TabPanel::TabPanel(QWidget* parent) : QTabWidget(parent) {}

QRect TabPanel::pageRect() const
{
    // The same rectangle the panel gives its pages when it lays them out.
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
}

namespace {

constexpr const char* kIndexProperty = "korvaneIndex";

// Lives as a child of the window, so the list goes with it.
class ControlList : public QObject {
public:
    explicit ControlList(QObject* parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("korvane_control_list"));
    }
    QList<QPointer<QObject>> items;
};

ControlList* listOf(const QWidget* window, bool create)
{
    if (!window)
        return nullptr;
    auto* list = window->findChild<ControlList*>(QStringLiteral("korvane_control_list"),
                                                 Qt::FindDirectChildrenOnly);
    if (!list && create)
        list = new ControlList(const_cast<QWidget*>(window));
    return list;
}

} // namespace

void registerControl(QWidget* window, QObject* control, const QString& name, int index)
{
    if (!window || !control)
        return;
    control->setObjectName(name);
    control->setProperty(kIndexProperty, index);
    // A label's text comes from language files, which may be downloaded: it is
    // shown as written, never rendered as markup that could load pictures.
    if (auto* label = qobject_cast<QLabel*>(control); label && label->textFormat() == Qt::AutoText)
        label->setTextFormat(Qt::PlainText);
    listOf(window, true)->items.append(control);
}

QList<QObject*> windowControls(const QWidget* window)
{
    QList<QObject*> out;
    if (const ControlList* list = listOf(window, false)) {
        for (const QPointer<QObject>& p : list->items)
            if (p)
                out.append(p.data());
    }
    return out;
}

QObject* findControl(const QWidget* window, const QString& name, int index)
{
    for (QObject* c : windowControls(window))
        if (c->objectName() == name && controlIndex(c) == index)
            return c;
    return nullptr;
}

QString controlName(const QObject* control)
{
    return control ? control->objectName() : QString();
}

int controlIndex(const QObject* control)
{
    if (!control)
        return -1;
    const QVariant v = control->property(kIndexProperty);
    return v.isValid() ? v.toInt() : -1;
}

ControlKind controlKind(const QObject* control)
{
    if (qobject_cast<const ImageWell*>(control))
        return ControlKind::Other;
    if (qobject_cast<const QLabel*>(control))
        return ControlKind::Label;
    if (qobject_cast<const QPushButton*>(control))
        return ControlKind::PushButton;
    if (qobject_cast<const BevelButton*>(control))
        return ControlKind::BevelButton;
    if (qobject_cast<const PictureButton*>(control))
        return ControlKind::PictureButton;
    if (qobject_cast<const QCheckBox*>(control))
        return ControlKind::CheckBox;
    if (qobject_cast<const QRadioButton*>(control))
        return ControlKind::RadioButton;
    if (qobject_cast<const QGroupBox*>(control))
        return ControlKind::GroupBox;
    if (qobject_cast<const QTabWidget*>(control))
        return ControlKind::TabPanel;
    if (qobject_cast<const QToolBar*>(control))
        return ControlKind::Toolbar;
    return ControlKind::Other;
}

bool hasCaption(const QObject* control)
{
    switch (controlKind(control)) {
    case ControlKind::Label:
    case ControlKind::PushButton:
    case ControlKind::BevelButton:
    case ControlKind::PictureButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
        return true;
    default:
        return false;
    }
}

QString controlCaption(const QObject* control)
{
    if (!hasCaption(control))
        return {};
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(control))
        return g->title();
    if (auto* b = qobject_cast<const QAbstractButton*>(control))
        return b->text();
    return {};
}

void setControlCaption(QObject* control, const QString& text)
{
    if (!hasCaption(control))
        return;
    if (auto* l = qobject_cast<QLabel*>(control))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(control))
        g->setTitle(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(control))
        b->setText(text);
}

void setFieldText(QLineEdit* field, const QString& text)
{
    if (!field)
        return;
    field->setText(text);
    field->setCursorPosition(0);
}

int captionColumnWidth(const QList<QLabel*>& captions, int atLeast)
{
    int width = atLeast;
    for (const QLabel* caption : captions)
        width = qMax(width, caption->fontMetrics().horizontalAdvance(caption->text()) + 2 * caption->margin());
    return width;
}

QList<QAction*> toolButtons(const QToolBar* toolbar)
{
    QList<QAction*> out;
    if (!toolbar)
        return out;
    for (QAction* a : toolbar->actions()) {
        if (a->isSeparator() || qobject_cast<QWidgetAction*>(a))
            continue;
        out.append(a);
    }
    return out;
}

QMenuBar* windowMenuBar(const QWidget* window)
{
    if (auto* mw = qobject_cast<const QMainWindow*>(window))
        return qobject_cast<QMenuBar*>(mw->menuWidget());
    return nullptr;
}

QList<QMenu*> menuBarMenus(const QMenuBar* bar)
{
    QList<QMenu*> out;
    if (!bar)
        return out;
    for (QAction* a : bar->actions())
        if (QMenu* m = a->menu())
            out.append(m);
    return out;
}

QList<QAction*> menuItems(const QMenu* menu)
{
    return menu ? menu->actions() : QList<QAction*>();
}

} // namespace platform
