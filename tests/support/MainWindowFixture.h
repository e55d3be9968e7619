#pragma once
// Opening and throwing away main windows, so one test process can drive many.
#include <QStringList>

class QAbstractButton;
class QHeaderView;
class frmMain;

// A fresh main window over whatever the test put into the log and the settings,
// seeing the given network interfaces; shown unless asked not to be.
frmMain* openMainWindow(const QStringList& interfaces = {QStringLiteral("10.0.0.5")}, bool show = true);

// Deletes the main window (so the next openMainWindow makes a new one) and undoes
// what tests change in the program's process-wide state.
void discardMainWindow();

// A click near the button's left edge: a check box takes clicks on its box and
// caption only.
void clickButton(QAbstractButton* button);

// Drags the right-hand divider of the header's column to the left by `by` pixels,
// as a user narrows the column with the mouse.
void dragDivider(QHeaderView* header, int column, int by);
