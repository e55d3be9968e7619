// Texts that must be read whole, in every shipped language, in the two sans-serif
// families Debian desktops use and at the usual sizes of the system font, with the
// windows at the sizes they open at: the main window's toolbar, status line and
// change log, every caption and tab title on the main window's two pages, the
// e-mail setup's labels, buttons, presets list and Easy mode, the connection
// test's address, and every caption of the about, language, agreement, web setup,
// program setup and connection settings windows. Each text's width in its
// control's font is compared with the room the control gives it. Where a text may
// give way (a list's headings) it ends in an ellipsis, and a field that holds an
// address shows the address from its start. In height, every window's texts keep
// the ink of their letters inside the rows their controls show them in, the
// controls of a group box lie below its frame line and clear of its title, no
// caption lies over the control beside it, and controls laid out level stay
// level. A group box's frame line keeps clear of its title's letters in Fusion
// and Qt's Windows style, and on screens scaled to 1.5 and 2.
#include "MainWindowFixture.h"
#include "ScriptedHttpServer.h"
#include "TestScale.h"
#include "TestEnv.h"

#include "localization/modLanguages.h"
#include "core/frmAgreement.h"
#include "core/modPalisade.h"
#include "help/frmAbout.h"
#include "help/frmLangs.h"
#include "monitor/Toolbar1.h"
#include "monitor/frmMain.h"
#include "notify/frmEmailSetup.h"
#include "platform/Controls.h"
#include "platform/ListBox.h"
#include "platform/Window.h"
#include "settings_windows/frmProgramSetup.h"
#include "settings_windows/frmProxy.h"
#include "settings_windows/frmWebsiteSetup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QtMath>
#include <QtTest>

namespace {

// A text a control shows, the width it takes in the control's font, and the width
// the control has for it (0 when the control does not show it at all).
struct Shown {
    QString text;
    int needed;
    int room;
};

const QString kSeparator = QStringLiteral(" \u2014 ");
const QString kEllipsis = QStringLiteral("\u2026");

int widthOf(const QWidget* control, const QString& text)
{
    return control->fontMetrics().horizontalAdvance(text);
}

// Where a one-line text field draws its text: inside its frame and text margins.
// It draws nothing outside.
QRect textRectOf(const QLineEdit* field)
{
    QStyleOptionFrame frame;
    frame.initFrom(field);
    frame.rect = field->contentsRect();
    frame.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field) : 0;
    frame.midLineWidth = 0;
    return field->style()->subElementRect(QStyle::SE_LineEditContents, &frame, field).marginsRemoved(field->textMargins());
}

// The width a one-line text field draws its text in, less the two pixels the
// field keeps clear on either side of the text.
int roomIn(const QLineEdit* field)
{
    return textRectOf(field).width() - 2 * 2;
}

Shown inField(const QLineEdit* field)
{
    return {field->text(), widthOf(field, field->text()), roomIn(field)};
}

// A label without a frame draws its text inside its margins, with no indent.
Shown inLabel(const QLabel* label)
{
    return {label->text(), widthOf(label, label->text()), label->contentsRect().width() - 2 * label->margin()};
}

// Where a tick box or radio button lays out its caption, beside its indicator.
QRect captionRect(const QAbstractButton* button, QStyle::SubElement element)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(element, &option, button);
}

Shown inCheckBox(const QCheckBox* box)
{
    return {box->text(), widthOf(box, box->text()), captionRect(box, QStyle::SE_CheckBoxContents).width()};
}

// A button's caption, with its access key's "&" left out as the button draws it.
int captionWidthOf(const QWidget* control, const QString& text)
{
    return control->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

Shown inRadioButton(const QRadioButton* button)
{
    return {button->text(), captionWidthOf(button, button->text()),
            captionRect(button, QStyle::SE_RadioButtonContents).width()};
}

// A push button draws its caption inside its frame (and the mark of a default
// button).
Shown inPushButton(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (button->isFlat())
        option.features |= QStyleOptionButton::Flat;
    const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return {button->text(), captionWidthOf(button, button->text()), inside.width()};
}

// A group box's title starts a little in from the box's left edge and must end as
// far in from its right edge, short of the frame's corner.
QRect titleRect(const QGroupBox* box)
{
    // Drawn on the frame line, moved in from the corner.
    if (auto* onLine = qobject_cast<const platform::GroupBox*>(box))
        return onLine->titleRect();
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
}

Shown inGroupBoxTitle(const QGroupBox* box)
{
    return {box->title(), captionWidthOf(box, box->title()), box->width() - 2 * titleRect(box).left()};
}

// The controls the window shows (those it keeps hidden show nothing), in the order
// they were made; with a container given, only the controls inside it.
QList<QWidget*> shownControls(QWidget* window, const QWidget* within = nullptr)
{
    QList<QWidget*> shown;
    for (QObject* control : platform::windowControls(window))
        if (auto* widget = qobject_cast<QWidget*>(control);
            widget && widget->isVisibleTo(window) && (!within || within->isAncestorOf(widget)))
            shown.append(widget);
    return shown;
}

// Every caption the window shows on its controls: labels with a text (pictures
// left out), push buttons, check boxes, radio buttons and group box titles.
QList<Shown> captionsIn(QWidget* window, const QWidget* within = nullptr)
{
    QList<Shown> shown;
    for (QWidget* widget : shownControls(window, within)) {
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty())
            shown.append(inLabel(label));
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            shown.append(inPushButton(button));
        else if (auto* box = qobject_cast<QCheckBox*>(widget))
            shown.append(inCheckBox(box));
        else if (auto* radio = qobject_cast<QRadioButton*>(widget))
            shown.append(inRadioButton(radio));
        else if (auto* group = qobject_cast<QGroupBox*>(widget); group && !group->title().isEmpty())
            shown.append(inGroupBoxTitle(group));
    }
    return shown;
}

// Captions that reach into another control beside them: a caption's text fits
// its own control only as long as that control does not lie over its neighbour
// (a label stretched over the box beside it draws into the box). Each pair of
// siblings that overlap, one of them a caption, whatever the other is: a field,
// a drop-down box, a list, a button. Group boxes hold their controls and are
// left out.
QStringList captionsOverlapping(QWidget* window)
{
    const auto isCaption = [](const QWidget* widget) {
        const auto* label = qobject_cast<const QLabel*>(widget);
        return (label && !label->text().isEmpty()) || qobject_cast<const QAbstractButton*>(widget);
    };
    QList<QWidget*> controls = shownControls(window);
    controls.removeIf([](const QWidget* widget) { return qobject_cast<const QGroupBox*>(widget) != nullptr; });
    QStringList found;
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            if (a->parentWidget() == b->parentWidget() && (isCaption(a) || isCaption(b))
                && a->geometry().intersects(b->geometry()))
                found.append(a->objectName() + " over " + b->objectName());
        }
    return found;
}

// Letters that reach above the capitals and below the line, for what a field or
// a line may show besides the texts it holds now.
const QString kTallAndDeep = QStringLiteral("\u00c4\u00d6\u00dcgjpqy");

// Where a text's ink lies across, in its control's own rows, and the rows the
// control shows it in: the text is whole in height when its ink lies within them.
struct Inked {
    QString control;
    QString text;
    int top;
    int bottom;
    QRect room;
};

// The part of the control its window shows: its own rectangle, less whatever its
// containers cut off.
QRect shownRect(const QWidget* control)
{
    QRect shown = control->rect();
    for (const QWidget* outer = control->parentWidget(); outer; outer = outer->parentWidget()) {
        shown &= QRect(control->mapFrom(outer, QPoint(0, 0)), outer->size());
        if (outer->isWindow())
            break;
    }
    return shown;
}

