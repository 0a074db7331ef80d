#include "model/ScheduleJson.h"
#include "platform/desktop/IniSettingsStore.h"

#include "support/FakeClock.h"
#include "support/RecordingLog.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString weekKey = QStringLiteral("weekly_schedule_v1");
const QString writer = QStringLiteral(KORVALO_INI_SETTINGS_WRITER);

// Reads the file as a freshly started app would: a copy under a new name, which
// this process has never cached.
std::optional<QByteArray> storedWeek(const QString &path, const QString &scratch)
{
    QFile::remove(scratch);
    if (!QFile::copy(path, scratch))
        return std::nullopt;
    RecordingLog log;
    FakeClock clock;
    return IniSettingsStore(scratch, scratch + QStringLiteral(".kept"), clock, log).data(weekKey);
}

// Week number n: 1 + n % 5 days with n % 4 items each, so size and content vary.
Week weekNumber(qint64 n)
{
    Week week;
    for (qint64 day = 0; day <= n % 5; ++day) {
        DaySchedule schedule{day, Instant{double(n) * 0.25 - 62135565000.0}, {}};
        for (qint64 i = 0; i < n % 4; ++i) {
            schedule.items.append(ScheduleItem::create(ScheduleType::Lesson, QStringLiteral("Урок %1.%2").arg(n).arg(i),
                                                       QStringLiteral("каб. %1").arg(i), n,
                                                       QStringLiteral("book.fill")));
        }
        week.append(schedule);
    }
    return week;
}

// A forked copy of this process that saves ever different weeks until it is
// killed, and writes one byte to `ready` after its first save. Forking rather
// than starting a program keeps a thousand rounds quick under the sanitizers.
pid_t startWeekWriter(const QString &path, int ready)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    RecordingLog log;
    FakeClock clock;
    IniSettingsStore store(path, path + QStringLiteral(".kept"), clock, log);
    for (qint64 n = 1;; ++n) {
        if (!store.setData(weekKey, *ScheduleJson::encodeWeek(weekNumber(n)).bytes))
            _exit(2);
        if (n == 1 && ::write(ready, "r", 1) != 1)
            _exit(3);
    }
}

QByteArray encodedAgain(const Week &week)
{
    return *ScheduleJson::encodeWeek(week).bytes;
}

// 1000 by default; KORVALO_CRASH_KILLS asks for a longer (or shorter) storm.
int killCount()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("KORVALO_CRASH_KILLS", &ok);
    return ok && asked > 0 ? asked : 1000;
}

bool waitForByte(int fd, int timeoutMs)
{
    pollfd entry{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&entry, 1, timeoutMs) == 1 && ::read(fd, &byte, 1) == 1;
}

} // namespace

class TestIniSettingsStoreCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedWriterAlwaysLeavesAWholeWeek();
    void twoInstancesWritingKeepBothKeys();
};

void TestIniSettingsStoreCrash::killedWriterAlwaysLeavesAWholeWeek()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("korvalo/korvalo.ini"));
    const QString scratch = dir.filePath(QStringLiteral("scratch.ini"));
    QRandomGenerator random(20261212);
    QSet<QByteArray> seen;
    const int kills = killCount();
    int missing = 0;
    int unreadable = 0;
    int torn = 0;
    int emptyLocks = 0; // killed between creating the lock file and writing its owner
    QString firstFault;
    const auto fault = [&firstFault](int &counter, const QString &what) {
        ++counter;
        if (firstFault.isEmpty())
            firstFault = what;
    };

    for (int round = 0; round < kills; ++round) {
        int pipeFds[2];
        QCOMPARE(::pipe(pipeFds), 0);
        const pid_t child = startWeekWriter(path, pipeFds[1]);
        QVERIFY(child > 0);
        ::close(pipeFds[1]);
        const bool ready = waitForByte(pipeFds[0], 15000);
        ::close(pipeFds[0]);
        if (ready) {
            // Anywhere within the next few saves: while writing the new file,
            // syncing it, renaming it or holding the lock.
            QThread::usleep(random.bounded(0, 8000));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(ready, qPrintable(QStringLiteral("round %1: the writer never finished its first save").arg(round)));
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const QFileInfo lock(path + QStringLiteral(".lock"));
        if (lock.exists() && lock.size() == 0)
            ++emptyLocks;

        const std::optional<QByteArray> stored = storedWeek(path, scratch);
        if (!stored) {
            fault(missing, QStringLiteral("kill %1: no week in the file").arg(round));
            continue;
        }
        const ScheduleJson::DecodeResult week = ScheduleJson::decodeWeek(*stored);
        if (!week.week || week.week->isEmpty()) {
            fault(unreadable, QStringLiteral("kill %1: %2").arg(round).arg(week.error));
            continue;
        }
        // Whole, not merely parseable: a week cut off between two days would
        // still read.
        if (encodedAgain(*week.week) != *stored) {
            fault(torn, QStringLiteral("kill %1: the stored week is not one the writer wrote").arg(round));
            continue;
        }
        seen.insert(*stored);
    }

    qInfo("%d kills: %d without a week, %d unreadable, %d torn; %d different whole weeks seen; "
          "%d kills left an empty lock behind",
          kills, missing, unreadable, torn, int(seen.size()), emptyLocks);
    QVERIFY2(missing + unreadable + torn == 0, qPrintable(firstFault));
    // The kills landed at many different points of the writing.
    QVERIFY2(seen.size() > kills / 4, qPrintable(QStringLiteral("only %1 different weeks seen").arg(seen.size())));
}

void TestIniSettingsStoreCrash::twoInstancesWritingKeepBothKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("korvalo.ini"));
    constexpr int writes = 60;
    // Each value is longer than the last: QSettings tells that another instance
    // changed the file by its size and time stamp, and the time stamp alone is
    // too coarse for saves a millisecond apart.
    QProcess first;
    QProcess second;
    first.start(writer, {QStringLiteral("grow"), path, QStringLiteral("first"), QString::number(writes)});
    second.start(writer, {QStringLiteral("grow"), path, QStringLiteral("second"), QString::number(writes)});
    QVERIFY(first.waitForFinished(60000));
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);

    RecordingLog log;
    const QString copy = dir.filePath(QStringLiteral("copy.ini"));
    QVERIFY(QFile::copy(path, copy));
    FakeClock clock;
    IniSettingsStore store(copy, dir.filePath(QStringLiteral("kept")), clock, log);
    QCOMPARE(store.string(QStringLiteral("first")), std::optional<QString>(QString(writes, QLatin1Char('x'))));
    QCOMPARE(store.string(QStringLiteral("second")), std::optional<QString>(QString(writes, QLatin1Char('x'))));
}

QTEST_GUILESS_MAIN(TestIniSettingsStoreCrash)
#include "test_ini_settings_store_crash.moc"
