#pragma once
// The program's top-level windows of one class, for tests that open and throw
// away windows in one process.
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

// The windows of that class that are shown.
template <class W>
QList<W*> shownWindows()
{
    QList<W*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<W*>(w); window && window->isVisible())
            out << window;
    return out;
}

// Deletes every window of those classes, shown or not, without its close event, so
// the next use creates a new one.
template <class... W>
void discardWindows()
{
    QList<QPointer<QWidget>> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if ((qobject_cast<W*>(w) || ...))
            found << w;
    qDeleteAll(found);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
