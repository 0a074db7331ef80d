#include "model/Calendar.h"
#include "model/ScheduleJson.h"
#include "model/ScheduleStore.h"
#include "platform/desktop/IniSettingsStore.h"

#include "support/EventLog.h"
#include "support/FakeClock.h"
#include "support/MemorySettingsStore.h"
#include "support/ObeyFileModes.h"
#include "support/RecordingLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

Q_DECLARE_METATYPE(DaySchedule)

namespace {

const QString key = QStringLiteral("weekly_schedule_v1");

// 2026-12-12T22:42:00Z
const Instant now = Instant::fromUnixSeconds(1797115320.0);

ScheduleItem item(const char *title, qint64 minutes = 45)
{
    return ScheduleItem::create(ScheduleType::Lesson, QString::fromUtf8(title), std::nullopt, minutes,
                                QStringLiteral("book.fill"));
}

QByteArray encoded(const Week &week)
{
    return *ScheduleJson::encodeWeek(week).bytes;
}

Week weekOfDays(std::initializer_list<qint64> days)
{
    Week week;
    for (const qint64 day : days)
        week.append(DaySchedule{day, Instant{double(day) * 60.0}, {}});
    return week;
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The store's settings on disk, with the folder for unreadable copies beside them.
struct DiskFixture
{
    QTemporaryDir dir;
    RecordingLog log;
    FakeClock clock{now};
    QString copiesDir = dir.filePath(QStringLiteral("unreadable"));
    IniSettingsStore settings{dir.filePath(QStringLiteral("config/korvalo.ini")), copiesDir, clock, log};

    // What another program reading the file sees (QSettings caches per process;
    // a copy under a new name is read from disk).
    std::optional<QByteArray> storedOnDisk()
    {
        static int copies = 0;
        const QString copy = dir.filePath(QStringLiteral("reread-%1.ini").arg(++copies));
        if (!QFile::copy(settings.filePath(), copy))
            return std::nullopt;
        RecordingLog quiet;
        return IniSettingsStore(copy, copiesDir, clock, quiet).data(key);
    }
};

// Settings in memory that the test changes "from outside", with a real folder for copies.
struct OutsideFixture
{
    QTemporaryDir dir;
    MemorySettingsStore settings;
    RecordingLog log;
    FakeClock clock{now};
    QString copiesDir = dir.filePath(QStringLiteral("copies"));

    explicit OutsideFixture(const Week &stored) { settings.setData(key, encoded(stored)); }
};

// Made once: every item made anew has an id of its own.
const Week &weekA()
{
    static const Week week = [] {
        Week made = weekOfDays({0, 1, 2, 3, 4});
        made[0].items = {item("Алгебра")};
        return made;
    }();
    return week;
}

const Week &weekB()
{
    static const Week week = [] {
        Week made = weekOfDays({0, 1, 2, 3, 4});
        made[2].items = {item("История"), item("Перемена", 15)};
        return made;
    }();
    return week;
}

DaySchedule withItem(DaySchedule day, const char *title)
{
    day.items.append(item(title));
    return day;
}

} // namespace

class TestScheduleStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstLaunchInstallsAndSavesTheDefaultWeek();
    void unreadableValueIsKeptThenReplacedByTheDefaultWeek_data();
    void unreadableValueIsKeptThenReplacedByTheDefaultWeek();
    void everyFailureKeepsItsOwnCopy();
    void unreadableWeekStaysUntilItsCopyExists_data();
    void unreadableWeekStaysUntilItsCopyExists();
    void readableWeekIsKeptAsStoredAndNotRewritten_data();
    void readableWeekIsKeptAsStoredAndNotRewritten();
    void updateReplacesTheFirstMatchingDayAndSavesTheWholeWeek_data();
    void updateReplacesTheFirstMatchingDayAndSavesTheWholeWeek();
    void unknownDayIsIgnored_data();
    void unknownDayIsIgnored();
    void observersHearOnceBeforeAndOnceAfterEachChange();
    void failedSettingsWriteKeepsTheChangeInMemory();
    void unencodableWeekIsLoggedAndNothingStored();
    void updatesReachTheFileOnDisk();
    void outsideWeekIsLoadedWhenNothingIsUnsaved();
    void unsavedEditWinsOverAnOutsideWeekWhichIsKept();
    void outsideWeekIsKeptOnlyWhenItDiffers_data();
    void outsideWeekIsKeptOnlyWhenItDiffers();
    void outsideWeekWithoutACopyIsNotOverwritten();
    void unreadableOutsideBytesAreKeptAndTheWeekInMemoryStays_data();
    void unreadableOutsideBytesAreKeptAndTheWeekInMemoryStays();
    void weekRemovedFromOutsideIsStoredAgain();
};

