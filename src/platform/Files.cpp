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
    // Changed without following a link, in one step, so that a link put in its
    // place meanwhile cannot pass the change on either; and without opening the
    // folder, which its owner may have made unreadable to himself.
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return ::fchmodat(AT_FDCWD, name.constData(), S_IRWXU, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace platform
