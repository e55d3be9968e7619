#pragma once
// Whole-file writes that the user cannot lose by.
#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file by the bytes in one step: until the new content is wholly on
// disk the old file stays as it was, and a failed write leaves it untouched.
// False when the file could not be written.
bool replaceFile(const QString& path, const QByteArray& bytes);

} // namespace platform
