/*
 * Answers and carries out edit-menu commands for whichever text control has focus. focusedEditor
 * wraps a line edit (including a combo box's edit field), a plain text edit or a rich text edit in
 * an Editor. The Editor is a snapshot of that control's state plus actions bound to it. run checks
 * the command against the snapshot and calls the matching action unless it was only asked.
 * canRunEditCommand and runEditCommand both go through run, so a menu item is enabled by the same
 * rules the action uses.
 */
#include "platform/EditCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <functional>
#include <optional>

namespace platform {

namespace {

// What the focused control offers, whatever its kind.
struct Editor {
    bool writable = false;
    bool selected = false;
    bool undoable = false;
    bool empty = true;
    bool hidesText = false;  // a password field: its text never leaves it
    std::function<void()> undo, cut, copy, paste, clear, selectAll;
};

template <class Edit>
Editor textEditor(Edit* e)
{
    Editor ed;
    ed.writable = !e->isReadOnly();
    ed.selected = e->textCursor().hasSelection();
    ed.undoable = e->document()->isUndoAvailable();
    ed.empty = e->document()->isEmpty();
    ed.undo = [e] { e->undo(); };
    ed.cut = [e] { e->cut(); };
    ed.copy = [e] { e->copy(); };
    ed.paste = [e] { e->paste(); };
    // Removes only the selection. With nothing selected this does nothing, and run offers Clear
    // only when something is selected.
    ed.clear = [e] { e->textCursor().removeSelectedText(); };
    ed.selectAll = [e] { e->selectAll(); };
    return ed;
}

std::optional<Editor> focusedEditor()
{
    QWidget* w = QApplication::focusWidget();
    // Only an editable combo box has a line edit. For any other, w becomes null and no editor is
    // found.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        w = combo->lineEdit();
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        Editor ed;
        ed.writable = !line->isReadOnly();
        ed.selected = line->hasSelectedText();
        ed.undoable = line->isUndoAvailable();
        ed.empty = line->text().isEmpty();
        // Covers every echo mode except Normal (for example a password field); run then refuses
        // Cut and Copy.
        ed.hidesText = line->echoMode() != QLineEdit::Normal;
        ed.undo = [line] { line->undo(); };
        ed.cut = [line] { line->cut(); };
        ed.copy = [line] { line->copy(); };
        ed.paste = [line] { line->paste(); };
        ed.clear = [line] { line->del(); };
        ed.selectAll = [line] { line->selectAll(); };
        return ed;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return textEditor(plain);
    if (auto* rich = qobject_cast<QTextEdit*>(w))
        return textEditor(rich);
    return std::nullopt;
}

// With justAsk set, this only reports whether the command could run. It returns false whenever no
// supported text control has focus.
bool run(EditCommand command, bool justAsk)
{
    const std::optional<Editor> ed = focusedEditor();
    if (!ed)
        return false;
    bool can = false;
    // This points into ed, which lives until run returns, so it is still valid when the action is
    // called below.
    const std::function<void()>* action = nullptr;
    switch (command) {
    case EditCommand::Undo:
        can = ed->writable && ed->undoable;
        action = &ed->undo;
        break;
    case EditCommand::Cut:
        can = ed->writable && ed->selected && !ed->hidesText;
        action = &ed->cut;
        break;
    case EditCommand::Copy:
        can = ed->selected && !ed->hidesText;
        action = &ed->copy;
        break;
    case EditCommand::Paste:
        // Paste also needs text on the clipboard, so an empty clipboard disables it even for a
        // writable field.
        can = ed->writable && !QApplication::clipboard()->text().isEmpty();
        action = &ed->paste;
        break;
    case EditCommand::Clear:
        can = ed->writable && ed->selected;
        action = &ed->clear;
        break;
    case EditCommand::SelectAll:
        can = !ed->empty;
        action = &ed->selectAll;
        break;
    }
    if (can && !justAsk)
        (*action)();
    return can;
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
