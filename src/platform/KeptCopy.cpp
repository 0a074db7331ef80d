#include "platform/KeptCopy.h"

#include "platform/DirectorySync.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Creates `folder` and any missing parents. On failure: why, naming the entry
// that stands in the way and the system's reason ("Permission denied",
// "Read-only file system", "No space left on device"), which QDir::mkpath()
// does not tell.
QString createFolder(const QString &folder)
{
    QString path;
    for (const QString &part : QDir(folder).absolutePath().split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        if (QFileInfo(path).isDir())
            continue;
        if (QFileInfo::exists(path))
            return QStringLiteral("\"%1\" is a file, not a folder").arg(path);
        if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0 && errno != EEXIST)
            return QStringLiteral("cannot create the folder \"%1\": %2").arg(path, systemError(errno));
        if (!QFileInfo(path).isDir()) // another program put a file there meanwhile
            return QStringLiteral("\"%1\" is a file, not a folder").arg(path);
    }
    return QString();
}

} // namespace

QString copyTimestamp(Instant now)
{
    if (!now.isFinite())
        return QStringLiteral("undated");
    const double millis = std::floor(now.unixSeconds() * 1000.0);
    if (!(std::abs(millis) < 8.64e18))
        return QStringLiteral("undated");
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(qint64(millis), QTimeZone::utc());
    if (!time.isValid())
        return QStringLiteral("undated");
    return time.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

KeptCopyResult keepCopy(const QString &folder, const QString &stem, const QString &suffix, const QByteArray &bytes,
                        Instant now)
{
    const auto failed = [](const QString &reason) { return KeptCopyResult{QString(), reason}; };
    if (folder.isEmpty())
        return failed(QStringLiteral("no folder to keep copies in"));
    if (const QString problem = createFolder(folder); !problem.isEmpty())
        return failed(problem);
    const QDir dir(folder);

    const QString base = stem + QLatin1Char('-') + copyTimestamp(now);

    // The bytes go to a temporary file first; only a whole, synced file ever
    // gets a final name.
    QByteArray temporary = QFile::encodeName(dir.filePath(QStringLiteral(".%1.XXXXXX").arg(base)));
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return failed(QStringLiteral("cannot write in \"%1\": %2").arg(folder, systemError(errno)));
    const auto discard = [&](int code) {
        ::close(fd);
        ::unlink(temporary.constData());
        return failed(QStringLiteral("cannot write in \"%1\": %2").arg(folder, systemError(code)));
    };
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return discard(n < 0 ? errno : ENOSPC);
        written += n;
    }
    if (::fsync(fd) != 0)
        return discard(errno);
    ::close(fd);

    // link() fails when the name is taken, so an earlier copy is never replaced.
    for (int counter = 1; counter < 10000; ++counter) {
        const QString name = counter == 1 ? base + suffix : base + QStringLiteral("-%1").arg(counter) + suffix;
        const QString path = dir.filePath(name);
        const QByteArray target = QFile::encodeName(path);
        // link() where the file system has it; a rename that refuses to
        // replace where it does not (some FUSE and FAT mounts).
        int result = ::link(temporary.constData(), target.constData());
        if (result != 0 && (errno == EPERM || errno == EOPNOTSUPP))
            result = ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
        if (result == 0) {
            ::unlink(temporary.constData());
            syncDirectory(dir.absolutePath());
            return KeptCopyResult{path, QString()};
        }
        if (errno != EEXIST) {
            const int code = errno;
            ::unlink(temporary.constData());
            return failed(QStringLiteral("cannot name the copy \"%1\": %2").arg(path, systemError(code)));
        }
    }
    ::unlink(temporary.constData());
    return failed(QStringLiteral("no free file name for \"%1\" in \"%2\"").arg(base, folder));
}