// The ink of one line of text as the painter lays it in the rectangle: at the top,
// the bottom, or with its line's height centred, all in the font's exact measures,
// then drawn on the nearest row. What reaches out of the rectangle is cut off
// there, as it is at the control's own edges.
Inked inkIn(const QWidget* control, const QString& text, const QRect& laidIn, Qt::Alignment alignment,
            const QRect& shown)
{
    const QFontMetricsF exact(control->font());
    qreal baseline = laidIn.top() + exact.ascent();
    if (alignment & Qt::AlignVCenter)
        baseline = laidIn.top() + (laidIn.height() - exact.height()) / 2 + exact.ascent();
    else if (alignment & Qt::AlignBottom)
        baseline = laidIn.top() + laidIn.height() - exact.descent();
    const QRect ink = control->fontMetrics().tightBoundingRect(text);
    return {control->objectName(), text, qRound(baseline) + ink.top(), qRound(baseline) + ink.bottom(),
            laidIn & shown};
}

// A one-line field centres its line in its text rectangle, in whole pixels.
QList<Inked> inkInField(const QLineEdit* field, const QString& name)
{
    const QRect inside = textRectOf(field);
    const QFontMetrics metrics = field->fontMetrics();
    QStringList texts = {kTallAndDeep};
    for (const QString& text : {field->text(), field->placeholderText()})
        if (!text.isEmpty())
            texts.append(text);
    if (auto* box = qobject_cast<const QComboBox*>(field->parentWidget()))
        for (int i = 0; i < box->count(); ++i)
            texts.append(box->itemText(i));
    QList<Inked> inked;
    for (const QString& text : texts) {
        const int line = qMax(metrics.boundingRect(text).height(), metrics.height());
        const int baseline = inside.top() + (inside.height() - line + 1) / 2 + metrics.ascent();
        const QRect ink = metrics.tightBoundingRect(text);
        inked.append({name, text, baseline + ink.top(), baseline + ink.bottom(), inside & shownRect(field)});
    }
    return inked;
}

// Every text of the window's controls, with where its ink lies across and the
// rows it is shown in: captions of labels, buttons, tick boxes and group boxes;
// fields with what they hold and what they may show; drop-down boxes with each of
// their entries. With a container given, only the controls inside it.
QList<Inked> inkOfTexts(QWidget* window, const QWidget* within = nullptr)
{
    QList<Inked> inked;
    for (QWidget* widget : shownControls(window, within)) {
        QStyle* style = widget->style();
        const QRect shown = shownRect(widget);
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
            const QRect laidIn = label->contentsRect().marginsRemoved(QMargins(label->margin(), label->margin(),
                                                                               label->margin(), label->margin()));
            inked.append(inkIn(label, label->text(), laidIn, label->alignment(), shown));
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget);
                   button && !button->text().isEmpty() && !qobject_cast<QToolButton*>(button)) {
            // Tick boxes, radio buttons and push buttons centre their caption in its
            // place.
            const QStyle::SubElement element = qobject_cast<QCheckBox*>(button)      ? QStyle::SE_CheckBoxContents
                                               : qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
                                                                                     : QStyle::SE_PushButtonContents;
            inked.append(inkIn(button, button->text(), captionRect(button, element), Qt::AlignVCenter, shown));
        } else if (auto* group = qobject_cast<QGroupBox*>(widget); group && !group->title().isEmpty()) {
            inked.append(inkIn(group, group->title(), titleRect(group), group->alignment(), shown));
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            if (list->isEditable()) {
                inked += inkInField(list->lineEdit(), list->objectName());
            } else {
                // The entry picked is drawn in the box's edit field, a pixel in from
                // either side, and nothing outside it.
                QStyleOptionComboBox option;
                option.initFrom(list);
                option.editable = false;
                option.frame = list->hasFrame();
                const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
                for (int i = 0; i < list->count(); ++i)
                    inked.append(
                        inkIn(list, list->itemText(i), field.adjusted(1, 0, -1, 0), Qt::AlignVCenter, shown));
            }
        } else if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            inked += inkInField(field, field->objectName());
        }
    }
    return inked;
}

void verifyWholeInHeight(const QList<Inked>& inked)
{
    QStringList cut;
    for (const Inked& text : inked)
        if (text.top < text.room.top() || text.bottom > text.room.bottom())
            cut.append(QStringLiteral("%1 \"%2\": ink in rows %3 to %4, shown in %5 to %6")
                           .arg(text.control, text.text)
                           .arg(text.top)
                           .arg(text.bottom)
                           .arg(text.room.top())
                           .arg(text.room.bottom()));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
}

// The rows of a group box's frame line across its top, as the box paints it:
// the box drawn alone, without its controls, and read in a column near its right
// edge, past its title and clear of the frame's corner. The line is what is
// drawn there from the top down until the box's inside begins (a style may fill
// the inside with a shade of its own). Past the box's bottom when it draws none.
std::pair<int, int> frameLineOf(QGroupBox* box)
{
    QImage drawn(box->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    box->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
    const int x = box->width() - 12;
    int top = 0;
    while (top < drawn.height() && qAlpha(drawn.pixel(x, top)) == 0)
        ++top;
    if (top >= drawn.height())
        return {top, top};
    const QRgb inside = drawn.pixel(x, (top + drawn.height()) / 2);
    int bottom = top;
    while (bottom + 1 < drawn.height() && drawn.pixel(x, bottom + 1) != inside)
        ++bottom;
    return {top, bottom};
}

// The controls of the window's group boxes that reach up to their box's frame
// line: each must start below it, with at least a row between them.
QStringList controlsOnFrameLines(QWidget* window)
{
    QStringList found;
    const QList<QWidget*> controls = shownControls(window);
    for (QWidget* control : controls) {
        auto* box = qobject_cast<QGroupBox*>(control);
        if (!box)
            continue;
        const auto [lineTop, lineBottom] = frameLineOf(box);
        if (lineTop >= box->height()) {
            found.append(box->objectName() + " draws no frame line");
            continue;
        }
        for (const QWidget* widget : controls) {
            if (widget->parentWidget() == box && widget->geometry().top() <= lineBottom + 1)
                found.append(QStringLiteral("%1 starts at row %2 of %3, whose frame line is at %4 to %5")
                                 .arg(widget->objectName())
                                 .arg(widget->geometry().top())
                                 .arg(box->objectName())
                                 .arg(lineTop)
                                 .arg(lineBottom));
        }
    }
    return found;
}

// A style that draws what its base style draws, but for the texts it is told to
// leave out: a group box painted with its title's text transparent.
class TitleTextSwitch : public QProxyStyle {
public:
    explicit TitleTextSwitch(const QString& base) : QProxyStyle(QStyleFactory::create(base)) {}

    bool leaveTextOut = false;

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role) const override
    {
        if (!leaveTextOut)
            QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
    }
};