void TestScheduleStore::firstLaunchInstallsAndSavesTheDefaultWeek()
{
    DiskFixture f;
    QVERIFY(f.dir.isValid());
    ScheduleStore store(f.settings, f.log, f.clock, f.copiesDir);

    const Week &week = store.schedules();
    QCOMPARE(week.size(), 5);
    for (qsizetype i = 0; i < week.size(); ++i) {
        QCOMPARE(week.at(i).dayOfWeek, i);
        QVERIFY(week.at(i).items.isEmpty());
        QCOMPARE(Calendar::hourMinute(week.at(i).firstBellTime), (Calendar::HourMinute{8, 30}));
        QCOMPARE(week.at(i).firstBellTime, week.first().firstBellTime);
    }
    QCOMPARE(f.storedOnDisk(), std::optional<QByteArray>(encoded(week)));
    QCOMPARE(f.log.lines(), QStringList()); // a missing key is no failure
    QVERIFY(!QFileInfo::exists(f.copiesDir)); // nothing to keep
}

void TestScheduleStore::unreadableValueIsKeptThenReplacedByTheDefaultWeek_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("problem");
    QTest::newRow("not JSON") << QByteArray("not json at all") << QStringLiteral("not valid JSON");
    QTest::newRow("empty bytes") << QByteArray() << QStringLiteral("empty");
    QTest::newRow("unknown type") << QByteArray(
        R"([{"dayOfWeek":0,"firstBellTime":0,"items":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
        R"("type":"EXAM","title":"Алгебра","durationMinutes":45,"iconName":"x"}]}])")
                                  << QStringLiteral("\"type\"");
    QTest::newRow("binary") << QByteArray("\x00\xFF\x01 [", 5) << QStringLiteral("not valid JSON");
}

void TestScheduleStore::unreadableValueIsKeptThenReplacedByTheDefaultWeek()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, problem);
    DiskFixture f;
    QVERIFY(f.settings.setData(key, stored));

    ScheduleStore store(f.settings, f.log, f.clock, f.copiesDir);

    QCOMPARE(f.log.lines().size(), 1);
    QVERIFY2(f.log.lines().first().startsWith(QStringLiteral("Failed to decode schedules: ")),
             qPrintable(f.log.lines().first()));
    QVERIFY2(f.log.lines().first().contains(problem), qPrintable(f.log.lines().first()));
    QCOMPARE(store.schedules().size(), 5);
    QCOMPARE(f.storedOnDisk(), std::optional<QByteArray>(encoded(store.schedules())));
    // The user's bytes survive, named after the clock's time.
    QCOMPARE(filesIn(f.copiesDir), QStringList{QStringLiteral("week-20261212T224200Z.json")});
    QCOMPARE(fileBytes(f.copiesDir + QStringLiteral("/week-20261212T224200Z.json")), stored);
}

