/*
 * Finds the Resources folder once and caches what is read from it. resourcesFolder searches a
 * fixed list of places around the executable and remembers the outcome, even an empty one.
 * setResourcesFolder replaces that answer and empties both caches, so nothing loaded from the old
 * folder survives. Pictures and texts are looked up by file name relative to the folder.
 */
#include "platform/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>

namespace platform {

namespace {
QString g_override;
QString g_found;
bool g_searched = false;
QHash<QString, QPixmap> g_pictures;
QHash<QString, QString> g_texts;

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}
} // namespace

QString resourcesFolder()
{
    // An override is returned as given, without checking that it exists.
    if (!g_override.isEmpty())
        return g_override;
    // The search runs once; a failed search stays empty until setResourcesFolder runs.
    if (g_searched)
        return g_found;
    g_searched = true;
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QStringList candidates = {
        exeDir + QStringLiteral("/../Resources"),
        exeDir + QStringLiteral("/Resources"),
        exeDir + QStringLiteral("/../share/korvane/Resources"),
#ifdef KORVANE_SOURCE_RESOURCES
        QStringLiteral(KORVANE_SOURCE_RESOURCES),
#endif
    };
    for (const QString& c : candidates) {
        if (isFolder(c)) {
            // The first existing candidate wins, and canonicalPath resolves the ".." in it.
            g_found = QDir(c).canonicalPath();
            break;
        }
    }
    return g_found;
}

void setResourcesFolder(const QString& path)
{
    g_override = path;
    g_searched = false;
    g_found.clear();
    g_pictures.clear();
    g_texts.clear();
}

QPixmap resourcePicture(const QString& fileName)
{
    auto it = g_pictures.constFind(fileName);
    if (it != g_pictures.constEnd())
        return *it;
    const QString folder = resourcesFolder();
    if (folder.isEmpty())
        return {};
    QPixmap pic(folder + QLatin1Char('/') + fileName);
    if (!pic.isNull())
        g_pictures.insert(fileName, pic);
    return pic;
}

QString resourceText(const QString& fileName)
{
    auto it = g_texts.constFind(fileName);
    if (it != g_texts.constEnd())
        return *it;
    QString text;
    const QString folder = resourcesFolder();
    if (!folder.isEmpty()) {
        QFile f(folder + QLatin1Char('/') + fileName);
        if (f.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(f.readAll());
    }
    g_texts.insert(fileName, text);
    return text;
}

QPixmap pictureWithMask(const QPixmap& picture, const QPixmap& mask)
{
    if (picture.isNull() || mask.isNull())
        return picture;
    QImage img = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    // The mask is stretched to the picture's size, so a mask of any size lines up with it pixel
    // for pixel.
    const QImage m = mask.toImage()
                         .scaled(img.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const auto* mline = reinterpret_cast<const QRgb*>(m.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Mask gray becomes opacity, scaled by the picture's own alpha. On an opaque pixel,
            // black (0) gives 255, white gives 0, and gray 128 gives 127*255/255 = 127.
            const int alpha = (255 - qGray(mline[x])) * qAlpha(line[x]) / 255;
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha);
        }
    }
    return QPixmap::fromImage(img);
}

} // namespace platform