// The box painted alone, without its controls, at the screen's pixel ratio.
QImage paintedAlone(QWidget* box)
{
    const qreal ratio = box->devicePixelRatioF();
    QImage drawn(box->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    box->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
    return drawn;
}

// A group box's title as it paints it, in the screen's pixels: the letters (what
// its title's text adds to the box) and everything else the box draws there.
struct PaintedTitle {
    QImage box;      // the box painted with its title's text transparent
    QImage letters;  // the pixels the title's text changes
};

PaintedTitle paintedTitle(QGroupBox* box)
{
    TitleTextSwitch style(box->style()->name());
    box->setStyle(&style);
    const QImage withText = paintedAlone(box);
    style.leaveTextOut = true;
    PaintedTitle painted{paintedAlone(box), QImage(withText.size(), QImage::Format_Mono)};
    box->setStyle(nullptr);
    painted.letters.fill(0);
    for (int y = 0; y < withText.height(); ++y)
        for (int x = 0; x < withText.width(); ++x)
            if (withText.pixel(x, y) != painted.box.pixel(x, y))
                painted.letters.setPixel(x, y, 1);
    return painted;
}

// Whether a letter of the title lies in the rectangle (in the screen's pixels).
bool lettersIn(const QImage& letters, const QRect& rect)
{
    const QRect within = rect & letters.rect();
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (letters.pixelIndex(x, y))
                return true;
    return false;
}

// The titled group boxes of the window whose frame line lies in their title's
// letters or touches them: a pixel of the line (anything the box draws but its
// text and the shade it may fill its inside with) within one of the window's
// pixels of a letter (as many of the screen's as the scale factor makes it).
QStringList frameLinesInTitles(QWidget* window)
{
    QStringList found;
    for (QWidget* control : shownControls(window)) {
        auto* box = qobject_cast<QGroupBox*>(control);
        if (!box || box->title().isEmpty())
            continue;
        const PaintedTitle painted = paintedTitle(box);
        const int margin = qCeil(painted.box.devicePixelRatio());
        const QRgb inside = painted.box.pixel(painted.box.width() / 2, painted.box.height() / 2);
        QStringList where;
        for (int y = 0; y < painted.box.height(); ++y)
            for (int x = 0; x < painted.box.width(); ++x) {
                const QRgb pixel = painted.box.pixel(x, y);
                if (qAlpha(pixel) != 0 && pixel != inside
                    && lettersIn(painted.letters, QRect(x - margin, y - margin, 2 * margin + 1, 2 * margin + 1)))
                    where.append(QStringLiteral("(%1, %2)").arg(x).arg(y));
            }
        if (!where.isEmpty())
            found.append(QStringLiteral("%1 \"%2\": %3 pixels of its frame at its title's letters, first %4 at "
                                        "a pixel ratio of %5")
                             .arg(box->objectName(), box->title())
                             .arg(where.size())
                             .arg(where.first())
                             .arg(painted.box.devicePixelRatio()));
    }
    return found;
}

// The controls that draw an outline (boxes, fields, buttons, lists; not labels,
// tick boxes or radio buttons) which come nearer a group box's title than a
// clear row or column.
QStringList controlsTouchingTitles(QWidget* window)
{
    QStringList found;
    const QList<QWidget*> controls = shownControls(window);
    for (QWidget* control : controls) {
        auto* box = qobject_cast<QGroupBox*>(control);
        if (!box || box->title().isEmpty())
            continue;
        const PaintedTitle painted = paintedTitle(box);
        const qreal ratio = painted.box.devicePixelRatio();
        for (const QWidget* widget : controls) {
            if (widget->parentWidget() != box || qobject_cast<const QLabel*>(widget)
                || qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
                continue;
            const QRect near = widget->geometry().adjusted(-1, -1, 1, 1);
            const QRect inPixels(QPoint(qFloor(near.left() * ratio), qFloor(near.top() * ratio)),
                                 QPoint(qCeil((near.right() + 1) * ratio) - 1, qCeil((near.bottom() + 1) * ratio) - 1));
            if (lettersIn(painted.letters, inPixels))
                found.append(QStringLiteral("%1 at rows %2 to %3 touches the title of %4")
                                 .arg(widget->objectName())
                                 .arg(widget->geometry().top())
                                 .arg(widget->geometry().bottom())
                                 .arg(box->objectName()));
        }
    }
    return found;
}

// Where each control of the window stands as the window is shown, and where it
// was laid out: read again with a font so small that no control needs more rows
// than it was laid out with.
struct ShownAndLaidOut {
    QHash<const QWidget*, QRect> shown;
    QHash<const QWidget*, QRect> laidOut;
};

ShownAndLaidOut placesOf(QWidget* window)
{
    ShownAndLaidOut places;
    const QList<QObject*> all = platform::windowControls(window);
    for (QObject* object : all)
        if (auto* widget = qobject_cast<QWidget*>(object))
            places.shown.insert(widget, widget->geometry());
    QFont tiny = window->font();
    tiny.setPixelSize(6);
    window->setFont(tiny);
    for (auto at = places.shown.cbegin(); at != places.shown.cend(); ++at)
        places.laidOut.insert(at.key(), at.key()->geometry());
    window->setFont(QFont());
    return places;
}

// Controls of one kind laid out level in one container (at one top, one height)
// that no longer are.
QStringList rowsNoLongerLevel(const ShownAndLaidOut& places)
{
    QStringList found;
    for (auto a = places.shown.cbegin(); a != places.shown.cend(); ++a)
        for (auto b = std::next(a); b != places.shown.cend(); ++b) {
            const QWidget* one = a.key();
            const QWidget* other = b.key();
            const QRect laidOne = places.laidOut[one];
            const QRect laidOther = places.laidOut[other];
            if (one->parentWidget() != other->parentWidget()
                || qstrcmp(one->metaObject()->className(), other->metaObject()->className()) != 0
                || laidOne.top() != laidOther.top() || laidOne.height() != laidOther.height())
                continue;
            if (a.value().top() != b.value().top() || a.value().height() != b.value().height())
                found.append(QStringLiteral("%1 at rows %2 to %3 and %4 at rows %5 to %6, laid out level at %7 to %8")
                                 .arg(one->objectName())
                                 .arg(a.value().top())
                                 .arg(a.value().bottom())
                                 .arg(other->objectName())
                                 .arg(b.value().top())
                                 .arg(b.value().bottom())
                                 .arg(laidOne.top())
                                 .arg(laidOne.bottom()));
        }
    return found;
}

// A place's middle down the window, doubled so that it is whole.
int doubledMiddle(const QRect& place)
{
    return place.top() + place.bottom();
}

// Captions, pictures and buttons laid out beside another control in their
// container (clear of it across) and centred on it, within a row, that are no
// longer centred on it within a row: their words no longer level with its text.
QStringList captionsNoLongerCentred(const ShownAndLaidOut& places)
{
    QStringList found;
    for (auto a = places.shown.cbegin(); a != places.shown.cend(); ++a) {
        const QWidget* caption = a.key();
        if (!qobject_cast<const QLabel*>(caption) && !qobject_cast<const QAbstractButton*>(caption))
            continue;
        const QRect laidCaption = places.laidOut[caption];
        for (auto b = places.shown.cbegin(); b != places.shown.cend(); ++b) {
            const QWidget* control = b.key();
            const QRect laidControl = places.laidOut[control];
            if (control == caption || control->parentWidget() != caption->parentWidget()
                || qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control)
                || (laidControl.right() >= laidCaption.left() && laidControl.left() <= laidCaption.right())
                || qAbs(doubledMiddle(laidControl) - doubledMiddle(laidCaption)) > 2)
                continue;
            if (qAbs(doubledMiddle(b.value()) - doubledMiddle(a.value())) > 2)
                found.append(QStringLiteral("%1 at rows %2 to %3 beside %4 at rows %5 to %6, laid out at %7 to %8 "
                                            "and %9 to %10")
                                 .arg(caption->objectName())
                                 .arg(a.value().top())
                                 .arg(a.value().bottom())
                                 .arg(control->objectName())
                                 .arg(b.value().top())
                                 .arg(b.value().bottom())
                                 .arg(laidCaption.top())
                                 .arg(laidCaption.bottom())
                                 .arg(laidControl.top())
                                 .arg(laidControl.bottom()));
        }
    }
    return found;
}

// The text of a field the user cannot edit, when it does not fit the field: what
// the field's tip shows when the pointer rests on it (empty when it shows none).
QString tipOf(QWidget* field)
{
    const QPoint at = field->rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &hover);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
}