void TestScheduleStore::everyFailureKeepsItsOwnCopy()
{
    DiskFixture f;
    const QByteArray first("first unreadable week");
    const QByteArray second("second unreadable week");
    const QByteArray third("third, a minute later");

    QVERIFY(f.settings.setData(key, first));
    {
        ScheduleStore store(f.settings, f.log, f.clock, f.copiesDir);
    }
    QVERIFY(f.settings.setData(key, second));
    {
        ScheduleStore store(f.settings, f.log, f.clock, f.copiesDir);
    } // same second: the name takes a counter
    f.clock.advance(60);
    QVERIFY(f.settings.setData(key, third));
    {
        ScheduleStore store(f.settings, f.log, f.clock, f.copiesDir);
    }

    QCOMPARE(filesIn(f.copiesDir),
             (QStringList{QStringLiteral("week-20261212T224200Z-2.json"), QStringLiteral("week-20261212T224200Z.json"),
                          QStringLiteral("week-20261212T224300Z.json")}));
    QCOMPARE(fileBytes(f.copiesDir + QStringLiteral("/week-20261212T224200Z.json")), first);
    QCOMPARE(fileBytes(f.copiesDir + QStringLiteral("/week-20261212T224200Z-2.json")), second);
    QCOMPARE(fileBytes(f.copiesDir + QStringLiteral("/week-20261212T224300Z.json")), third);
    QCOMPARE(f.log.lines().size(), 3);
}

void TestScheduleStore::unreadableWeekStaysUntilItsCopyExists_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("cause");
    QTest::newRow("copies folder is a file") << QStringLiteral("file") << QStringLiteral("is a file, not a folder");
    QTest::newRow("a parent of the copies folder is a file")
        << QStringLiteral("parent file") << QStringLiteral("is a file, not a folder");
    QTest::newRow("copies folder without access")
        << QStringLiteral("mode 0000") << QString::fromLocal8Bit(std::strerror(EACCES));
}

