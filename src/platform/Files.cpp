#include "platform/Files.h"

#include <QSaveFile>

namespace platform {

bool replaceFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    // Unbuffered, so a full disk or a file-size limit shows as a short write here.
    // Buffered, the bytes would wait for commit(), whose flush failure still lets
    // it rename the cut-off file into place and report success.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // Only the whole text may replace the file.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace platform
