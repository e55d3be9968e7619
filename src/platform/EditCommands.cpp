#include "platform/EditCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform {

namespace {

QWidget* focusedEditor()
{
    QWidget* w = QApplication::focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->lineEdit();
    return w;
}

bool clipboardHasText()
{
    return !QApplication::clipboard()->text().isEmpty();
}

template <class Edit>
bool runOnTextEdit(Edit* e, EditCommand command, bool justAsk)
{
    const bool selected = e->textCursor().hasSelection();
    const bool writable = !e->isReadOnly();
    switch (command) {
    case EditCommand::Undo:
        if (!writable || !e->document()->isUndoAvailable())
            return false;
        if (!justAsk)
            e->undo();
        return true;
    case EditCommand::Cut:
        if (!writable || !selected)
            return false;
        if (!justAsk)
            e->cut();
        return true;
    case EditCommand::Copy:
        if (!selected)
            return false;
        if (!justAsk)
            e->copy();
        return true;
    case EditCommand::Paste:
        if (!writable || !clipboardHasText())
            return false;
        if (!justAsk)
            e->paste();
        return true;
    case EditCommand::Clear:
        if (!writable || !selected)
            return false;
        if (!justAsk)
            e->textCursor().removeSelectedText();
        return true;
    case EditCommand::SelectAll:
        if (e->document()->isEmpty())
            return false;
        if (!justAsk)
            e->selectAll();
        return true;
    }
    return false;
}

bool run(EditCommand command, bool justAsk)
{
    QWidget* w = focusedEditor();
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        const bool writable = !line->isReadOnly();
        const bool selected = line->hasSelectedText();
        switch (command) {
        case EditCommand::Undo:
            if (!writable || !line->isUndoAvailable())
                return false;
            if (!justAsk)
                line->undo();
            return true;
        case EditCommand::Cut:
            if (!writable || !selected || line->echoMode() != QLineEdit::Normal)
                return false;
            if (!justAsk)
                line->cut();
            return true;
        case EditCommand::Copy:
            if (!selected || line->echoMode() != QLineEdit::Normal)
                return false;
            if (!justAsk)
                line->copy();
            return true;
        case EditCommand::Paste:
            if (!writable || !clipboardHasText())
                return false;
            if (!justAsk)
                line->paste();
            return true;
        case EditCommand::Clear:
            if (!writable || !selected)
                return false;
            if (!justAsk)
                line->del();
            return true;
        case EditCommand::SelectAll:
            if (line->text().isEmpty())
                return false;
            if (!justAsk)
                line->selectAll();
            return true;
        }
        return false;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return runOnTextEdit(plain, command, justAsk);
    if (auto* rich = qobject_cast<QTextEdit*>(w))
        return runOnTextEdit(rich, command, justAsk);
    return false;
}

} // namespace

bool runEditCommand(EditCommand command)
{
    return run(command, false);
}

bool canRunEditCommand(EditCommand command)
{
    return run(command, true);
}

} // namespace platform