void TestScheduleStore::unreadableWeekStaysUntilItsCopyExists()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, cause);
    DiskFixture f;
    QString copiesDir = f.copiesDir;
    const ObeyFileModes obey; // as any user would, root included
    QVERIFY(obey.active());
    if (obstacle == QStringLiteral("mode 0000")) {
        QVERIFY(QDir().mkpath(copiesDir));
        QVERIFY(QFile::setPermissions(copiesDir, QFileDevice::Permissions()));
    } else {
        QFile blocker(copiesDir);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        if (obstacle == QStringLiteral("parent file"))
            copiesDir += QStringLiteral("/inner");
    }
    const QByteArray unreadable("{\"the week of a newer build\":");
    QVERIFY(f.settings.setData(key, unreadable));
    const QByteArray fileBefore = fileBytes(f.settings.filePath());

    ScheduleStore store(f.settings, f.log, f.clock, copiesDir);

    // The default week in memory, the stored bytes untouched.
    QCOMPARE(store.schedules().size(), 5);
    for (const DaySchedule &day : store.schedules())
        QVERIFY(day.items.isEmpty());
    QCOMPARE(fileBytes(f.settings.filePath()), fileBefore);
    QCOMPARE(f.log.lines().size(), 2);
    QVERIFY(f.log.lines().at(0).startsWith(QStringLiteral("Failed to decode schedules: ")));
    QVERIFY2(f.log.lines().at(1).startsWith(QStringLiteral("Failed to keep a copy of unreadable schedules: ")),
             qPrintable(f.log.lines().at(1)));
    QVERIFY2(f.log.lines().at(1).contains(cause), qPrintable(f.log.lines().at(1)));
    QVERIFY(!store.hasUnsavedChange()); // the default week is nobody's edit

    // Each edit tries the copy again; while it fails, the save is refused with
    // one line and the edit lives in memory.
    DaySchedule monday = store.schedules().at(0);
    monday.items = {item("Алгебра")};
    store.updateSchedule(0, monday);
    DaySchedule tuesday = store.schedules().at(1);
    tuesday.items = {item("Физика")};
    store.updateSchedule(1, tuesday);
    QCOMPARE(f.log.lines().size(), 4);
    for (const QString &line : f.log.lines().mid(2)) {
        QVERIFY2(line.startsWith(QStringLiteral(
                     "Not saving schedules over the unreadable stored week, which could not be copied: ")),
                 qPrintable(line));
        QVERIFY2(line.contains(cause), qPrintable(line));
    }
    QCOMPARE(fileBytes(f.settings.filePath()), fileBefore);
    QCOMPARE(store.schedules().at(0), monday);
    QCOMPARE(store.schedules().at(1), tuesday);
    QVERIFY(store.hasUnsavedChange());

    // Once the copy can be made, the next edit keeps the bytes and saves the
    // whole week, the refused edits included.
    QVERIFY(
        QFile::setPermissions(f.copiesDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    if (obstacle != QStringLiteral("mode 0000"))
        QVERIFY(QFile::remove(f.copiesDir));
    f.clock.advance(90);
    DaySchedule friday = store.schedules().at(4);
    friday.items = {item("Музыка")};
    store.updateSchedule(4, friday);
    QCOMPARE(f.log.lines().size(), 4);
    QCOMPARE(filesIn(copiesDir), QStringList{QStringLiteral("week-20261212T224330Z.json")});
    QCOMPARE(fileBytes(copiesDir + QStringLiteral("/week-20261212T224330Z.json")), unreadable);
    QCOMPARE(f.storedOnDisk(), std::optional<QByteArray>(encoded(store.schedules())));
    QCOMPARE(store.schedules().at(0), monday);
    QVERIFY(!store.hasUnsavedChange());
}

void TestScheduleStore::readableWeekIsKeptAsStoredAndNotRewritten_data()
{
    QTest::addColumn<Week>("week");
    QTest::newRow("empty array") << Week{};
    QTest::newRow("Wednesday missing") << weekOfDays({0, 1, 3, 4});
    QTest::newRow("day 1 twice") << weekOfDays({0, 1, 1, 2, 3, 4});
    QTest::newRow("out of order") << weekOfDays({4, 0, 1, 2, 3});
    QTest::newRow("unknown numbers") << weekOfDays({7, -1, std::numeric_limits<qint64>::max()});
}

void TestScheduleStore::readableWeekIsKeptAsStoredAndNotRewritten()
{
    QFETCH(Week, week);
    MemorySettingsStore settings;
    QVERIFY(settings.setData(key, encoded(week)));
    RecordingLog log;
    FakeClock clock(now);
    QTemporaryDir dir;

    ScheduleStore store(settings, log, clock, dir.filePath(QStringLiteral("copies")));

    QCOMPARE(store.schedules(), week);
    QCOMPARE(settings.writeCount(), 1); // only the fixture's own write
    QCOMPARE(log.lines(), QStringList());
}

void TestScheduleStore::updateReplacesTheFirstMatchingDayAndSavesTheWholeWeek_data()
{
    QTest::addColumn<Week>("stored");
    QTest::addColumn<qint64>("day");
    QTest::addColumn<int>("replacedPosition");
    QTest::newRow("in order") << weekOfDays({0, 1, 2, 3, 4}) << qint64(2) << 2;
    QTest::newRow("out of order, found by number") << weekOfDays({4, 0, 1, 2, 3}) << qint64(0) << 1;
    QTest::newRow("duplicate, first only") << weekOfDays({0, 1, 1, 2}) << qint64(1) << 1;
    QTest::newRow("Wednesday missing, Thursday found") << weekOfDays({0, 1, 3, 4}) << qint64(3) << 2;
}

void TestScheduleStore::updateReplacesTheFirstMatchingDayAndSavesTheWholeWeek()
{
    QFETCH(Week, stored);
    QFETCH(qint64, day);
    QFETCH(int, replacedPosition);
    MemorySettingsStore settings;
    QVERIFY(settings.setData(key, encoded(stored)));
    RecordingLog log;
    FakeClock clock(now);
    ScheduleStore store(settings, log, clock, QString());

    // The new day is stored as given, even with another number inside.
    const DaySchedule edited{99, Instant{1234.5}, {item("Химия"), item("Перемена", 10)}};
    store.updateSchedule(day, edited);

    Week expected = stored;
    expected[replacedPosition] = edited;
    QCOMPARE(store.schedules(), expected);
    QCOMPARE(settings.writeCount(), 2);
    QCOMPARE(settings.data(key), std::optional<QByteArray>(encoded(expected)));
    QCOMPARE(log.lines(), QStringList());
}

void TestScheduleStore::unknownDayIsIgnored_data()
{
    QTest::addColumn<Week>("stored");
    QTest::addColumn<qint64>("day");
    QTest::newRow("empty week") << Week{} << qint64(0);
    QTest::newRow("Wednesday missing") << weekOfDays({0, 1, 3, 4}) << qint64(2);
    QTest::newRow("beyond Friday") << weekOfDays({0, 1, 2, 3, 4}) << qint64(5);
    QTest::newRow("lowest number") << weekOfDays({0, 1, 2, 3, 4}) << std::numeric_limits<qint64>::min();
}

void TestScheduleStore::unknownDayIsIgnored()
{
    QFETCH(Week, stored);
    QFETCH(qint64, day);
    EventLog events;
    MemorySettingsStore settings(&events);
    QVERIFY(settings.setData(key, encoded(stored)));
    RecordingLog log(&events);
    FakeClock clock(now);
    ScheduleStore store(settings, log, clock, QString());
    QSignalSpy before(&store, &ScheduleStore::schedulesAboutToChange);
    QSignalSpy after(&store, &ScheduleStore::schedulesChanged);
    events.clear();

    store.updateSchedule(day, DaySchedule{day, Instant{1.0}, {item("Биология")}});

    QCOMPARE(store.schedules(), stored);
    QCOMPARE(events.events(), QStringList()); // no write, no message
    QCOMPARE(before.count(), 0);
    QCOMPARE(after.count(), 0);
}

void TestScheduleStore::observersHearOnceBeforeAndOnceAfterEachChange()
{
    MemorySettingsStore settings;
    RecordingLog log;
    FakeClock clock(now);
    ScheduleStore store(settings, log, clock, QString());
    const Week original = store.schedules();

    QStringList heard;
    connect(&store, &ScheduleStore::schedulesAboutToChange, this, [&] {
        // Before: the old week is still in place and not yet saved.
        heard << QStringLiteral("before day 1 has %1 items, %2 writes")
                     .arg(store.schedules().at(1).items.size())
                     .arg(settings.writeCount());
    });
    connect(&store, &ScheduleStore::schedulesChanged, this,
            [&] { heard << QStringLiteral("after day 1 has %1 items").arg(store.schedules().at(1).items.size()); });

    DaySchedule tuesday = original.at(1);
    tuesday.items.append(item("Литература"));
    store.updateSchedule(1, tuesday);
    tuesday.items.append(item("Перемена", 15));
    store.updateSchedule(1, tuesday);

    QCOMPARE(
        heard,
        (QStringList{QStringLiteral("before day 1 has 0 items, 1 writes"), QStringLiteral("after day 1 has 1 items"),
                     QStringLiteral("before day 1 has 1 items, 2 writes"), QStringLiteral("after day 1 has 2 items")}));
}

void TestScheduleStore::failedSettingsWriteKeepsTheChangeInMemory()
{
    MemorySettingsStore settings;
    RecordingLog log;
    FakeClock clock(now);
    ScheduleStore store(settings, log, clock, QString());
    const QByteArray savedBefore = *settings.data(key);

    settings.setFailWrites(true);
    DaySchedule monday = store.schedules().at(0);
    monday.items.append(item("Геометрия"));
    store.updateSchedule(0, monday);

    QCOMPARE(store.schedules().at(0), monday);
    QCOMPARE(settings.data(key), std::optional<QByteArray>(savedBefore));

    // The next successful save carries the earlier change with it.
    settings.setFailWrites(false);
    DaySchedule tuesday = store.schedules().at(1);
    tuesday.items.append(item("История"));
    store.updateSchedule(1, tuesday);
    QCOMPARE(settings.data(key), std::optional<QByteArray>(encoded(store.schedules())));
    QCOMPARE(ScheduleJson::decodeWeek(*settings.data(key)).week->at(0), monday);
}

void TestScheduleStore::unencodableWeekIsLoggedAndNothingStored()
{
    MemorySettingsStore settings;
    RecordingLog log;
    FakeClock clock(now);
    ScheduleStore store(settings, log, clock, QString());
    const QByteArray savedBefore = *settings.data(key);

    const DaySchedule broken{3, Instant{std::numeric_limits<double>::quiet_NaN()}, {}};
    store.updateSchedule(3, broken);

    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().first().startsWith(QStringLiteral("Failed to encode schedules: day 3")),
             qPrintable(log.lines().first()));
    QCOMPARE(settings.writeCount(), 1);
    QCOMPARE(settings.data(key), std::optional<QByteArray>(savedBefore));
    QCOMPARE(store.schedules().at(3).dayOfWeek, 3);
    QVERIFY(std::isnan(store.schedules().at(3).firstBellTime.secondsSinceReferenceDate));
}

