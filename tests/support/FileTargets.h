#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

// The kinds of thing a user may name as the file to write, each placed for a
// case in a folder of the test's own; and what stands at a path, to show a
// refused write changed nothing.
namespace FileTargets {

enum class Kind {
    Absent,
    Regular, // 0644, old bytes
    Private, // 0600, old bytes: stays 0600
    WriteProtected, // 0444, old bytes: refused
    DevNull, // the system's /dev/null itself
    DevFull, // the system's /dev/full itself
    Pipe,
    Socket,
    Folder,
    OwnLinkToFileElsewhere, // our link to a 0640 file in another folder
    OwnLinkToDevice, // our link to /dev/null
    DanglingOwnLink, // our link to a file not there yet, in another folder
    ForeignLinkInSharedFolder, // nobody's link in a sticky world-writable folder: refused (root only)
    ForeignLinkInPrivateFolder, // nobody's link in a folder only we write: followed (root only)
    LinkLoop,
};

inline const QByteArray oldBytes = "the file from before\n";

struct Placed
{
    QString path; // what to name as the target
    QString landsAt; // where the bytes must land; "" when the write must be refused
    mode_t landedMode = 0; // the mode they must land with (under umask 022)
    QString skip; // why this kind cannot be placed here ("" when it was)
};

// What stands at a path, links not followed: kind, device, mode, bytes, link text.
struct Entry
{
    bool exists = false;
    mode_t mode = 0;
    dev_t device = 0;
    QByteArray bytes;
    QByteArray linkText;
    bool operator==(const Entry &) const = default;
};

inline Entry entryAt(const QString &path)
{
    Entry entry;
    struct stat status = {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &status) != 0)
        return entry;
    entry.exists = true;
    entry.mode = status.st_mode;
    entry.device = status.st_rdev;
    if (S_ISREG(status.st_mode)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            entry.bytes = file.readAll();
    } else if (S_ISLNK(status.st_mode)) {
        entry.linkText = QFile::symLinkTarget(path).toUtf8();
    }
    return entry;
}

inline mode_t modeOf(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Every name in a folder, hidden ones too: a temporary file left behind shows.
inline QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The names in `folder` that were not in `before`, but `expected` (the file
// a write created); in a system folder such as /dev, only those that could be
// a write's temporary file (".null.1a2b3c4d").
inline QStringList addedNames(const QString &folder, const QStringList &before, const QString &expected)
{
    QStringList added;
    for (const QString &name : namesIn(folder)) {
        if (!before.contains(name) && name != expected
            && (!folder.startsWith(QStringLiteral("/dev")) || name.startsWith(QLatin1Char('.'))))
            added.append(name);
    }
    return added;
}

inline bool writeFile(const QString &path, const QByteArray &bytes, mode_t mode)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && (file.close(), true)
        && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

inline bool symlinkTo(const QString &target, const QString &link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

// nobody's link in `folder` (mode `folderMode`) to a regular file elsewhere.
inline Placed foreignLink(const QString &base, const QString &name, mode_t folderMode, bool followed)
{
    if (::geteuid() != 0)
        return Placed{{}, {}, 0, QStringLiteral("only root can give a link to another user")};
    const QString folder = base + QStringLiteral("/links");
    const QString elsewhere = base + QStringLiteral("/elsewhere/victim");
    const QString link = folder + QLatin1Char('/') + name;
    if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), folderMode) != 0
        || !QDir().mkpath(base + QStringLiteral("/elsewhere")) || !writeFile(elsewhere, oldBytes, 0644)
        || !symlinkTo(elsewhere, link) || ::lchown(QFile::encodeName(link).constData(), 65534, 65534) != 0)
        return Placed{
            {}, {}, 0, QStringLiteral("cannot place nobody's link: ") + QString::fromLocal8Bit(std::strerror(errno))};
    return Placed{link, followed ? elsewhere : QString(), 0644, {}};
}

// Places `kind` as `name` in `base` (an empty folder of the test's own).
inline Placed place(Kind kind, const QString &base, const QString &name)
{
    const QString path = base + QLatin1Char('/') + name;
    const QString elsewhere = base + QStringLiteral("/elsewhere");
    const auto failed = [](const char *what) {
        return Placed{{},
                      {},
                      0,
                      QStringLiteral("cannot place %1: %2")
                          .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)))};
    };
    switch (kind) {
    case Kind::Absent: return Placed{path, path, 0644, {}};
    case Kind::Regular: return writeFile(path, oldBytes, 0644) ? Placed{path, path, 0644, {}} : failed("a file");
    case Kind::Private: return writeFile(path, oldBytes, 0600) ? Placed{path, path, 0600, {}} : failed("a file");
    case Kind::WriteProtected: return writeFile(path, oldBytes, 0444) ? Placed{path, {}, 0, {}} : failed("a file");
    case Kind::DevNull: return Placed{QStringLiteral("/dev/null"), {}, 0, {}};
    case Kind::DevFull: return Placed{QStringLiteral("/dev/full"), {}, 0, {}};
    case Kind::Pipe:
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0 ? Placed{path, {}, 0, {}} : failed("a pipe");
    case Kind::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name8 = QFile::encodeName(path);
        if (fd < 0 || size_t(name8.size()) >= sizeof address.sun_path)
            return failed("a socket");
        std::memcpy(address.sun_path, name8.constData(), size_t(name8.size()));
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        return bound ? Placed{path, {}, 0, {}} : failed("a socket");
    }
    case Kind::Folder: return QDir().mkpath(path) ? Placed{path, {}, 0, {}} : failed("a folder");
    case Kind::OwnLinkToFileElsewhere:
        if (!QDir().mkpath(elsewhere) || !writeFile(elsewhere + QStringLiteral("/real"), oldBytes, 0640)
            || !symlinkTo(QStringLiteral("elsewhere/real"), path))
            return failed("a link");
        return Placed{path, elsewhere + QStringLiteral("/real"), 0640, {}};
    case Kind::OwnLinkToDevice:
        return symlinkTo(QStringLiteral("/dev/null"), path) ? Placed{path, {}, 0, {}} : failed("a link");
    case Kind::DanglingOwnLink:
        if (!QDir().mkpath(elsewhere) || !symlinkTo(elsewhere + QStringLiteral("/new"), path))
            return failed("a link");
        return Placed{path, elsewhere + QStringLiteral("/new"), 0644, {}};
    case Kind::ForeignLinkInSharedFolder: return foreignLink(base, name, 01777, false);
    case Kind::ForeignLinkInPrivateFolder: return foreignLink(base, name, 0755, true);
    case Kind::LinkLoop: return symlinkTo(path, path) ? Placed{path, {}, 0, {}} : failed("a link");
    }
    return failed("an unknown kind");
}

} // namespace FileTargets

Q_DECLARE_METATYPE(FileTargets::Kind)
