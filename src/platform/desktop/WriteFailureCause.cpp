#include "platform/desktop/WriteFailureCause.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The words for an error that is not about permissions; those depend on what
// was refused (the file or its folder).
QString causeOf(int code)
{
    switch (code) {
    case EROFS: return QStringLiteral("the file system is read-only");
    case ENOSPC: return QStringLiteral("the disk is full");
    case EDQUOT: return QStringLiteral("the disk quota is used up");
    case EFBIG: return QStringLiteral("the file would be larger than this program may write");
    default: return QString::fromLocal8Bit(std::strerror(code));
    }
}

bool isPermission(int code)
{
    return code == EACCES || code == EPERM;
}

// The folder, made as QSettings makes it; empty when it is (or can be) there.
QString folderCause(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return QString();
    // The nearest part of the path that exists decides.
    QString missing = QDir::cleanPath(folder);
    QString parent = QFileInfo(missing).path();
    while (!QFileInfo::exists(parent) && parent != missing) {
        missing = parent;
        parent = QFileInfo(missing).path();
    }
    if (QFileInfo::exists(missing) || !QFileInfo(parent).isDir()) {
        const QString notFolder = QFileInfo::exists(missing) ? missing : parent;
        return QStringLiteral("%1 is not a folder").arg(notFolder);
    }
    const QByteArray path = QFile::encodeName(missing);
    if (::mkdir(path.constData(), 0700) != 0) {
        const int code = errno;
        if (isPermission(code))
            return QStringLiteral("no permission to create the folder %1").arg(missing);
        return causeOf(code);
    }
    ::rmdir(path.constData());
    return QString();
}

// A new file of `bytes` bytes, written and synced in `folder`, as the save's
// new file would be.
QString newFileCause(const QString &folder, qint64 bytes)
{
    QByteArray name = QFile::encodeName(folder + QStringLiteral("/.korvalo-save-check.XXXXXX"));
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        const int code = errno;
        if (isPermission(code))
            return QStringLiteral("no permission to write in the folder %1").arg(folder);
        return causeOf(code);
    }
    int code = 0;
    const QByteArray page(4096, ' ');
    for (qint64 written = 0; written < bytes && code == 0;) {
        const ssize_t n = ::write(fd, page.constData(), size_t(qMin<qint64>(page.size(), bytes - written)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            code = n < 0 ? errno : ENOSPC;
        else
            written += n;
    }
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    ::close(fd);
    ::unlink(name.constData());
    return code == 0 ? QString() : causeOf(code);
}

} // namespace

QString writeFailureCause(const QString &filePath, qint64 bytesToWrite)
{
    const QFileInfo file(filePath);
    const QString folder = file.absolutePath();
    if (QString cause = folderCause(folder); !cause.isEmpty())
        return cause;

    if (file.isDir())
        return QStringLiteral("%1 is a folder, not a file").arg(file.absoluteFilePath());
    if (file.exists()) {
        // QSettings opens the file for reading and writing before it saves.
        const int fd = ::open(QFile::encodeName(filePath).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            const int code = errno;
            if (isPermission(code))
                return QStringLiteral("no permission to read or write the file");
            return causeOf(code);
        }
        ::close(fd);
    }

    // Room for the new file next to the old one, plus the lock file's page.
    if (QString cause = newFileCause(folder, bytesToWrite + 4096); !cause.isEmpty())
        return cause;
    return QStringLiteral("the file could not be replaced, though a file of its size can be written beside it");
}