void TestScheduleStore::updatesReachTheFileOnDisk()
{
    DiskFixture f;
    {
        ScheduleStore store(f.settings, f.log, f.clock, f.copiesDir);
        DaySchedule friday = store.schedules().at(4);
        friday.items = {item("Музыка"), item("Перемена", 10)};
        store.updateSchedule(4, friday);
        QCOMPARE(f.storedOnDisk(), std::optional<QByteArray>(encoded(store.schedules())));
    }
    // The next launch reads back exactly the week that was saved.
    const std::optional<QByteArray> onDisk = f.storedOnDisk();
    QVERIFY(onDisk);
    ScheduleStore reopened(f.settings, f.log, f.clock, f.copiesDir);
    QCOMPARE(encoded(reopened.schedules()), *onDisk);
    QCOMPARE(reopened.schedules().at(4).items.size(), 2);
    QCOMPARE(f.log.lines(), QStringList());
}

void TestScheduleStore::outsideWeekIsLoadedWhenNothingIsUnsaved()
{
    OutsideFixture f(weekA());
    ScheduleStore store(f.settings, f.log, f.clock, f.copiesDir);
    QSignalSpy before(&store, &ScheduleStore::schedulesAboutToChange);
    QSignalSpy after(&store, &ScheduleStore::schedulesChanged);

    // Nothing changed, or only the store's own save: nothing to load.
    store.reloadIfChangedOutside();
    store.updateSchedule(1, withItem(store.schedules().at(1), "Химия"));
    store.reloadIfChangedOutside();
    QCOMPARE(before.count(), 1);
    QCOMPARE(after.count(), 1);

    QVERIFY(f.settings.setData(key, encoded(weekB())));
    store.reloadIfChangedOutside();
    QCOMPARE(store.schedules(), weekB());
    QCOMPARE(before.count(), 2);
    QCOMPARE(after.count(), 2);

    // The loaded week is the one the store knows: an edit goes over it without a copy.
    store.updateSchedule(3, withItem(store.schedules().at(3), "Музыка"));
    QCOMPARE(f.settings.data(key), std::optional<QByteArray>(encoded(store.schedules())));
    QCOMPARE(store.schedules().at(2), weekB().at(2));
    QVERIFY(!QFileInfo::exists(f.copiesDir));
    QCOMPARE(f.log.lines(), QStringList());
}

