/*
 * Routes the open-file question through a swappable chooser held in one global, else Qt's own
 * dialog, and makes any non-empty answer absolute.
 */
#include "platform/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace platform {

namespace {
FileChooser g_chooser;
}

QString chooseFileToOpen(QWidget* parent)
{
    const QString chosen = g_chooser ? g_chooser(parent) : QFileDialog::getOpenFileName(parent);
    return chosen.isEmpty() ? QString() : QFileInfo(chosen).absoluteFilePath();
}

FileChooser setFileChooser(FileChooser chooser)
{
    // Moved out first, so the caller can restore it later.
    FileChooser previous = std::move(g_chooser);
    g_chooser = std::move(chooser);
    return previous;
}

} // namespace platform
