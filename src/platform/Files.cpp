#include "platform/Files.h"

#include <QSaveFile>

namespace platform {

bool replaceFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // A full disk or a file-size limit shortens the write without an error, and
    // commit() would then report success: only the whole text may replace the file.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace platform
