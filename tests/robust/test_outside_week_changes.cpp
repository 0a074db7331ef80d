// The week written to the settings file by another process while the app runs:
// a second instance without a session bus, a sync tool, a hand edit. The store
// watches the file through the desktop watcher, loads what the other process
// wrote, and never writes over a week it has not seen without keeping it first.

#include "model/ScheduleJson.h"
#include "model/ScheduleStore.h"
#include "platform/desktop/FileChangeWatcher.h"
#include "platform/desktop/IniSettingsStore.h"

#include "support/FakeClock.h"
#include "support/RecordingLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(Week)

namespace {

const QString writer = QStringLiteral(KORVALO_WEEK_WRITER);
const QString weekKey = QStringLiteral("weekly_schedule_v1");
// 2026-12-12T22:42:00Z
const Instant now = Instant::fromUnixSeconds(1797115320.0);
constexpr int patienceMs = 15000; // a process start under the sanitizers on a busy machine

ScheduleItem item(const QString &title)
{
    return ScheduleItem::create(ScheduleType::Lesson, title, std::nullopt, 45, QStringLiteral("book.fill"));
}

// A week whose Wednesday holds the given lessons.
Week weekWith(std::initializer_list<const char *> wednesday)
{
    Week week;
    for (qint64 day = 0; day <= 4; ++day)
        week.append(DaySchedule{day, Instant{28800.0 + double(day)}, {}});
    for (const char *title : wednesday)
        week[2].items.append(item(QString::fromUtf8(title)));
    return week;
}

QByteArray encoded(const Week &week)
{
    return *ScheduleJson::encodeWeek(week).bytes;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// Runs the writer program with `bytes` on its stdin; true once it saved them.
bool writeFromAnotherProcess(const QStringList &arguments, const QByteArray &bytes)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(writer, arguments);
    if (!process.waitForStarted(patienceMs))
        return false;
    process.write(bytes);
    process.closeWriteChannel();
    return process.waitForFinished(patienceMs) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// The app's store with the desktop watcher on its settings file, as main() wires them.
struct WatchedStore
{
    QTemporaryDir dir;
    RecordingLog log;
    FakeClock clock{now};
    QString path = dir.filePath(QStringLiteral("config/korvalo/korvalo.ini"));
    QString copiesDir = dir.filePath(QStringLiteral("unreadable-weeks"));
    IniSettingsStore settings{path, copiesDir, clock, log};
    std::unique_ptr<ScheduleStore> store;
    std::unique_ptr<FileChangeWatcher> watcher;

    explicit WatchedStore(const std::optional<Week> &stored = std::nullopt)
    {
        if (stored)
            settings.setData(weekKey, encoded(*stored));
        store = std::make_unique<ScheduleStore>(settings, log, clock, copiesDir);
        watcher = std::make_unique<FileChangeWatcher>(path, 30);
        QObject::connect(watcher.get(), &FileChangeWatcher::changed, store.get(),
                         &ScheduleStore::reloadIfChangedOutside);
    }

    bool saveFromAnotherProcess(const QByteArray &weekBytes) { return writeFromAnotherProcess({path}, weekBytes); }
};

} // namespace

class TestOutsideWeekChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void weeksSavedByAnotherProcessAreLoaded();
    void laterEditKeepsTheOutsideWeekOnlyWhenItDiffers_data();
    void laterEditKeepsTheOutsideWeekOnlyWhenItDiffers();
    void unreadableBytesFromAnotherProcessAreKept();
    void watcherFollowsAFolderCreatedLater();
};

void TestOutsideWeekChanges::weeksSavedByAnotherProcessAreLoaded()
{
    WatchedStore w;
    QVERIFY(w.dir.isValid());
    QSignalSpy before(w.store.get(), &ScheduleStore::schedulesAboutToChange);
    QSignalSpy after(w.store.get(), &ScheduleStore::schedulesChanged);

    // One save after another, each a new file renamed over the last: the watch
    // outlives every replaced file.
    const QList<Week> weeks{weekWith({"Алгебра"}), weekWith({"Химия", "Физика"}), weekWith({})};
    for (qsizetype i = 0; i < weeks.size(); ++i) {
        QVERIFY(w.saveFromAnotherProcess(encoded(weeks.at(i))));
        QTRY_COMPARE_WITH_TIMEOUT(w.store->schedules(), weeks.at(i), patienceMs);
        QCOMPARE(before.count(), i + 1);
        QCOMPARE(after.count(), i + 1);
    }

    // A hand edit that writes the file in place, without a rename.
    const QString scratch = w.dir.filePath(QStringLiteral("edited.ini"));
    const Week handEdited = weekWith({"Музыка"});
    RecordingLog quiet;
    QVERIFY(IniSettingsStore(scratch, w.copiesDir, w.clock, quiet).setData(weekKey, encoded(handEdited)));
    QVERIFY(writeFromAnotherProcess({QStringLiteral("--in-place"), w.path}, fileBytes(scratch)));
    QTRY_COMPARE_WITH_TIMEOUT(w.store->schedules(), handEdited, patienceMs);

    // The loaded week is the one the app knows: editing it keeps no copy.
    DaySchedule friday = w.store->schedules().at(4);
    friday.items.append(item(QStringLiteral("Биология")));
    w.store->updateSchedule(4, friday);
    QVERIFY(!QFileInfo::exists(w.copiesDir));
    QCOMPARE(w.log.lines(), QStringList());
}

