#include "model/ScheduleJson.h"
#include "platform/desktop/IniSettingsStore.h"

#include "support/RecordingLog.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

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
    return IniSettingsStore(scratch, log).data(weekKey);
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
    constexpr int kills = 200;

    for (int round = 0; round < kills; ++round) {
        QProcess child;
        child.start(writer, {QStringLiteral("weeks"), path});
        QVERIFY2(child.waitForStarted(5000), qPrintable(child.errorString()));
        QVERIFY2(child.waitForReadyRead(15000), "the writer never finished its first save");
        // Anywhere within the next few saves: while writing the new file, syncing
        // it, renaming it or holding the lock.
        QThread::usleep(random.bounded(0, 8000));
        child.kill(); // SIGKILL
        QVERIFY(child.waitForFinished(5000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const std::optional<QByteArray> stored = storedWeek(path, scratch);
        QVERIFY2(stored, qPrintable(QStringLiteral("no week in the file after kill %1").arg(round)));
        const ScheduleJson::DecodeResult week = ScheduleJson::decodeWeek(*stored);
        QVERIFY2(week.week, qPrintable(QStringLiteral("kill %1: %2").arg(round).arg(week.error)));
        QVERIFY(!week.week->isEmpty());
        seen.insert(*stored);
    }
    // The kills landed at many different points of the writing.
    QVERIFY2(seen.size() > kills / 4, qPrintable(QStringLiteral("only %1 different weeks seen").arg(seen.size())));
    // Killed writes leave no temporary files behind.
    const QStringList files = QDir(dir.filePath(QStringLiteral("korvalo"))).entryList(QDir::Files);
    QVERIFY2(files.size() <= 2, qPrintable(files.join(QLatin1Char(' ')))); // the file and perhaps a stale lock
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
    IniSettingsStore store(copy, log);
    QCOMPARE(store.string(QStringLiteral("first")), std::optional<QString>(QString(writes, QLatin1Char('x'))));
    QCOMPARE(store.string(QStringLiteral("second")), std::optional<QString>(QString(writes, QLatin1Char('x'))));
}

QTEST_GUILESS_MAIN(TestIniSettingsStoreCrash)
#include "test_ini_settings_store_crash.moc"
