#pragma once
// The application's Resources folder: the pictures and texts the program ships.
#include <QPixmap>
#include <QString>

namespace platform {

// The folder named "Resources" in the parent of the executable's folder; a build
// tree's copy beside the executable and the installed and source copies are
// found too. Empty when there is none.
QString resourcesFolder();

// Points the program at another Resources folder (tests) and forgets every held
// picture and text. An empty path restores the search above.
void setResourcesFolder(const QString& path);

// A resource picture, loaded on first use and held for the run. A missing file
// gives a null pixmap and is tried again at the next use.
QPixmap resourcePicture(const QString& fileName);

// A resource text, read whole (its bytes, decoded as UTF-8) on first use and held
// for the run; a missing or unreadable file gives empty text for the whole run.
QString resourceText(const QString& fileName);

// The picture with the mask's dark parts opaque and its light parts transparent.
QPixmap pictureWithMask(const QPixmap& picture, const QPixmap& mask);

} // namespace platform
