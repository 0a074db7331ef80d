/*
 * Reads a handed file whole under a size limit, and converts between file URLs and the file
 * system's own path bytes. read() checks the path with stat, opens it without blocking, checks the
 * opened descriptor again with fstat, then reads to end of file into a buffer kept one byte above
 * what is allowed. Each refusal goes through refused(), which pairs a Problem with a Russian
 * reason for the window and an English line for the console.
 */
#include "platform/HandedFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace HandedFile {
namespace {

ReadResult refused(Problem problem, const QString &reason, const QString &logReason)
{
    return ReadResult{std::nullopt, problem, reason, logReason};
}

// The local 8-bit decoding is used only to show the path; reading always keeps the raw bytes.
QString shownPath(const QByteArray &nativePath)
{
    return QString::fromLocal8Bit(nativePath);
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Only ENOENT counts as Missing, so ENOTDIR gets the missing-file text but Problem::CannotRead.
ReadResult cannotOpen(const QByteArray &nativePath, int error)
{
    QString reason;
    switch (error) {
    case ENOENT:
    case ENOTDIR: reason = QStringLiteral("такого файла нет"); break;
    case EACCES:
    case EPERM: reason = QStringLiteral("нет доступа к файлу"); break;
    case ELOOP: reason = QStringLiteral("ссылки на файл замкнуты в круг"); break;
    default: reason = QStringLiteral("файл не открывается (%1)").arg(errnoText(error)); break;
    }
    return refused(error == ENOENT ? Problem::Missing : Problem::CannotRead, reason,
                   QStringLiteral("cannot open %1: %2").arg(shownPath(nativePath), errnoText(error)));
}

// Anything but a regular file is refused by its kind: reading a FIFO waits for
// a writer, a device may never end, a folder has no bytes.
std::optional<ReadResult> refusedKind(const QByteArray &nativePath, mode_t mode)
{
    if (S_ISREG(mode))
        return std::nullopt;
    QString kind;
    QString logKind;
    if (S_ISDIR(mode)) {
        kind = QStringLiteral("это папка, а не файл");
        logKind = QStringLiteral("a folder");
    } else if (S_ISFIFO(mode)) {
        kind = QStringLiteral("это канал (FIFO), а не обычный файл");
        logKind = QStringLiteral("a FIFO");
    } else if (S_ISSOCK(mode)) {
        kind = QStringLiteral("это сокет, а не обычный файл");
        logKind = QStringLiteral("a socket");
    } else {
        kind = QStringLiteral("это устройство, а не обычный файл");
        logKind = QStringLiteral("a device");
    }
    return refused(Problem::NotRegularFile, kind,
                   QStringLiteral("not reading %1: it is %2, not a regular file").arg(shownPath(nativePath), logKind));
}

ReadResult tooLarge(const QByteArray &nativePath, qint64 limit)
{
    // The limit shows in whole megabytes, rounded down: the default 16777216 bytes reads as 16 МБ.
    return refused(Problem::TooLarge, QStringLiteral("файл больше %1 МБ").arg(limit / (1024 * 1024)),
                   QStringLiteral("not reading %1: it is larger than %2 bytes").arg(shownPath(nativePath)).arg(limit));
}

class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

ReadResult read(const QByteArray &nativePath, qint64 limit)
{
    // Looked at first, so a device or a FIFO is never even opened (opening
    // some devices does something).
    struct stat before = {};
    // stat follows links, so a link is judged by its target; a dangling link fails with ENOENT and
    // reads as Missing.
    if (::stat(nativePath.constData(), &before) != 0)
        return cannotOpen(nativePath, errno);
    if (std::optional<ReadResult> kind = refusedKind(nativePath, before.st_mode))
        return *kind;
    if (before.st_size > limit)
        return tooLarge(nativePath, limit);

    // Without blocking, and checked again on what was opened: the name may
    // have been pointed at a FIFO or a device since.
    const Descriptor file(::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return cannotOpen(nativePath, errno);
    struct stat opened = {};
    if (::fstat(file.get(), &opened) != 0)
        return cannotOpen(nativePath, errno);
    if (std::optional<ReadResult> kind = refusedKind(nativePath, opened.st_mode))
        return *kind;
    if (opened.st_size > limit)
        return tooLarge(nativePath, limit);

    // One byte more than allowed tells a file that grew past the limit while read.
    QByteArray bytes(qsizetype(opened.st_size) + 1, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        // A full buffer past the limit is refused; otherwise it doubles, to at least 4096 and at
        // most limit + 1 bytes, so growth during the read is still caught. With limit 100 and a
        // full 11-byte buffer it becomes min(101, max(22, 4096)) = 101.
        if (total == bytes.size()) {
            if (total > limit)
                return tooLarge(nativePath, limit);
            bytes.resize(qsizetype(std::min<qint64>(limit + 1, std::max<qint64>(total * 2, 4096))));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + total, size_t(bytes.size() - total));
        // A read interrupted by a signal is retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            return refused(Problem::CannotRead, QStringLiteral("файл не читается (%1)").arg(errnoText(error)),
                           QStringLiteral("cannot read %1: %2").arg(shownPath(nativePath), errnoText(error)));
        }
        if (got == 0)
            break;
        total += got;
    }
    if (total > limit)
        return tooLarge(nativePath, limit);
    bytes.truncate(qsizetype(total));
    return ReadResult{std::move(bytes), Problem::None, QString(), QString()};
}

QByteArray nativePath(const QUrl &file)
{
    if (!file.isLocalFile())
        return QByteArray();
    // Decoding straight to bytes keeps a non-UTF-8 name's bytes as written.
    const QByteArray path = QByteArray::fromPercentEncoding(file.path(QUrl::FullyEncoded).toLatin1());
    const QString host = file.host(QUrl::FullyEncoded);
    // A remote host becomes a //host prefix on the path.
    if (host.isEmpty() || host == QStringLiteral("localhost"))
        return path;
    return "//" + host.toLatin1() + path;
}

QUrl fileUrl(const QByteArray &nativePath)
{
    QByteArray absolute = nativePath;
    // If getcwd fails, the path stays relative.
    if (!absolute.startsWith('/')) {
        char folder[PATH_MAX];
        if (::getcwd(folder, sizeof folder))
            absolute = QByteArray(folder) + '/' + absolute;
    }
    // Every byte but '/' is percent-encoded, so a name in any encoding survives in the URL.
    return QUrl::fromEncoded("file://" + absolute.toPercentEncoding("/"));
}

} // namespace HandedFile