// Every row of the box's drop-down list, in the list as it opens.
QList<Shown> inDropDown(QComboBox* box)
{
    box->showPopup();
    QAbstractItemView* list = box->view();
    if (!QTest::qWaitForWindowExposed(list->window()))
        qWarning("drop-down list not shown");
    // A row's text is drawn inside the row less the focus margin on either side.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    QList<Shown> rows;
    for (int i = 0; i < box->count(); ++i) {
        // Across, a row reaches no further than the list's visible width (rows further
        // down are scrolled to, not cut).
        const QRect row = list->visualRect(list->model()->index(i, 0));
        const int across = qMin(row.right(), list->viewport()->width() - 1) - qMax(row.left(), 0) + 1;
        rows.append({box->itemText(i), widthOf(list, box->itemText(i)), qMax(0, across - 2 * margin)});
    }
    box->hidePopup();
    return rows;
}

// The cells of a column of the list: a cell's text is drawn inside the cell less
// the focus margin on either side, and no further right than the list's visible
// width (the list has no horizontal scroll bar).
QList<Shown> inColumn(const platform::ListBox* list, int column)
{
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const int left = list->columnViewportPosition(column);
    const int right = qMin(left + list->columnWidth(column), list->viewport()->width());
    QList<Shown> cells;
    for (int row = 0; row < list->rowCount(); ++row) {
        const QString text = list->cell(row, column);
        cells.append({text, widthOf(list, text), qMax(0, right - left - margins)});
    }
    return cells;
}

// The header's own style, keeping every text it draws with the width that text
// takes in the painter's font and the width of the place it is drawn in: what the
// user reads in a heading, after any eliding, whoever does it.
class DrawnTexts : public QProxyStyle {
public:
    DrawnTexts() : QProxyStyle(QApplication::style()->name()) {}

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role) const override
    {
        drawn.append({text, painter->fontMetrics().horizontalAdvance(text), rect.width()});
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
    }

    mutable QList<Shown> drawn;
};

// The texts the control draws through its style, in the order it draws them.
QList<Shown> drawnBy(QWidget* control)
{
    // Lives as long as the control that draws with it.
    auto* style = new DrawnTexts;
    style->setParent(control);
    control->setStyle(style);
    control->grab();
    return style->drawn;
}

// The headings of the list as its header paints them, left to right.
QList<Shown> inHeadings(platform::ListBox* list)
{
    return drawnBy(list->header());
}

// The titles of the panel's tabs as its tab bar paints them, left to right.
QList<Shown> inTabTitles(QTabWidget* panel)
{
    return drawnBy(panel->tabBar());
}

// Picks a row of the box as a user does with the mouse: opens its drop-down list
// and clicks the row.
void clickInDropDown(QComboBox* box, int row)
{
    box->showPopup();
    QAbstractItemView* list = box->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    list->scrollTo(list->model()->index(row, 0));
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(!list->isVisible());
}

// Steps through the box with the arrow key, as a user looking for an entry does,
// until it shows the text.
void stepTo(QComboBox* box, const QString& text)
{
    box->setFocus();
    for (int step = 0; step < box->count() && box->currentText() != text; ++step)
        QTest::keyClick(box, Qt::Key_Down);
}

// Every toolbar button with its caption: the room is the button's own width when
// it stands on the toolbar, none when it went behind the overflow mark.
QList<Shown> onToolbar(Toolbar1* toolbar)
{
    QList<Shown> buttons;
    for (QAction* action : toolbar->actions()) {
        auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
        const bool standing = button && button->isVisible() && toolbar->rect().contains(button->geometry());
        const QWidget* face = button ? static_cast<const QWidget*>(button) : toolbar;
        // The caption is drawn inside the button's frame.
        const int frame = button ? button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button) : 0;
        buttons.append({action->text(), widthOf(face, action->text()), standing ? button->width() - 2 * frame : 0});
    }
    return buttons;
}

void verifyShown(const QList<Shown>& shown)
{
    for (const Shown& text : shown)
        QVERIFY2(text.needed <= text.room,
                 qPrintable(QStringLiteral("\"%1\" takes %2 pixels and has %3").arg(text.text).arg(text.needed).arg(text.room)));
}

const QStringList kLanguages = {QStringLiteral("English - English"), QStringLiteral("German - Deutsch")};
// The sans-serif families a Debian desktop is likely to prefer: a text that fits
// in one may not fit in the other, so each is set by name, whatever this
// machine's default is.
const QStringList kFamilies = {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")};
// The sizes of the system font the windows are read at.
const QList<int> kPoints = {9, 10, 11};
// The e-mail preset with the longest name, wider than the presets box, and the
// longest server name of the presets.
const QString kWidestPreset = QStringLiteral("Windows Live / Hotmail");
const QString kWidestPresetServer = QStringLiteral("smtp-mail.outlook.com");

} // namespace

class tst_textfit : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    QFont systemFont;

    static void addColumns()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("points");  // 0: the system font as it is
        QTest::addColumn<QString>("where");
    }

    // One row per font family, language and font size for every place; with a
    // style given (in a column of its own after the others), in that style.
    static void addRows(const QStringList& places, const QList<int>& sizes, const QString& style = QString())
    {
        for (const QString& family : kFamilies)
            for (const QString& language : kLanguages)
                for (int points : sizes)
                    for (const QString& where : places) {
                        QTestData& row = QTest::addRow(
                            "%s%s, %s %s: %s", qPrintable(style.isEmpty() ? style : style + ", "),
                            qPrintable(family), qPrintable(language.section(' ', 0, 0)),
                            qPrintable(points ? QString::number(points) + " pt" : QStringLiteral("system size")),
                            qPrintable(where));
                        row << family << language << points << where;
                        if (!style.isEmpty())
                            row << style;
                    }
    }

    // The widest an IPv4 address can be, and an internal one, in the change log;
    // the lookups find the same, so the log stays as it is.
    static frmMain* openMainWindowOverTheWidestLog()
    {
        if (!QDir().mkpath(QFileInfo(frmMain::logFilePath()).path()))
            return nullptr;
        QFile log(frmMain::logFilePath());
        if (!log.open(QIODevice::WriteOnly))
            return nullptr;
        log.write("255.255.255.255|2026-12-28 20:48:58|External\n"
                  "192.168.100.200|2026-12-28 20:48:58|Internal\n");
        log.close();
        return openMainWindow({QStringLiteral("192.168.100.200")});
    }

    // The window the place names, opened as the program opens it, and the size it
    // is designed to open at.
    static QWidget* openWindow(const QString& where, QSize& designed)
    {
        QWidget* w = nullptr;
        if (where.startsWith("about")) {
            w = frmAbout::get();
            designed = {501, 232};
        } else if (where.startsWith("language")) {
            w = frmLangs::get();
            designed = {501, 150};
        } else if (where.startsWith("agreement")) {
            // Shows itself.
            w = frmAgreement::get();
            designed = {541, 417};
        } else if (where.startsWith("web setup")) {
            w = frmWebsiteSetup::get();
            designed = {501, 320};
        } else if (where.startsWith("program setup")) {
            w = frmProgramSetup::get();
            designed = {603, 281};
        } else if (where.startsWith("connection settings")) {
            w = frmProxy::get();
            designed = {666, 416};
        } else if (where.startsWith("e-mail setup")) {
            w = frmEmailSetup::get();
            designed = {840, 464};
        }
        if (w && !w->isVisible())
            platform::showWindow(w);
        return w;
    }

    // The window the place names, opened and shown at the size it is designed for
    // (the main window's content area at its own), and the pages of its tab panel
    // (none but the main window's).
    static void openAtItsSize(const QString& where, QWidget*& window, QList<QWidget*>& pages)
    {
        if (where == "main window") {
            frmMain* w = openMainWindow();
            window = w;
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QCOMPARE(w->centralWidget()->size(), QSize(775, 510));
            for (int page = 0; page < w->TabPanel1->count(); ++page)
                pages.append(w->TabPanel1->widget(page));
        } else {
            QSize designed;
            window = openWindow(where, designed);
            QVERIFY(window);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QCOMPARE(window->size(), designed);
        }
    }

    // The row's style as the program's, as a desktop sets it (each test goes
    // back to Fusion as it ends). False when Qt has no such style.
    static bool useStyle(const QString& style)
    {
        QApplication::setStyle(style);
        return QApplication::style()->name().compare(style, Qt::CaseInsensitive) == 0;
    }

    // The row's family at the row's size (the system font's size for 0) as the
    // program's font, and the row's language. False when the machine lacks the
    // family, which would be quietly replaced by another.
    static bool useFontAndLanguage(const QString& family, const QString& language, int points, const QFont& systemFont)
    {
        QFont font = systemFont;
        font.setFamily(family);
        if (points > 0)
            font.setPointSize(points);
        QApplication::setFont(font);
        const QString drawnIn = QFontInfo(QApplication::font()).family();
        if (drawnIn != family) {
            qWarning("%s is not installed (%s stands in for it)", qPrintable(family), qPrintable(drawnIn));
            return false;
        }
        modLanguages::LoadLang(language);
        return true;
    }

