#pragma once
// The file-open dialog. Everything the program asks through it goes through
// chooseFileToOpen, so tests can answer in place of a person.
#include <QString>
#include <functional>

class QWidget;

namespace platform {

// Asks the user for an existing file, with no filter on its type. Gives the chosen
// file's absolute path, or empty text when the user cancels.
QString chooseFileToOpen(QWidget* parent);

// Replaces the real dialog (an empty chooser restores it). Returns the previous one.
using FileChooser = std::function<QString(QWidget* parent)>;
FileChooser setFileChooser(FileChooser chooser);

} // namespace platform
