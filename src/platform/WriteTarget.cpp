#include "platform/WriteTarget.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int maxLinks = 40;

WriteFailure failure(const QString &path, const QString &reason, const QString &russianReason)
{
    return WriteFailure{QStringLiteral("cannot write %1: %2").arg(path, reason),
                        QStringLiteral("«%1»: %2").arg(path, russianReason)};
}

// The folder of an absolute path, as the text says: not cleaned, so that ".."
// after a link means what the kernel makes of it.
QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// The path as the user named it and, when links led elsewhere, where to.
QString shown(const QString &named, const QString &reached)
{
    return named == reached ? named : QStringLiteral("%1 → %2").arg(named, reached);
}

QString russianSystemError(int code)
{
    switch (code) {
    case EACCES:
    case EPERM: return QStringLiteral("нет прав на запись");
    case EROFS: return QStringLiteral("файловая система только для чтения");
    case ENOSPC: return QStringLiteral("на диске нет места");
    case EDQUOT: return QStringLiteral("исчерпана квота на диске");
    case ENOENT: return QStringLiteral("такой папки нет");
    case ENOTDIR: return QStringLiteral("в пути стоит файл вместо папки");
    case ELOOP: return QStringLiteral("слишком много ссылок подряд");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя");
    case EISDIR: return QStringLiteral("это папка, а не файл");
    default: return QStringLiteral("ошибка системы (%1)").arg(QString::fromLocal8Bit(std::strerror(code)));
    }
}

// What stands at `path` when it is not a regular file, in both languages.
WriteFailure notAFile(const QString &path, mode_t type)
{
    if (S_ISDIR(type))
        return failure(path, QStringLiteral("it is a folder, not a file"), QStringLiteral("это папка, а не файл"));
    if (S_ISCHR(type) || S_ISBLK(type))
        return failure(path, QStringLiteral("it is a device, not a file"), QStringLiteral("это устройство, а не файл"));
    if (S_ISFIFO(type))
        return failure(path, QStringLiteral("it is a pipe, not a file"), QStringLiteral("это канал, а не файл"));
    if (S_ISSOCK(type))
        return failure(path, QStringLiteral("it is a socket, not a file"), QStringLiteral("это сокет, а не файл"));
    return failure(path, QStringLiteral("it is not a regular file"), QStringLiteral("это не обычный файл"));
}

// The write permission the file's mode gives this user; root included, who
// could write anyway: a mode without it says the file is to be left alone.
bool modeLetsUsWrite(const struct stat &file)
{
    if (file.st_uid == ::geteuid())
        return file.st_mode & S_IWUSR;
    if (file.st_gid == ::getegid() || ::group_member(file.st_gid))
        return file.st_mode & S_IWGRP;
    return file.st_mode & S_IWOTH;
}

// The kernel's protected-symlinks rule for the link at `link`, whose owner is
// `linkOwner`.
bool mayFollow(const QString &link, uid_t linkOwner)
{
    if (linkOwner == ::geteuid())
        return true;
    struct stat folder = {};
    if (::stat(QFile::encodeName(folderOf(link)).constData(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || folder.st_uid == linkOwner;
}

} // namespace

WriteFailure systemWriteFailure(const QString &path, int code)
{
    return failure(path, QString::fromLocal8Bit(std::strerror(code)), russianSystemError(code));
}

WriteTarget resolveWriteTarget(const QString &path)
{
    WriteTarget target;
    if (path.isEmpty()) {
        target.refused = WriteTarget::Refused::Unreachable;
        target.refusal
            = failure(QStringLiteral("\"\""), QStringLiteral("no file name"), QStringLiteral("нет имени файла"));
        return target;
    }
    QString current = QDir::current().absoluteFilePath(path);
    for (int links = 0; links <= maxLinks; ++links) {
        struct stat entry = {};
        if (::lstat(QFile::encodeName(current).constData(), &entry) != 0) {
            // No file yet; or a folder on the way that is missing or closed,
            // which the write itself meets and names.
            target.path = current;
            return target;
        }
        if (S_ISLNK(entry.st_mode)) {
            if (!mayFollow(current, entry.st_uid)) {
                target.refused = WriteTarget::Refused::ForeignLink;
                target.refusal
                    = failure(shown(path, current), QStringLiteral("it is a link of another user in a shared folder"),
                              QStringLiteral("это ссылка другого пользователя в общей папке"));
                return target;
            }
            QByteArray to(PATH_MAX, '\0');
            const ssize_t size = ::readlink(QFile::encodeName(current).constData(), to.data(), size_t(to.size()));
            if (size < 0 || size >= to.size()) {
                target.refused = WriteTarget::Refused::Unreachable;
                target.refusal = systemWriteFailure(shown(path, current), size < 0 ? errno : ENAMETOOLONG);
                return target;
            }
            to.truncate(size);
            const QString next = QFile::decodeName(to);
            current = next.startsWith(QLatin1Char('/')) ? next : folderOf(current) + QLatin1Char('/') + next;
            continue;
        }
        target.path = current;
        if (!S_ISREG(entry.st_mode)) {
            target.refused = S_ISDIR(entry.st_mode) ? WriteTarget::Refused::Folder : WriteTarget::Refused::NotAFile;
            target.refusal = notAFile(shown(path, current), entry.st_mode);
        } else if (!modeLetsUsWrite(entry)) {
            target.refused = WriteTarget::Refused::WriteProtected;
            target.refusal = failure(shown(path, current), QStringLiteral("the file is write-protected"),
                                     QStringLiteral("нет прав на запись: файл защищён от записи"));
        } else {
            target.exists = true;
            target.mode = entry.st_mode & 0777;
            target.owner = entry.st_uid;
            target.group = entry.st_gid;
        }
        return target;
    }
    target.refused = WriteTarget::Refused::Unreachable;
    target.refusal = systemWriteFailure(path, ELOOP);
    return target;
}
