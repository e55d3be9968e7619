#pragma once
// The standard editing commands (undo, cut, copy, paste, delete, select all), run
// on whichever text control has the keyboard focus, as the Edit menu offers them.

namespace platform {

enum class EditCommand { Undo, Cut, Copy, Paste, Clear, SelectAll };

// Runs the command on the focused text control; false when there is none or the
// command has nothing to act on.
bool runEditCommand(EditCommand command);
// Whether the command would act now.
bool canRunEditCommand(EditCommand command);

} // namespace platform
