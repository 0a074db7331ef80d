// The copy writer that keeps bytes before they are replaced: a kill at any
// moment leaves either no copy or a whole one, and a copy that cannot be made
// says why in words that name the cause.

#include "platform/KeptCopy.h"

#include "support/ObeyFileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// 2026-12-12T22:42:00Z
const Instant now = Instant::fromUnixSeconds(1797115320.0);

// Large enough that writing and syncing it takes a while, so kills land inside.
QByteArray payload()
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < 256 * 1024; ++i)
        bytes += "{\"dayOfWeek\":" + QByteArray::number(i) + ",\"items\":[]},";
    return bytes;
}

// A forked copy of this process that keeps copies, one second apart in name,
// until it is killed; writes one byte to `ready` after its first copy.
pid_t startCopier(const QString &folder, const QByteArray &bytes, int ready)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    for (int n = 0;; ++n) {
        if (!keepCopy(folder, QStringLiteral("week"), QStringLiteral(".json"), bytes, now.addingTimeInterval(n)).kept())
            _exit(2);
        if (n == 0 && ::write(ready, "r", 1) != 1)
            _exit(3);
    }
}

bool waitForByte(int fd, int timeoutMs)
{
    pollfd entry{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&entry, 1, timeoutMs) == 1 && ::read(fd, &byte, 1) == 1;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString systemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

class TestKeptCopy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failureNamesTheCause_data();
    void failureNamesTheCause();
    void killDuringACopyNeverLeavesAPartialCopy();
};

void TestKeptCopy::failureNamesTheCause_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("folder"); // relative to a temporary folder
    QTest::addColumn<QString>("error"); // with <dir> for that folder
    QTest::newRow("no folder given") << QString() << QString() << QStringLiteral("no folder to keep copies in");
    QTest::newRow("the folder is a file") << QStringLiteral("file copies") << QStringLiteral("copies")
                                          << QStringLiteral("\"<dir>/copies\" is a file, not a folder");
    QTest::newRow("a parent is a file") << QStringLiteral("file data") << QStringLiteral("data/korvalo/copies")
                                        << QStringLiteral("\"<dir>/data\" is a file, not a folder");
    QTest::newRow("no access to the folder")
        << QStringLiteral("locked copies") << QStringLiteral("copies")
        << QStringLiteral("cannot write in \"<dir>/copies\": ") + systemText(EACCES);
    QTest::newRow("no access to the parent")
        << QStringLiteral("locked data") << QStringLiteral("data/copies")
        << QStringLiteral("cannot create the folder \"<dir>/data/copies\": ") + systemText(EACCES);
}

void TestKeptCopy::failureNamesTheCause()
{
    QFETCH(QString, setup);
    QFETCH(QString, folder);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString kind = setup.section(u' ', 0, 0);
    const QString entry = dir.filePath(setup.section(u' ', 1, 1));
    if (kind == QStringLiteral("file")) {
        QFile file(entry);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QStringLiteral("locked")) {
        QVERIFY(QDir().mkpath(entry));
        QVERIFY(QFile::setPermissions(entry, QFileDevice::Permissions()));
    }

    KeptCopyResult result;
    {
        const ObeyFileModes obey;
        QVERIFY(obey.active());
        result = keepCopy(folder.isEmpty() ? QString() : dir.filePath(folder), QStringLiteral("week"),
                          QStringLiteral(".json"), QByteArray("bytes"), now);
    }

    if (kind == QStringLiteral("locked"))
        QFile::setPermissions(entry, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!result.kept());
    QCOMPARE(result.path, QString());
    QCOMPARE(result.error, QString(error).replace(QStringLiteral("<dir>"), dir.path()));
}

void TestKeptCopy::killDuringACopyNeverLeavesAPartialCopy()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("unreadable-weeks"));
    const QByteArray bytes = payload();
    QRandomGenerator random(20261213);
    constexpr int kills = 150;
    int copies = 0;
    int leftTemporaries = 0; // kills that landed while a copy was being written

    for (int round = 0; round < kills; ++round) {
        int pipeFds[2];
        QCOMPARE(::pipe(pipeFds), 0);
        const pid_t child = startCopier(folder, bytes, pipeFds[1]);
        QVERIFY(child > 0);
        ::close(pipeFds[1]);
        const bool ready = waitForByte(pipeFds[0], 15000);
        ::close(pipeFds[0]);
        if (ready)
            QThread::usleep(random.bounded(0, 6000));
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(ready, qPrintable(QStringLiteral("round %1: the first copy was never made").arg(round)));
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // Every file under a final name is whole; what a kill cut short stays
        // under a hidden temporary name.
        const QDir copiesDir(folder);
        for (const QString &name : copiesDir.entryList(QDir::Files | QDir::Hidden)) {
            if (name.startsWith(u'.')) {
                ++leftTemporaries;
            } else {
                QVERIFY2(name.startsWith(QStringLiteral("week-")) && name.endsWith(QStringLiteral(".json")),
                         qPrintable(name));
                QVERIFY2(fileBytes(copiesDir.filePath(name)) == bytes,
                         qPrintable(QStringLiteral("round %1: %2 is not a whole copy").arg(round).arg(name)));
                ++copies;
            }
            QVERIFY(QFile::remove(copiesDir.filePath(name)));
        }
    }
    qInfo("%d kills: %d whole copies, %d copies cut short under a temporary name", kills, copies, leftTemporaries);
    QVERIFY2(leftTemporaries > 0, "no kill landed while a copy was being written; the test proved nothing");
}

QTEST_GUILESS_MAIN(TestKeptCopy)
#include "test_kept_copy.moc"