void TestOutsideWeekChanges::laterEditKeepsTheOutsideWeekOnlyWhenItDiffers_data()
{
    QTest::addColumn<bool>("sameAsTheApp");
    QTest::addColumn<bool>("editBeforeTheWatcherTells");
    QTest::addColumn<bool>("kept");
    QTest::newRow("another week, loaded before the edit") << false << false << false;
    QTest::newRow("another week, edited before the watcher told") << false << true << true;
    QTest::newRow("the week the app holds, written again") << true << true << false;
}

void TestOutsideWeekChanges::laterEditKeepsTheOutsideWeekOnlyWhenItDiffers()
{
    QFETCH(bool, sameAsTheApp);
    QFETCH(bool, editBeforeTheWatcherTells);
    QFETCH(bool, kept);
    WatchedStore w(weekWith({"Алгебра"}));
    QSignalSpy told(w.watcher.get(), &FileChangeWatcher::changed);
    const Week another = weekWith({"История России"});
    const QByteArray outside = sameAsTheApp ? encoded(w.store->schedules()) : encoded(another);
    QVERIFY(w.saveFromAnotherProcess(outside));
    if (!editBeforeTheWatcherTells)
        QTRY_COMPARE_WITH_TIMEOUT(w.store->schedules(), another, patienceMs);

    // No events are handled between the other process's save and this edit
    // unless the row waited for them above.
    DaySchedule monday = w.store->schedules().at(0);
    monday.items.append(item(QStringLiteral("Геометрия")));
    w.store->updateSchedule(0, monday);
    const Week edited = w.store->schedules();

    // Whatever the watcher tells afterwards, the edit stays and is what the file holds.
    QTRY_VERIFY_WITH_TIMEOUT(told.count() > 0, patienceMs);
    QCOMPARE(w.store->schedules(), edited);
    QCOMPARE(w.settings.data(weekKey), std::optional<QByteArray>(encoded(edited)));
    if (kept) {
        QCOMPARE(filesIn(w.copiesDir), QStringList{QStringLiteral("week-replaced-20261212T224200Z.json")});
        QCOMPARE(fileBytes(w.copiesDir + QStringLiteral("/week-replaced-20261212T224200Z.json")), outside);
        QCOMPARE(w.log.lines(),
                 QStringList{QStringLiteral("Kept the schedules changed from outside as ") + w.copiesDir
                             + QStringLiteral("/week-replaced-20261212T224200Z.json")});
    } else {
        QVERIFY(!QFileInfo::exists(w.copiesDir));
        QCOMPARE(w.log.lines(), QStringList());
    }
}

void TestOutsideWeekChanges::unreadableBytesFromAnotherProcessAreKept()
{
    const Week week = weekWith({"Алгебра", "Литература"});
    WatchedStore w(week);
    QSignalSpy after(w.store.get(), &ScheduleStore::schedulesChanged);
    const QByteArray unreadable(R"([{"dayOfWeek":0,"firstBellTime":"tomorrow"}])");

    QVERIFY(w.saveFromAnotherProcess(unreadable));

    // Kept as a copy, and the week in memory goes back over them.
    const QString copy = w.copiesDir + QStringLiteral("/week-20261212T224200Z.json");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(copy), patienceMs);
    QCOMPARE(fileBytes(copy), unreadable);
    QCOMPARE(w.settings.data(weekKey), std::optional<QByteArray>(encoded(week)));
    QCOMPARE(w.store->schedules(), week);
    QCOMPARE(after.count(), 0);
    QCOMPARE(w.log.lines().size(), 1);
    QVERIFY(w.log.lines().constFirst().startsWith(QStringLiteral("Failed to decode schedules: ")));
}

void TestOutsideWeekChanges::watcherFollowsAFolderCreatedLater()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("not/yet/korvalo.ini"));
    FileChangeWatcher watcher(path, 30);
    QSignalSpy told(&watcher, &FileChangeWatcher::changed);

    // The other process creates both folders and the file.
    QVERIFY(writeFromAnotherProcess({path}, encoded(weekWith({"Алгебра"}))));
    QTRY_VERIFY_WITH_TIMEOUT(told.count() > 0, patienceMs);

    // From then on the file itself is watched: a write in place changes no
    // entry of the folder.
    told.clear();
    QVERIFY(writeFromAnotherProcess({QStringLiteral("--in-place"), path}, QByteArray("[General]\n")));
    QTRY_VERIFY_WITH_TIMEOUT(told.count() > 0, patienceMs);
}

QTEST_GUILESS_MAIN(TestOutsideWeekChanges)
#include "test_outside_week_changes.moc"
