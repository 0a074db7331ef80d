// A save of the settings file that the system refuses says why on the
// console, in the words of the system's own error: a read-only file system, a
// full disk, a used-up quota, missing permissions, a file size limit, a path
// that runs through a file.
//
// File systems are small tmpfs mounts inside a mount namespace private to this
// process (root only; those cases are skipped elsewhere). Permissions mean
// nothing to root, so the saves that need them to fail run in a child process
// that has become the unprivileged user "nobody".

#include "platform/desktop/IniSettingsStore.h"

#include "support/FakeClock.h"
#include "support/RecordingLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString weekKey = QStringLiteral("weekly_schedule_v1");
// Used as both the user and the group id: by the child's setresgid and setresuid, and by the chown
// of the quota folder.
constexpr uid_t nobody = 65534;

// Each value picks one setup branch in failedSaveNamesTheCause and names one row of its data.
enum class Refusal {
    ReadOnlyFileSystem,
    FullDisk,
    QuotaUsedUp,
    FileWithoutPermission,
    FolderWithoutPermission,
    PathThroughAFile,
    SettingsFileIsAFolder,
    FileSizeLimit,
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads errno at the moment of the call, so it must come straight after the failing call, before
// anything else can overwrite errno.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// What one save logged, and whether it succeeded.
struct SaveResult
{
    bool saved = false;
    QStringList lines;
};

// A fresh store, log and fixed clock for each call, so the lines returned belong to this one save
// and nothing else.
SaveResult save(const QString &path, const QString &kept, const QByteArray &week)
{
    RecordingLog log;
    FakeClock clock{Instant::fromUnixSeconds(1797115320.0)};
    IniSettingsStore store(path, kept, clock, log);
    const bool saved = store.setData(weekKey, week);
    return {saved, log.lines()};
}

// The save as the user "nobody", in a child process; the child hands its
// console lines back through a pipe.
std::optional<SaveResult> saveAsNobody(const QString &path, const QString &kept, const QByteArray &week)
{
    // The pipe is made before the fork so that parent and child share both of its ends.
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::nullopt;
    // Child: the supplementary groups and the group id are dropped while still root, because once
    // the user id is "nobody", setresgid would be refused. Exit codes are 1 for saved, 0 for
    // refused, 3 if the identity switch failed and 4 if the lines could not be sent.
    if (pid == 0) {
        ::close(fds[0]);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0
            || ::setresuid(nobody, nobody, nobody) != 0)
            ::_exit(3);
        const SaveResult result = save(path, kept, week);
        const QByteArray text = result.lines.join(u'\n').toUtf8();
        // A short write counts as not sent, so the parent never takes partial lines for the whole
        // log.
        const bool sent = ::write(fds[1], text.constData(), size_t(text.size())) == text.size();
        ::_exit(!sent ? 4 : result.saved ? 1 : 0);
    }
    ::close(fds[1]);
    // The parent closed its write end first; otherwise read would never see end of file and the
    // loop below would wait forever.
    QByteArray text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        // A read interrupted by a signal is retried; any other error ends the read with what
        // arrived so far.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    // A child killed by a signal, or one that exited with 3 or 4, gives nullopt, and the
    // QVERIFY(result) in the test then fails.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    SaveResult result{WEXITSTATUS(status) == 1, {}};
    // Without this check an empty log would come back as one empty line, because splitting ""
    // yields {""}.
    if (!text.isEmpty())
        result.lines = QString::fromUtf8(text).split(u'\n');
    return result;
}

} // namespace

// Needed so that Refusal can be a QTest data column.
Q_DECLARE_METATYPE(Refusal)

