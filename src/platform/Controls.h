#pragma once
// A window's ordered control list. Every window adds its controls here in creation
// order, under their names and, for members of a control array, their indexes.
// Window translation and the language-file writer walk this one list, so they see
// the same controls in the same order.
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <QToolButton>

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace platform {

// The kinds of control the program tells apart, in the order in which a control's
// kind is decided (the first that fits).
enum class ControlKind {
    Label,
    PushButton,
    BevelButton,
    PictureButton,
    CheckBox,
    RadioButton,
    GroupBox,
    TabPanel,
    Toolbar,
    Other, // text fields and areas, lists, combo boxes, canvases, wells, timers, sockets...
};

// A flat push button with an optional picture beside its caption.
class BevelButton : public QToolButton {
    Q_OBJECT
public:
    explicit BevelButton(QWidget* parent = nullptr);
};

// A picture with a caption under it, pressed like a button.
class PictureButton : public QToolButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);
};

// A plain container that other controls sit on.
class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);
};

// A group box whose frame line runs through the middle of its title, as most
// desktop styles draw it. A style that draws the title above the line (Fusion)
// puts the line a whole title's height down the box, over the first row of
// controls placed under the title; here the line is drawn as that style draws
// it, only higher, broken around the title, and the title moves in from the
// frame's corner.
class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit GroupBox(QWidget* parent = nullptr);
    GroupBox(const QString& title, QWidget* parent = nullptr);

    // Where the title is drawn, in the box's own coordinates.
    QRect titleRect() const;
    // The lowest row its title's letters reach down to (tails included), in the
    // box's own coordinates: some styles draw them down to the title's last row.
    int titleLettersBottom() const;
    // The first and the last row of the frame line across the box's top.
    int frameLineTop() const;
    int frameLineBottom() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The style's own frame: the first row of its top line and the rows the line
    // takes.
    struct Line {
        int top = 0;
        int rows = 1;
    };
    Line styleLine() const;
    QRect styleTitleRect() const;
    // How far up the frame is moved to run through the title (0 when the style
    // draws it anywhere through the title's rows already), and how far in the
    // title moves with it.
    int lift() const;
    int titleIndent() const;

    // What the style's line was read for (style, font, title or none, tick box,
    // pixel ratio), and what was read.
    mutable QString m_lineReadFor;
    mutable Line m_line;
};

// A picture well: shows a picture and carries no text of its own, so translation
// and the language-file writer pass it over. Other controls may lie on it. It
// reports mouse presses.
class ImageWell : public QLabel {
    Q_OBJECT
public:
    explicit ImageWell(QWidget* parent = nullptr);

signals:
    // A press of a mouse button at (x, y) in the well's own coordinates.
    void mouseDown(int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// Pages behind tabs. Its pages are laid out only when it is shown; pageRect tells
// where they go at its current size already.
class TabPanel : public QTabWidget {
    Q_OBJECT
public:
    explicit TabPanel(QWidget* parent = nullptr);
    // The place of the pages in the panel's own coordinates.
    QRect pageRect() const;
};

// Adds the control to the end of the window's list, sets its object name and
// records its control-array index (-1: not in an array).
void registerControl(QWidget* window, QObject* control, const QString& name, int index = -1);

template <class T>
T* addControl(QWidget* window, T* control, const QString& name, int index = -1)
{
    registerControl(window, control, name, index);
    return control;
}

// The window's controls in the order they were added (deleted ones left out).
QList<QObject*> windowControls(const QWidget* window);

// The control of that name (and index, for a control array), or nullptr.
QObject* findControl(const QWidget* window, const QString& name, int index = -1);

QString controlName(const QObject* control);
int controlIndex(const QObject* control);
ControlKind controlKind(const QObject* control);

// True for the kinds that carry one text: labels, buttons, check boxes, radio
// buttons and group boxes.
bool hasCaption(const QObject* control);
QString controlCaption(const QObject* control);
void setControlCaption(QObject* control, const QString& text);

// Puts the text into a one-line field with the cursor at its start. A field the
// window fills in and the user has not typed into shows the start of its text,
// however long: setting a field's text puts the cursor at the end, and the field
// scrolls to show its cursor, so a long address would read from its middle.
void setFieldText(QLineEdit* field, const QString& text);

// The width a column of one-line captions needs so that each shows whole in its
// font, and never less than `atLeast` (the column's designed width).
int captionColumnWidth(const QList<QLabel*>& captions, int atLeast);

// The items of a toolbar that are buttons (separators and embedded widgets left out).
QList<QAction*> toolButtons(const QToolBar* toolbar);

// The window's own menu bar, or nullptr when it has none.
QMenuBar* windowMenuBar(const QWidget* window);
// The menus of a menu bar, in order.
QList<QMenu*> menuBarMenus(const QMenuBar* bar);
// The direct items of a menu, in order (separators included).
QList<QAction*> menuItems(const QMenu* menu);

} // namespace platform
