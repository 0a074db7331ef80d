#include "platform/WholeFileWrite.h"

#include "platform/DirectorySync.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the folder's descriptor on every way out.
struct FolderHandle
{
    int fd = -1;
    ~FolderHandle()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// A new, empty file beside `name` under a hidden name nobody else has:
// created 0666 less the umask, as a new file of the user's would be.
int createTemporary(int folder, const QString &name, QByteArray &temporaryName)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const quint32 random = QRandomGenerator::global()->generate();
        temporaryName = QFile::encodeName(QStringLiteral(".%1.%2").arg(name).arg(random, 8, 16, QLatin1Char('0')));
        const int fd = ::openat(folder, temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        written += n;
    }
    return true;
}

} // namespace

WriteFailure writeWholeFile(const QString &path, const QByteArray &bytes)
{
    const WriteTarget target = resolveWriteTarget(path);
    if (target.refusal.failed())
        return target.refusal;

    const qsizetype slash = target.path.lastIndexOf(QLatin1Char('/'));
    const QString folderPath = slash <= 0 ? QStringLiteral("/") : target.path.left(slash);
    const QString name = target.path.mid(slash + 1);
    const QByteArray encodedName = QFile::encodeName(name);

    FolderHandle folder;
    folder.fd = ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd < 0)
        return systemWriteFailure(path, errno);

    // What stands there now, once more through the folder: if something else
    // took the file's place since the look above, nothing is written.
    struct stat now = {};
    if (::fstatat(folder.fd, encodedName.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(now.st_mode)) {
        const WriteTarget again = resolveWriteTarget(path);
        return again.refusal.failed() ? again.refusal : systemWriteFailure(path, EEXIST);
    }

    QByteArray temporaryName;
    const int fd = createTemporary(folder.fd, name, temporaryName);
    if (fd < 0)
        return systemWriteFailure(path, errno);
    const auto discard = [&](int code) {
        ::close(fd);
        ::unlinkat(folder.fd, temporaryName.constData(), 0);
        return systemWriteFailure(path, code);
    };
    if (target.exists) {
        // The replaced file's permissions, exactly: a private file stays private.
        if (::fchmod(fd, target.mode) != 0)
            return discard(errno);
        struct stat created = {};
        if (::fstat(fd, &created) == 0 && (created.st_uid != target.owner || created.st_gid != target.group)) {
            // Root can give the file back; anyone else keeps it as their own.
            const bool ownerKept = ::fchown(fd, target.owner, target.group) == 0;
            Q_UNUSED(ownerKept);
        }
    }
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        return discard(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlinkat(folder.fd, temporaryName.constData(), 0);
        return systemWriteFailure(path, code);
    }
    if (::renameat(folder.fd, temporaryName.constData(), folder.fd, encodedName.constData()) != 0) {
        const int code = errno;
        ::unlinkat(folder.fd, temporaryName.constData(), 0);
        return systemWriteFailure(path, code);
    }
    syncDirectory(folderPath);
    return WriteFailure{};
}