void TestScheduleStore::unsavedEditWinsOverAnOutsideWeekWhichIsKept()
{
    OutsideFixture f(weekA());
    ScheduleStore store(f.settings, f.log, f.clock, f.copiesDir);
    f.settings.setFailWrites(true);
    const DaySchedule monday = withItem(store.schedules().at(0), "Геометрия");
    store.updateSchedule(0, monday);
    QVERIFY(store.hasUnsavedChange());
    f.settings.setFailWrites(false);

    QSignalSpy after(&store, &ScheduleStore::schedulesChanged);
    QVERIFY(f.settings.setData(key, encoded(weekB())));
    store.reloadIfChangedOutside();
    QCOMPARE(after.count(), 0);
    QCOMPARE(store.schedules().at(0), monday);

    // The next edit keeps the outside week first, then saves the whole week.
    f.clock.advance(5);
    const DaySchedule tuesday = withItem(store.schedules().at(1), "Литература");
    store.updateSchedule(1, tuesday);
    const QString copy = f.copiesDir + QStringLiteral("/week-replaced-20261212T224205Z.json");
    QCOMPARE(f.log.lines(), QStringList{QStringLiteral("Kept the schedules changed from outside as ") + copy});
    QCOMPARE(fileBytes(copy), encoded(weekB()));
    QCOMPARE(f.settings.data(key), std::optional<QByteArray>(encoded(store.schedules())));
    QCOMPARE(store.schedules().at(0), monday);
    QCOMPARE(store.schedules().at(1), tuesday);
    QVERIFY(!store.hasUnsavedChange());

    // Saved again, the store takes outside changes once more.
    QVERIFY(f.settings.setData(key, encoded(weekA())));
    store.reloadIfChangedOutside();
    QCOMPARE(store.schedules(), weekA());
}

