#include "platform/Files.h"

#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool makeFolderPrivate(const QString& path)
{
    // Opened without following a link, and changed through that very handle, so
    // a link put in its place meanwhile cannot pass the change on either.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool changed = ::fchmod(fd, S_IRWXU) == 0;
    ::close(fd);
    return changed;
}

} // namespace platform
