/*
 * Reads a file into an attachment record: its bare name, fixed type and encoding labels, and its
 * bytes as base64 text split into 76-character lines.
 */
#include "platform/EmailAttachment.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

bool EmailAttachment::LoadFromFile(const QString& path)
{
    *this = EmailAttachment();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray encoded = file.readAll().toBase64();
    Name = QFileInfo(path).fileName();
    MIMEType = QStringLiteral("application/base64");
    ContentEncoding = QStringLiteral("Base64");
    constexpr qsizetype kLine = 76;
    for (qsizetype at = 0; at < encoded.size(); at += kLine) {
        // Newlines go only between slices: 100 encoded characters give 76, a newline, then 24.
        if (at > 0)
            Data += QLatin1Char('\n');
        Data += QString::fromLatin1(encoded.mid(at, kLine));
    }
    return true;
}

} // namespace platform
