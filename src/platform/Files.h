#pragma once
// Whole-file writes that the user cannot lose by.
#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file by the bytes in one step: until the new content is wholly on
// disk the old file stays as it was, and a failed write leaves it untouched.
// False when the file could not be written.
bool replaceFile(const QString& path, const QByteArray& bytes);

// Gives a real folder the mode 0700 (owner only). A symbolic link in its place is
// left alone, and so is the folder it leads to: that one belongs to whoever set it
// up (a folder shared on purpose keeps its modes). False when nothing was changed.
bool makeFolderPrivate(const QString& path);

} // namespace platform