void TestScheduleStore::outsideWeekIsKeptOnlyWhenItDiffers_data()
{
    QTest::addColumn<QString>("outside");
    QTest::addColumn<bool>("kept");
    QTest::newRow("another week") << QStringLiteral("week B") << true;
    QTest::newRow("unreadable bytes") << QStringLiteral("unreadable") << true;
    QTest::newRow("the bytes the store last wrote, written again") << QStringLiteral("same") << false;
    QTest::newRow("the very week the edit saves") << QStringLiteral("result") << false;
}

void TestScheduleStore::outsideWeekIsKeptOnlyWhenItDiffers()
{
    QFETCH(QString, outside);
    QFETCH(bool, kept);
    OutsideFixture f(weekA());
    ScheduleStore store(f.settings, f.log, f.clock, f.copiesDir);
    const DaySchedule monday = withItem(store.schedules().at(0), "Информатика");
    Week result = store.schedules();
    result[0] = monday;
    const QByteArray outsideBytes = outside == QStringLiteral("week B") ? encoded(weekB())
        : outside == QStringLiteral("unreadable")                       ? QByteArray("[{")
        : outside == QStringLiteral("same")                             ? encoded(weekA())
                                                                        : encoded(result);
    // Written from outside with no word to the store (a watcher that has not
    // reported yet, or none at all).
    QVERIFY(f.settings.setData(key, outsideBytes));

    store.updateSchedule(0, monday);

    QCOMPARE(f.settings.data(key), std::optional<QByteArray>(encoded(result)));
    if (kept) {
        QCOMPARE(filesIn(f.copiesDir), QStringList{QStringLiteral("week-replaced-20261212T224200Z.json")});
        QCOMPARE(fileBytes(f.copiesDir + QStringLiteral("/week-replaced-20261212T224200Z.json")), outsideBytes);
        QCOMPARE(f.log.lines().size(), 1);
    } else {
        QVERIFY(!QFileInfo::exists(f.copiesDir));
        QCOMPARE(f.log.lines(), QStringList());
    }
}

void TestScheduleStore::outsideWeekWithoutACopyIsNotOverwritten()
{
    OutsideFixture f(weekA());
    QFile blocker(f.copiesDir);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScheduleStore store(f.settings, f.log, f.clock, f.copiesDir);
    QVERIFY(f.settings.setData(key, encoded(weekB())));

    const DaySchedule monday = withItem(store.schedules().at(0), "Биология");
    store.updateSchedule(0, monday);
    QCOMPARE(f.log.lines().size(), 1);
    QVERIFY2(
        f.log.lines().constFirst().startsWith(
            QStringLiteral("Not saving schedules over the week changed from outside, which could not be copied: \"")
            + f.copiesDir + QStringLiteral("\" is a file, not a folder")),
        qPrintable(f.log.lines().constFirst()));
    QCOMPARE(f.settings.data(key), std::optional<QByteArray>(encoded(weekB())));
    QCOMPARE(store.schedules().at(0), monday);
    QVERIFY(store.hasUnsavedChange());

    QVERIFY(QFile::remove(f.copiesDir));
    store.updateSchedule(0, withItem(store.schedules().at(0), "Химия"));
    QCOMPARE(f.log.lines().size(), 2);
    QCOMPARE(fileBytes(f.copiesDir + QStringLiteral("/week-replaced-20261212T224200Z.json")), encoded(weekB()));
    QCOMPARE(f.settings.data(key), std::optional<QByteArray>(encoded(store.schedules())));
    QCOMPARE(store.schedules().at(0).items.size(), 3);
}

