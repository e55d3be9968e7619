#pragma once
// Dressing the main window as it opens: icons, translation, the brand's layout
// and the saved geometry.

namespace modMainForm {

// The main window's opening sequence, run once by its open event.
void handleFormOpen();
// Fits the main window to the brand settings.
void initMainForm();

} // namespace modMainForm
