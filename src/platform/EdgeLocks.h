#pragma once
// Edge locks. A control placed here keeps its distance to each locked edge of its
// container when the container is resized: locked left and right, it stretches;
// locked right only, it moves with the right edge; unlocked, it keeps its place
// from the top left corner. The same holds down the page. Places are given in the
// coordinates of the window's content area, whichever container holds the control,
// so a window is described as it is seen.
#include "platform/Controls.h"

#include <QFlags>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

enum class Lock { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };
Q_DECLARE_FLAGS(Locks, Lock)
Q_DECLARE_OPERATORS_FOR_FLAGS(Locks)

// Marks the widget as a window's content area: the origin of every place given for
// the controls inside it.
void setContentArea(QWidget* area);

// Puts the control (already a child of its container) at the place and locks the
// given edges. Containers are placed before the controls they hold.
void placeControl(QWidget* control, const QRect& place, Locks locks);

// A new control of kind T in the container, added to the window's control list
// under the name and placed there.
template <class T>
T* makeControl(QWidget* window, QWidget* container, const char* name, const QRect& place, Locks locks)
{
    T* control = addControl(window, new T(container), QString::fromLatin1(name));
    placeControl(control, place, locks);
    return control;
}

// Where a placed control is now, in content-area coordinates (also while its
// window is hidden and not yet laid out).
QRect controlPlace(const QWidget* control);
// Moves or resizes a placed control; its locked edges keep the new distances.
void setControlPlace(QWidget* control, const QRect& place);

// Keeps a one-line control (a drop-down box, a text field, a push button or a
// label) tall enough for every letter of its font, accents over capitals and
// tails under the line included: at a larger font than it was laid out for, or
// in a style with a thicker frame, its text would lose them. It stays at its
// designed height while that is enough; otherwise it grows about its middle, and
// no further than the controls above and below it, its container's edges and a
// group box's frame line and title let it (all of the growth goes to one side
// when the other has no room). Where a group box's title or frame line reaches
// down to it, it moves down clear of them as far as the room below lets it. Such
// controls laid out level (in one container, at one top and height) grow as one
// and stay level, and the captions, pictures and small buttons laid out beside
// them and centred on them move with their middle. A control that a layout
// places asks the layout for the rows instead. It follows later changes of its
// font and style and is fitted again whenever it is shown.
void keepTallEnoughForText(QWidget* control);

Locks controlLocks(const QWidget* control);
// Locks other edges, leaving the control where it is.
void setControlLocks(QWidget* control, Locks locks);

} // namespace platform