class TestSettingsFailureCauses : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set by initTestCase; while false, every tmpfs case skips and gives m_mountError as the
    // reason.
    bool m_canMount = false;
    QString m_mountError;
    // Non-empty exactly while a tmpfs is mounted, so cleanup knows what to unmount.
    QByteArray m_mounted;

    QString settingsFolder() const { return m_dir.filePath(QStringLiteral("config/korvalo")); }
    QString settingsPath() const { return settingsFolder() + QStringLiteral("/korvalo.ini"); }
    QString keptFolder() const { return m_dir.filePath(QStringLiteral("unreadable-weeks")); }

    // A small tmpfs on the config folder; false (with the reason in
    // m_mountError) when it cannot be mounted here.
    bool mountTmpfs(const QByteArray &options)
    {
        // The tmpfs goes on "config", one level above the settings folder, and hides whatever that
        // folder held before.
        const QByteArray point = QFile::encodeName(m_dir.filePath(QStringLiteral("config")));
        if (!m_canMount || ::mount("tmpfs", point.constData(), "tmpfs", 0, options.constData()) != 0) {
            // When mounting was never possible, m_mountError already holds the namespace reason
            // and is kept.
            if (m_canMount)
                m_mountError = systemError();
            return false;
        }
        m_mounted = point;
        // The new mount is empty, so the settings folder has to be made again on top of it.
        return QDir().mkpath(settingsFolder());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // "nobody" must reach the files below the temporary folder.
        QVERIFY(QFile::setPermissions(
            m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        // Without a private mount namespace, the mounts would be seen by the whole system.
        if (::unshare(CLONE_NEWNS) != 0) {
            m_mountError = QStringLiteral("no mount namespace of its own (%1)").arg(systemError());
            return;
        }
        // Mounts made from here on stay inside this process.
        m_canMount = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        if (!m_canMount)
            m_mountError = systemError();
    }

    // Made again before each case, since cleanup removes it, and PathThroughAFile replaces it with
    // a file.
    void init() { QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("config")))); }

    void cleanup()
    {
        // MNT_DETACH unmounts even while a file on the mount is still open.
        if (!m_mounted.isEmpty())
            ::umount2(m_mounted.constData(), MNT_DETACH);
        m_mounted.clear();
        // Gives the owner write access back after the permission rows, so that removeRecursively
        // can delete the folder's contents.
        QFile::setPermissions(settingsFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(m_dir.filePath(QStringLiteral("config"))).removeRecursively();
        // After PathThroughAFile, "config" is a plain file, which removeRecursively does not
        // delete.
        QFile::remove(m_dir.filePath(QStringLiteral("config")));
        QDir(keptFolder()).removeRecursively();
    }

    void failedSaveNamesTheCause_data()
    {
        QTest::addColumn<Refusal>("how");
        QTest::addColumn<QString>("cause"); // %1: the settings folder, %2: the config folder
        QTest::newRow("read-only file system")
            << Refusal::ReadOnlyFileSystem << QStringLiteral("the file system is read-only");
        QTest::newRow("full disk") << Refusal::FullDisk << QStringLiteral("the disk is full");
        QTest::newRow("quota used up") << Refusal::QuotaUsedUp << QStringLiteral("the disk quota is used up");
        QTest::newRow("file without permission")
            << Refusal::FileWithoutPermission << QStringLiteral("no permission to read or write the file");
        QTest::newRow("folder without permission")
            << Refusal::FolderWithoutPermission << QStringLiteral("no permission to write in the folder %1");
        QTest::newRow("path through a file") << Refusal::PathThroughAFile << QStringLiteral("%2 is not a folder");
        QTest::newRow("settings file is a folder")
            << Refusal::SettingsFileIsAFolder << QStringLiteral("%1/korvalo.ini is a folder, not a file");
        QTest::newRow("file size limit") << Refusal::FileSizeLimit
                                         << QStringLiteral("the file would be larger than this program may write");
    }

    void failedSaveNamesTheCause()
    {
        QFETCH(Refusal, how);
        QFETCH(QString, cause);
        // 100000 bytes is more than the 64k tmpfs, the 32k quota and the 16384-byte size limit, so
        // each of those refuses this save.
        const QByteArray week(100000, 'w');
        const QString config = m_dir.filePath(QStringLiteral("config"));
        const bool root = ::geteuid() == 0;
        bool asNobody = false;

        switch (how) {
        case Refusal::ReadOnlyFileSystem:
        case Refusal::FullDisk:
            if (!mountTmpfs("size=64k,mode=0700"))
                QSKIP(qPrintable(QStringLiteral("no tmpfs to fill or make read-only: ") + m_mountError));
            QVERIFY(save(settingsPath(), keptFolder(), "[]").saved);
            if (how == Refusal::ReadOnlyFileSystem) {
                QVERIFY(::mount("tmpfs", m_mounted.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0);
            } else {
                // Writes 4096-byte pages until a write or flush fails, which leaves the tmpfs with
                // no free room.
                QFile filler(config + QStringLiteral("/filler"));
                QVERIFY(filler.open(QIODevice::WriteOnly));
                while (filler.write(QByteArray(4096, 'f')) == 4096 && filler.flush()) {
                }
            }
            break;
        case Refusal::QuotaUsedUp:
            if (!root)
                QSKIP("quotas need a tmpfs, which needs root");
            // Root is not held to quotas: the save runs as "nobody".
            if (!mountTmpfs("size=1m,mode=0777,usrquota,usrquota_block_hardlimit=32k"))
                QSKIP(qPrintable(QStringLiteral("no tmpfs with quotas here: ") + m_mountError));
            // "nobody" needs a folder it owns to create files in, or the save would fail on
            // permissions instead of on the quota.
            QVERIFY(::chown(QFile::encodeName(settingsFolder()).constData(), nobody, nobody) == 0);
            asNobody = true;
            break;
        case Refusal::FileWithoutPermission:
            QVERIFY(QDir().mkpath(settingsFolder()));
            QVERIFY(save(settingsPath(), keptFolder(), "[]").saved);
            // The file has no permission bits at all, while the folder is open to everyone (0x7777
            // sets every Qt permission flag), so only the file itself refuses.
            QVERIFY(QFile::setPermissions(settingsPath(), {}));
            QVERIFY(QFile::setPermissions(settingsFolder(), QFile::Permissions(0x7777)));
            // For a user who is not root, the permissions already refuse in this same process.
            asNobody = root;
            break;
        case Refusal::FolderWithoutPermission:
            QVERIFY(QDir().mkpath(settingsFolder()));
            QVERIFY(save(settingsPath(), keptFolder(), "[]").saved);
            // The file can be read and written by all, while the folder allows read and search but
            // no writing, so no new file can be created beside it.
            QVERIFY(QFile::setPermissions(settingsPath(), QFile::Permissions(0x6666)));
            QVERIFY(QFile::setPermissions(settingsFolder(), QFile::Permissions(0x5555)));
            asNobody = root;
            break;
        case Refusal::PathThroughAFile:
            // The empty file now stands where the config folder was, so the path to the settings
            // runs through a file.
            QVERIFY(QDir(config).removeRecursively());
            {
                QFile blocker(config);
                QVERIFY(blocker.open(QIODevice::WriteOnly));
            }
            break;
        case Refusal::SettingsFileIsAFolder: QVERIFY(QDir().mkpath(settingsPath())); break;
        case Refusal::FileSizeLimit:
            QVERIFY(QDir().mkpath(settingsFolder()));
            QVERIFY(save(settingsPath(), keptFolder(), "[]").saved);
            break;
        }
        // For rows with no earlier save, both sides of the final comparison are empty.
        const QByteArray fileBefore = fileBytes(settingsPath());

        std::optional<SaveResult> result;
        if (asNobody) {
            result = saveAsNobody(settingsPath(), keptFolder(), week);
        } else if (how == Refusal::FileSizeLimit) {
            rlimit saved{};
            QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
            rlimit lowered = saved;
            // 16384 bytes lets the small setup file through but not the 100000-byte week.
            lowered.rlim_cur = 16384;
            // Ignored before the limit is lowered: by default SIGXFSZ would kill the test, whereas
            // ignored, the write fails with an error the store can report.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            QVERIFY(::setrlimit(RLIMIT_FSIZE, &lowered) == 0);
            result = save(settingsPath(), keptFolder(), week);
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
        } else {
            result = save(settingsPath(), keptFolder(), week);
        }
        QVERIFY(result);

        QVERIFY(!result->saved);
        // For example, "%1 is a folder, not a file" becomes the settings folder path followed by
        // "/korvalo.ini is a folder, not a file".
        QCOMPARE(
            result->lines,
            QStringList{
                QStringLiteral("Failed to write settings: cannot save \"weekly_schedule_v1\" in %1: %2")
                    .arg(settingsPath(),
                         cause.replace(QStringLiteral("%1"), settingsFolder()).replace(QStringLiteral("%2"), config))});
        // A refused save must leave the file byte for byte as it was before.
        QCOMPARE(fileBytes(settingsPath()), fileBefore);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFailureCauses)
#include "test_settings_failure_causes.moc"