void TestScheduleStore::unreadableOutsideBytesAreKeptAndTheWeekInMemoryStays_data()
{
    QTest::addColumn<bool>("copyPossible");
    QTest::newRow("copy kept") << true;
    QTest::newRow("copy impossible") << false;
}

void TestScheduleStore::unreadableOutsideBytesAreKeptAndTheWeekInMemoryStays()
{
    QFETCH(bool, copyPossible);
    OutsideFixture f(weekA());
    if (!copyPossible) {
        QFile blocker(f.copiesDir);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
    }
    ScheduleStore store(f.settings, f.log, f.clock, f.copiesDir);
    QSignalSpy after(&store, &ScheduleStore::schedulesChanged);
    const QByteArray unreadable("{\"written by\": \"a sync tool\"}");
    QVERIFY(f.settings.setData(key, unreadable));

    store.reloadIfChangedOutside();

    QCOMPARE(store.schedules(), weekA());
    QCOMPARE(after.count(), 0);
    QVERIFY(f.log.lines().constFirst().startsWith(QStringLiteral("Failed to decode schedules: ")));
    if (copyPossible) {
        // Kept, then the week in memory is stored over them.
        QCOMPARE(f.log.lines().size(), 1);
        QCOMPARE(fileBytes(f.copiesDir + QStringLiteral("/week-20261212T224200Z.json")), unreadable);
        QCOMPARE(f.settings.data(key), std::optional<QByteArray>(encoded(weekA())));
        QVERIFY(!store.hasUnsavedChange());
        return;
    }
    QCOMPARE(f.log.lines().size(), 2);
    QVERIFY(f.log.lines().at(1).startsWith(QStringLiteral("Failed to keep a copy of unreadable schedules: ")));
    QCOMPARE(f.settings.data(key), std::optional<QByteArray>(unreadable));
    // The week in memory is now stored nowhere: a later outside week does not
    // replace it, it is kept as a copy when the week in memory is saved.
    QVERIFY(store.hasUnsavedChange());
    QVERIFY(f.settings.setData(key, encoded(weekB())));
    store.reloadIfChangedOutside();
    QCOMPARE(store.schedules(), weekA());
    QVERIFY(QFile::remove(f.copiesDir));
    store.updateSchedule(4, withItem(store.schedules().at(4), "Музыка"));
    QCOMPARE(fileBytes(f.copiesDir + QStringLiteral("/week-replaced-20261212T224200Z.json")), encoded(weekB()));
    QCOMPARE(f.settings.data(key), std::optional<QByteArray>(encoded(store.schedules())));
    QCOMPARE(store.schedules().at(0), weekA().at(0));
}

void TestScheduleStore::weekRemovedFromOutsideIsStoredAgain()
{
    OutsideFixture f(weekA());
    ScheduleStore store(f.settings, f.log, f.clock, f.copiesDir);
    QSignalSpy after(&store, &ScheduleStore::schedulesChanged);
    f.settings.remove(key);

    store.reloadIfChangedOutside();

    QCOMPARE(store.schedules(), weekA());
    QCOMPARE(after.count(), 0);
    QCOMPARE(f.settings.data(key), std::optional<QByteArray>(encoded(weekA())));
    QCOMPARE(f.log.lines(),
             QStringList{QStringLiteral(
                 "Schedules were removed from the settings from outside; saving the week in memory again")});
}

QTEST_GUILESS_MAIN(TestScheduleStore)
#include "test_schedule_store.moc"