private slots:
    void initTestCase()
    {
        // Where a text is drawn depends on the style: the windows are read as a
        // desktop set to Fusion (Qt's own, and qt6ct's default) shows them.
        QApplication::setStyle(QStringLiteral("Fusion"));
        systemFont = QApplication::font();
    }

    void init()
    {
        env = std::make_unique<TestEnv>();
        TestEnv::setUpCore();
        modLanguages::createLanguageFiles();
    }

    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmEmailSetup*>(w) || qobject_cast<frmProxy*>(w) || qobject_cast<frmWebsiteSetup*>(w)
                || qobject_cast<frmProgramSetup*>(w) || qobject_cast<frmAbout*>(w) || qobject_cast<frmLangs*>(w)
                || qobject_cast<frmAgreement*>(w))
                w->close();
        discardMainWindow();
        frmEmailSetup::EasyAccount.clear();
        frmEmailSetup::EasyPassword.clear();
        modLanguages::aLangList.clear();
        modLanguages::LoadLang(QStringLiteral("English - English"));
        QApplication::setFont(systemFont);
        if (QApplication::style()->name().compare(QStringLiteral("Fusion"), Qt::CaseInsensitive) != 0)
            QApplication::setStyle(QStringLiteral("Fusion"));
        env.reset();
    }

    void textsShowWholeAtTheOpeningSizes_data()
    {
        addColumns();
        addRows({
                    "main window toolbar",       // every button on the toolbar, none behind the overflow mark
                    // Every caption on both pages of the main window's tab panel,
                    // and the tabs' titles.
                    "main window captions",
                    // The same, the window opened in the other language and the
                    // row's chosen in the language window while it is open.
                    "main window captions, language chosen while open",
                    "change log addresses",      // main window: every address and type word in the log list
                    "e-mail setup labels",       // every caption beside a field or list
                    "presets drop-down list",    // e-mail setup: every preset name
                    "presets box in Easy mode",  // e-mail setup: the box's "Easy Mode" text
                    "sender in Easy mode",       // e-mail setup: the built-in account, locked (whole in its tip)
                    "user name in Easy mode",
                    "Easy mode box",             // e-mail setup: the box's own caption, enabled or not
                    "e-mail setup check boxes",  // SSL and authentication
                    "e-mail setup buttons",      // and the titles of its groups
                    // Every caption of these windows: labels, buttons, check boxes,
                    // radio buttons and group titles.
                    "about window",
                    "language window",
                    "agreement window",
                    "web setup window",
                    "program setup window",
                    "connection settings window",
                },
                kPoints);
        // Connection settings: the test address as it opens.
        addRows({"connection test address"}, {0});
    }

    void textsShowWholeAtTheOpeningSizes()
    {
        QFETCH(QString, language);
        QFETCH(int, points);
        QFETCH(QString, where);
        QFETCH(QString, family);
        QVERIFY(useFontAndLanguage(family, language, points, systemFont));
        QList<Shown> shown;

        if (where == "main window toolbar") {
            frmMain* w = openMainWindow();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            const int opened = w->centralWidget()->width();
            // At the designed width (a wider toolbar would widen the window it opens).
            w->resize(w->width() - opened + 775, w->height());
            QTRY_COMPARE(w->tbMain->width(), 775);
            shown = onToolbar(w->tbMain);
            QCOMPARE(shown.size(), 6);
            auto* overflow = w->tbMain->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
            QVERIFY(overflow);
            QVERIFY(!overflow->isVisible());
            QCOMPARE(opened, 775);
        } else if (where.startsWith("main window captions")) {
            const bool chosenWhileOpen = where.endsWith("language chosen while open");
            if (chosenWhileOpen)
                modLanguages::LoadLang(kLanguages[1 - kLanguages.indexOf(language)]);
            frmMain* w = openMainWindow();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QCOMPARE(w->centralWidget()->size(), QSize(775, 510));
            if (chosenWhileOpen) {
                const QString opened = w->lblExtIP->text();
                // The languages the start-up lists, as it does after writing their files.
                modLanguages::aLangList = modLanguages::ListLangs();
                w->mnuChangeLanguages()->trigger();
                frmLangs* languages = frmLangs::get();
                QVERIFY(QTest::qWaitForWindowExposed(languages));
                QComboBox* box = languages->cmbLang;
                const int row = box->findText(language);
                QVERIFY(row >= 0);
                clickInDropDown(box, row);
                if (QTest::currentTestFailed())
                    return;
                QCOMPARE(w->lblExtIP->text(), modLanguages::getCaption(QStringLiteral("FRMMAIN_LBLEXTIP")));
                QVERIFY(w->lblExtIP->text() != opened);
            }
            QCOMPARE(w->TabPanel1->count(), 2);
            QStringList overlapping;
            for (int page = 0; page < w->TabPanel1->count(); ++page) {
                w->TabPanel1->setCurrentIndex(page);
                const QList<Shown> onPage = captionsIn(w, w->TabPanel1->widget(page));
                QVERIFY(!onPage.isEmpty());
                shown += onPage;
                overlapping += captionsOverlapping(w);
            }
            QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping.join(", ")));
            const QList<Shown> titles = inTabTitles(w->TabPanel1);
            QCOMPARE(titles.size(), w->TabPanel1->count());
            shown += titles;
        } else if (where == "change log addresses") {
            frmMain* w = openMainWindowOverTheWidestLog();
            QVERIFY(w);
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QCOMPARE(w->centralWidget()->size(), QSize(775, 510));
            QCOMPARE(w->lstIPs->rowCount(), 2);
            shown = inColumn(w->lstIPs, 0) + inColumn(w->lstIPs, 2);
        } else if (where == "connection test address") {
            frmProxy* w = frmProxy::get();
            platform::showWindow(w);
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QCOMPARE(w->size(), QSize(666, 416));
            shown = {inField(w->txtURL)};
        } else if (where.endsWith(" window")) {
            QSize designed;
            QWidget* w = openWindow(where, designed);
            QVERIFY(w);
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QCOMPARE(w->size(), designed);
            shown = captionsIn(w);
            QVERIFY(!shown.isEmpty());
            const QStringList overlapping = captionsOverlapping(w);
            QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping.join(", ")));
        } else {
            // Easy mode as the user left it: the window opens in it.
            // A build's Easy-mode account, of the length a brand's address has.
            if (where.contains("Easy mode")) {
                frmEmailSetup::EasyAccount = QStringLiteral("korvane.notify@ostrell.com");
                frmEmailSetup::EasyPassword = QStringLiteral("secret");
                modPalisade::savePrefsData("EasyMode", "True");
            }
            frmEmailSetup* w = frmEmailSetup::get();
            platform::showWindow(w);
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QCOMPARE(w->size(), QSize(840, 464));
            if (where == "e-mail setup labels") {
                for (const QLabel* label : w->findChildren<QLabel*>())
                    if (!label->objectName().isEmpty())
                        shown.append(inLabel(label));
                QCOMPARE(shown.size(), 9);
            } else if (where == "presets drop-down list") {
                shown = inDropDown(w->cmbPresets);
            } else if (where == "presets box in Easy mode") {
                shown = {inField(w->cmbPresets->lineEdit())};
            } else if (where == "sender in Easy mode" || where == "user name in Easy mode") {
                QLineEdit* field = where.startsWith("sender") ? w->txtEmailFrom : w->txtUsername;
                QCOMPARE(field->text(), frmEmailSetup::EasyAccount);
                QVERIFY(!field->isEnabled());
                // A locked field cannot be scrolled: the address reads whole in the
                // field or in its tip.
                const Shown inside = inField(field);
                if (inside.needed > inside.room)
                    QCOMPARE(tipOf(field), frmEmailSetup::EasyAccount);
                else
                    shown = {inside};
            } else if (where == "Easy mode box") {
                shown = {inCheckBox(w->chkEasy)};
            } else if (where == "e-mail setup check boxes") {
                shown = {inCheckBox(w->chkSSL), inCheckBox(w->chkAuth)};
            } else if (where == "e-mail setup buttons") {
                for (const QPushButton* button : {w->cmdOK, w->cmdCancel, w->cmdTest, w->cmdCopy})
                    shown.append(inPushButton(button));
                for (const QGroupBox* group : {w->GroupBox1, w->GroupBox2, w->GroupBox3})
                    shown.append(inGroupBoxTitle(group));
            }
            QVERIFY(!shown.isEmpty() || where.contains("in Easy mode"));
        }
        verifyShown(shown);
    }

    // Every text of every window whole in height as the window opens: the ink of
    // its letters, set on the line where the control's alignment puts it, lies in
    // the rows the control shows it in. Fields and editable boxes are also tried
    // with letters that reach above the capitals and below the line. Every control
    // of a group box lies below the box's frame line, and no caption lies over a
    // control beside it. No box, field, button or list comes nearer a group box's
    // title than a clear row or column, and controls laid out level, grown for
    // their text, are still level.
    void textsShowWholeInHeight_data()
    {
        addColumns();
        QTest::addColumn<QString>("style");
        // Fusion, and Qt's Windows style, whose fields keep fewer rows for their
        // text inside a thicker frame.
        for (const QString style : {"Fusion", "Windows"})
            addRows({"main window", "e-mail setup window", "about window", "language window", "agreement window",
                     "web setup window", "program setup window", "connection settings window",
                     // Opened at another size of the font, the row's size chosen while it is open.
                     "main window, font chosen while open", "e-mail setup window, font chosen while open",
                     "language window, font chosen while open"},
                    kPoints, style);
    }

    void textsShowWholeInHeight()
    {
        QFETCH(QString, language);
        QFETCH(int, points);
        QFETCH(QString, where);
        QFETCH(QString, family);
        QFETCH(QString, style);
        QVERIFY(useStyle(style));
        QVERIFY(useFontAndLanguage(family, language, points, systemFont));
        const bool chosenWhileOpen = where.endsWith(", font chosen while open");
        if (chosenWhileOpen) {
            QFont other = QApplication::font();
            other.setPointSize(points > 9 ? 9 : 11);
            QApplication::setFont(other);
            where.chop(QStringLiteral(", font chosen while open").size());
        }

        QWidget* window = nullptr;
        QList<QWidget*> pages;
        openAtItsSize(where, window, pages);
        if (QTest::currentTestFailed())
            return;
        // A test runs no event loop of its own, so the program's font reaches the
        // open window from the window, as it reaches every control in it.
        const auto inheritAgain = qScopeGuard([window] { window->setFont(QFont()); });
        if (chosenWhileOpen) {
            QVERIFY(useFontAndLanguage(family, language, points, systemFont));
            window->setFont(QApplication::font());
            QCOMPARE(window->findChild<QComboBox*>()->font().pointSize(), points);
        }

        QList<Inked> inked;
        QStringList onFrameLines;
        QStringList overlapping;
        QStringList touchingTitles;
        QStringList notLevel;
        QStringList notCentred;
        // Read with the page showing: a control is fitted to its text as it is
        // shown.
        const auto readWindow = [&] {
            onFrameLines += controlsOnFrameLines(window);
            overlapping += captionsOverlapping(window);
            touchingTitles += controlsTouchingTitles(window);
            const ShownAndLaidOut places = placesOf(window);
            notLevel += rowsNoLongerLevel(places);
            notCentred += captionsNoLongerCentred(places);
        };
        if (pages.isEmpty()) {
            inked = inkOfTexts(window);
            readWindow();
        } else {
            auto* w = static_cast<frmMain*>(window);
            for (QWidget* page : pages) {
                w->TabPanel1->setCurrentWidget(page);
                const QList<Inked> onPage = inkOfTexts(window, page);
                QVERIFY(!onPage.isEmpty());
                inked += onPage;
                readWindow();
            }
            // The status line may show any text: a path, a server's words.
            w->txtStatus->setText(kTallAndDeep);
            inked += inkOfTexts(window, w->centralWidget());
        }
        QVERIFY(!inked.isEmpty());
        verifyWholeInHeight(inked);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(onFrameLines.isEmpty(), qPrintable(onFrameLines.join("; ")));
        QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping.join(", ")));
        QVERIFY2(touchingTitles.isEmpty(), qPrintable(touchingTitles.join("; ")));
        QVERIFY2(notLevel.isEmpty(), qPrintable(notLevel.join("; ")));
        QVERIFY2(notCentred.isEmpty(), qPrintable(notCentred.join("; ")));
    }

    // Every titled group box keeps its frame line clear of its title's letters, in
    // Fusion and in Qt's Windows style, which draws the line through the title of
    // its own accord, and at the scale factors of high-resolution screens (the
    // suite runs this again with "-scale 1.5" and "-scale 2").
    void titlesClearOfTheirFrameLines_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("where");
        for (const QString style : {"Fusion", "Windows"})
            for (const QString& family : kFamilies)
                for (const QString& language : kLanguages)
                    for (int points : kPoints)
                        for (const QString where : {"main window", "e-mail setup window", "web setup window",
                                                    "program setup window", "connection settings window"})
                            QTest::addRow("%s, %s, %s %d pt: %s", qPrintable(style), qPrintable(family),
                                          qPrintable(language.section(' ', 0, 0)), points, qPrintable(where))
                                << style << family << language << points << where;
    }

    void titlesClearOfTheirFrameLines()
    {
        QFETCH(QString, style);
        QFETCH(QString, family);
        QFETCH(QString, language);
        QFETCH(int, points);
        QFETCH(QString, where);
        QVERIFY(useStyle(style));
        QVERIFY(useFontAndLanguage(family, language, points, systemFont));

        QWidget* window = nullptr;
        QList<QWidget*> pages;
        openAtItsSize(where, window, pages);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(window->devicePixelRatioF(), TestScale::factor());
        if (pages.isEmpty())
            pages = {nullptr};
        QStringList found;
        int titles = 0;
        for (QWidget* page : pages) {
            if (page)
                static_cast<frmMain*>(window)->TabPanel1->setCurrentWidget(page);
            for (const QWidget* control : shownControls(window))
                if (auto* box = qobject_cast<const QGroupBox*>(control); box && !box->title().isEmpty())
                    ++titles;
            found += frameLinesInTitles(window);
        }
        QVERIFY(titles >= 2);
        QVERIFY2(found.isEmpty(), qPrintable(found.join("; ")));
    }

    // A heading too wide for its column gives way as the cells do: its start and
    // an ellipsis, never letters cut through at the column's edge. At the opening
    // size a heading may or may not be too wide, depending on the font; a column
    // the user narrows to about half its heading's width makes one so.
    void logHeadingsShowWholeOrEndInAnEllipsis_data()
    {
        addColumns();
        addRows({"change log headings", "change log heading narrowed"}, kPoints);
    }

    void logHeadingsShowWholeOrEndInAnEllipsis()
    {
        QFETCH(QString, language);
        QFETCH(int, points);
        QFETCH(QString, where);
        QFETCH(QString, family);
        QVERIFY(useFontAndLanguage(family, language, points, systemFont));

        frmMain* w = openMainWindowOverTheWidestLog();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->centralWidget()->size(), QSize(775, 510));
        QCOMPARE(w->lstIPs->rowCount(), 2);

        QList<Shown> drawn = inHeadings(w->lstIPs);
        QCOMPARE(drawn.size(), w->lstIPs->columnCount());
        int narrowed = -1;
        if (where == "change log heading narrowed") {
            // The widest heading, its column dragged by its right-hand divider to
            // give the heading's text about half the room it takes.
            QHeaderView* header = w->lstIPs->header();
            narrowed = 0;
            for (int column = 1; column < drawn.size(); ++column)
                if (widthOf(header, w->lstIPs->heading(column)) > widthOf(header, w->lstIPs->heading(narrowed)))
                    narrowed = column;
            const QString heading = w->lstIPs->heading(narrowed);
            const int needed = widthOf(header, heading);
            const int frame = header->sectionSize(narrowed) - drawn[narrowed].room;
            const int width = qMax(needed / 2 + frame, header->minimumSectionSize());
            dragDivider(header, narrowed, header->sectionSize(narrowed) - width);
            QCOMPARE(header->sectionSize(narrowed), width);
            drawn = inHeadings(w->lstIPs);
            QCOMPARE(drawn.size(), w->lstIPs->columnCount());
            QVERIFY2(drawn[narrowed].room < needed,
                     qPrintable(QStringLiteral("\"%1\" takes %2 pixels and has %3")
                                    .arg(heading).arg(needed).arg(drawn[narrowed].room)));
        }

        for (int column = 0; column < drawn.size(); ++column) {
            const QString heading = w->lstIPs->heading(column);
            const QString text = drawn[column].text;
            const QString seen = QStringLiteral("\"%1\" drawn for \"%2\"").arg(text, heading);
            if (column == narrowed)
                QVERIFY2(text.size() > 1 && text.endsWith(kEllipsis) && heading.startsWith(text.chopped(1)),
                         qPrintable(seen));
            else
                QVERIFY2(text == heading || (text.endsWith(kEllipsis) && heading.startsWith(text.chopped(1))),
                         qPrintable(seen));
        }
        verifyShown(drawn);
    }

    // A field the user has not typed into shows the start of its address, however
    // long: "name@exam" and not "ame@example.com", so a cut address still reads
    // as the address it is. Each place lists the fields that hold an address.
    void addressFieldsShowTheirStart_data()
    {
        addColumns();
        addRows({
                    "e-mail setup as it opens",     // the samples: server, sender, recipient, user name
                    "e-mail setup after a preset",  // the fields a chosen preset fills in
                    // The presets box itself, holding the name of the preset picked.
                    "e-mail setup, preset picked with the arrow keys",
                    "e-mail setup, preset picked from the drop-down list",
                    "connection test address",
                    "proxy server",                 // connection settings, the manual proxy as saved
                    "proxy user name",
                    "web notification address",
                    "main window addresses",        // several interfaces; the longest IPv6 address
                },
                kPoints);
    }

    void addressFieldsShowTheirStart()
    {
        QFETCH(QString, language);
        QFETCH(int, points);
        QFETCH(QString, where);
        QFETCH(QString, family);
        QVERIFY(useFontAndLanguage(family, language, points, systemFont));
        QList<QLineEdit*> fields;
        ScriptedHttpServer lookup;

        if (where.startsWith("e-mail setup")) {
            frmEmailSetup* w = frmEmailSetup::get();
            platform::showWindow(w);
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QCOMPARE(w->size(), QSize(840, 464));
            if (where.endsWith("after a preset")) {
                // Chosen from the keyboard, as a user steps through the list.
                stepTo(w->cmbPresets, kWidestPreset);
                QCOMPARE(w->txtServer->text(), kWidestPresetServer);
            }
            fields = {w->txtServer, w->txtEmailFrom, w->txtEmailTo, w->txtUsername};
            if (where.contains("preset picked")) {
                const QString& name = kWidestPreset;
                QComboBox* box = w->cmbPresets;
                const int row = box->findText(name);
                QVERIFY(row > 0);
                if (where.endsWith("arrow keys"))
                    stepTo(box, name);
                else
                    clickInDropDown(box, row);
                if (QTest::currentTestFailed())
                    return;
                QCOMPARE(box->currentText(), name);
                QCOMPARE(w->txtServer->text(), kWidestPresetServer);
                fields = {box->lineEdit()};
            }
        } else if (where == "connection test address" || where.startsWith("proxy")) {
            if (where.startsWith("proxy")) {
                modPalisade::savePrefsData("iProxy", "3");
                modPalisade::savePrefsData("sProxyServer", "proxy.branch-office.example.com");
                modPalisade::savePrefsData("iProxyPort", "3128");
                modPalisade::savePrefsData("bProxyAuth", "True");
                modPalisade::savePrefsData("sProxyUser", "firstname.lastname@branch-office.example.com");
            }
            frmProxy* w = frmProxy::get();
            platform::showWindow(w);
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QCOMPARE(w->size(), QSize(666, 416));
            if (where == "proxy server") {
                QCOMPARE(w->txtServer->text(), QStringLiteral("proxy.branch-office.example.com"));
                fields = {w->txtServer};
            } else if (where == "proxy user name") {
                QCOMPARE(w->txtUser->text(), QStringLiteral("firstname.lastname@branch-office.example.com"));
                fields = {w->txtUser};
            } else {
                fields = {w->txtURL};
            }
        } else if (where == "web notification address") {
            frmWebsiteSetup* w = frmWebsiteSetup::get();
            platform::showWindow(w);
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QCOMPARE(w->size(), QSize(501, 320));
            QVERIFY(w->txtURL->text().startsWith("http://www.example.com/"));
            fields = {w->txtURL};
        } else if (where == "main window addresses") {
            lookup.route("/extras/GetExternalIP.asp",
                         HttpReply::ok("2001:db8:85a3:1234:5678:8a2e:370:7334|x", "text/plain"));
            frmMain::lookupAddress = lookup.url("/extras/GetExternalIP.asp");
            frmMain* w = openMainWindow({QStringLiteral("192.168.100.200"), QStringLiteral("10.0.0.5"),
                                         QStringLiteral("fd00:1234:5678::42")});
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QCOMPARE(w->txtExtIP->text(), QStringLiteral("2001:db8:85a3:1234:5678:8a2e:370:7334"));
            QCOMPARE(w->txtIntIP->text(), QStringLiteral("192.168.100.200|10.0.0.5|fd00:1234:5678::42"));
            fields = {w->txtExtIP, w->txtIntIP};
        }

        QVERIFY(!fields.isEmpty());
        for (QLineEdit* field : fields) {
            // A field scrolls to its cursor when it is painted; with the cursor at
            // the start it shows the text from there.
            field->grab();
            QVERIFY2(field->cursorPosition() == 0,
                     qPrintable(QStringLiteral("%1 \"%2\" (%3 of %4 pixels) has its cursor at %5")
                                    .arg(field->objectName(), field->text())
                                    .arg(inField(field).needed)
                                    .arg(inField(field).room)
                                    .arg(field->cursorPosition())));
        }
    }

    // Shown from its start, a field is still the user's: a click puts the cursor
    // where it lands, End and Home go to either end, and typing goes in at the
    // cursor.
    void anAddressFieldTakesTypingAsUsual_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("e-mail recipient") << "e-mail recipient";
        QTest::newRow("connection test address") << "connection test address";
        QTest::newRow("web notification address") << "web notification address";
    }

    void anAddressFieldTakesTypingAsUsual()
    {
        QFETCH(QString, where);
        QFont font = systemFont;
        font.setPointSize(11);
        QApplication::setFont(font);
        QWidget* window = nullptr;
        QLineEdit* field = nullptr;
        if (where == "e-mail recipient") {
            frmEmailSetup* w = frmEmailSetup::get();
            window = w;
            field = w->txtEmailTo;
        } else if (where == "connection test address") {
            frmProxy* w = frmProxy::get();
            window = w;
            field = w->txtURL;
        } else {
            frmWebsiteSetup* w = frmWebsiteSetup::get();
            window = w;
            field = w->txtURL;
        }
        platform::showWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QString before = field->text();
        QCOMPARE(field->cursorPosition(), 0);

        // A click near the right edge: the cursor goes to the letter under it.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 8, field->height() / 2));
        QVERIFY(field->hasFocus());
        const int clicked = field->cursorPosition();
        QVERIFY2(clicked > 0, qPrintable(QString::number(clicked)));
        QTest::keyClicks(field, "x");
        QCOMPARE(field->text(), QString(before).insert(clicked, 'x'));
        QCOMPARE(field->cursorPosition(), clicked + 1);

        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, "/end");
        QCOMPARE(field->cursorPosition(), field->text().size());
        QVERIFY(field->text().endsWith("/end"));
        field->grab();
        QCOMPARE(field->cursorPosition(), field->text().size());

        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClicks(field, "y");
        QVERIFY(field->text().startsWith('y'));
        QCOMPARE(field->cursorPosition(), 1);
        QCOMPARE(field->text(), "y" + QString(before).insert(clicked, 'x') + "/end");
    }

    // A preset picked from the box shows its name from the start, and the box is
    // still the user's: typed keys go in where the cursor is, not back at the
    // start.
    void aPickedPresetTakesTypingAsUsual()
    {
        QFont font = systemFont;
        font.setPointSize(11);
        QApplication::setFont(font);
        frmEmailSetup* w = frmEmailSetup::get();
        platform::showWindow(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QString& name = kWidestPreset;
        QComboBox* box = w->cmbPresets;
        stepTo(box, name);
        QCOMPARE(box->currentText(), name);
        QLineEdit* field = box->lineEdit();
        QCOMPARE(field->cursorPosition(), 0);

        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, " (work)");
        QCOMPARE(field->text(), name + " (work)");
        field->grab();
        QCOMPARE(field->cursorPosition(), field->text().size());
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClicks(box, "My ");
        QCOMPARE(field->text(), "My " + name + " (work)");
        QCOMPARE(field->cursorPosition(), 3);
    }

    // The status line holds, left to right, a log file the program cannot read, a
    // notification that failed and the countdown. The countdown and the start of
    // the report stay in view; what comes first gives way, and the whole line is
    // in its tip.
    void statusLineKeepsTheCountdownAndTheReport_data()
    {
        addColumns();
        addRows({"failed launch", "failed launch of a long path"}, kPoints);
    }

    void statusLineKeepsTheCountdownAndTheReport()
    {
        QFETCH(QString, language);
        QFETCH(int, points);
        QFETCH(QString, where);
        QFETCH(QString, family);
        QVERIFY(useFontAndLanguage(family, language, points, systemFont));

        // Something the program cannot read sits where the log goes.
        QVERIFY(QDir().mkpath(frmMain::logFilePath() + "/inside"));
        QString program = QStringLiteral("/nonexistent/notify");
        if (where.contains("long path"))
            program = "/nonexistent" + QStringLiteral("/deeper").repeated(60) + "/notify";
        modPalisade::savePrefsData("PROGSetup", "True");
        modPalisade::savePrefsData("PROGPath", program);
        modPalisade::savePrefsData("chkProgram1", "True");
        modPalisade::savePrefsData("cmbInterval", "1");

        // The opening finds the internal address for the first time and launches.
        frmMain* w = openMainWindow({QStringLiteral("10.0.0.5")});
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->centralWidget()->size(), QSize(775, 510));
        w->timRefresh->stop();
        QSignalSpy progress(w, &frmMain::progressWritten);
        w->timRefresh_Action(w->timRefresh);
        QCOMPARE(progress.size(), 1);
        const QString countdown = progress.first().first().toString();
        const QString report = w->launchProgram(program, QString());
        QVERIFY(report.contains(program));
        const QString path = QDir::toNativeSeparators(frmMain::logFilePath());

        // What the line shows fits in it; when that is not the whole line, its tip
        // holds the whole.
        const QString line = w->txtStatus->text();
        const QString tip = w->txtStatus->toolTip();
        const QString whole = tip.isEmpty() ? line : tip;
        QVERIFY2(whole.endsWith(kSeparator + report + kSeparator + countdown), qPrintable(whole));
        QVERIFY2(whole.contains(path), qPrintable(whole));
        const Shown shown = inLabel(w->txtStatus);
        verifyShown({shown});
        if (widthOf(w->txtStatus, whole) <= shown.room)
            QCOMPARE(line, whole);

        // The countdown whole at the end, the report before it: whole, or its
        // start (at least its first 20 letters) and an ellipsis.
        QVERIFY2(line.endsWith(kSeparator + countdown), qPrintable(line));
        const QString beforeCountdown = line.chopped(kSeparator.size() + countdown.size());
        if (!beforeCountdown.endsWith(report)) {
            QVERIFY2(beforeCountdown.endsWith(kEllipsis), qPrintable(line));
            const qsizetype start = beforeCountdown.lastIndexOf(report.left(20));
            QVERIFY2(start >= 0, qPrintable(line));
            QVERIFY2(report.startsWith(beforeCountdown.mid(start).chopped(1)), qPrintable(line));
        }

        // Wide enough, the window shows it all, with no tip.
        w->resize(w->width() + widthOf(w->txtStatus, whole) - shown.room + 10, w->height());
        QTRY_COMPARE(w->txtStatus->text(), whole);
        QVERIFY(w->txtStatus->toolTip().isEmpty());
    }
};

KORVANE_TEST_MAIN_AT_SCALE(tst_textfit)
#include "tst_textfit.moc"
