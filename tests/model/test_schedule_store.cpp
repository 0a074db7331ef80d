#include "model/Calendar.h"
#include "model/ScheduleJson.h"
#include "model/ScheduleStore.h"
#include "platform/desktop/IniSettingsStore.h"

#include "support/EventLog.h"
#include "support/FakeClock.h"
#include "support/MemorySettingsStore.h"
#include "support/RecordingLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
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
    IniSettingsStore settings{dir.filePath(QStringLiteral("config/korvalo.ini")), log};
    QString copiesDir = dir.filePath(QStringLiteral("unreadable"));

    // What another program reading the file sees (QSettings caches per process;
    // a copy under a new name is read from disk).
    std::optional<QByteArray> storedOnDisk()
    {
        static int copies = 0;
        const QString copy = dir.filePath(QStringLiteral("reread-%1.ini").arg(++copies));
        if (!QFile::copy(settings.filePath(), copy))
            return std::nullopt;
        RecordingLog quiet;
        return IniSettingsStore(copy, quiet).data(key);
    }
};

} // namespace

class TestScheduleStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstLaunchInstallsAndSavesTheDefaultWeek();
    void unreadableValueIsKeptThenReplacedByTheDefaultWeek_data();
    void unreadableValueIsKeptThenReplacedByTheDefaultWeek();
    void everyFailureKeepsItsOwnCopy();
    void unwritableCopiesFolderIsLoggedAndLoadingGoesOn();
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
    QCOMPARE(f.log.lines(), QStringList());     // a missing key is no failure
    QVERIFY(!QFileInfo::exists(f.copiesDir));    // nothing to keep
}

void TestScheduleStore::unreadableValueIsKeptThenReplacedByTheDefaultWeek_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("problem");
    QTest::newRow("not JSON") << QByteArray("not json at all") << QStringLiteral("not valid JSON");
    QTest::newRow("empty bytes") << QByteArray() << QStringLiteral("empty");
    QTest::newRow("unknown type")
        << QByteArray(R"([{"dayOfWeek":0,"firstBellTime":0,"items":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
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
    QVERIFY2(f.log.lines().first().startsWith(QStringLiteral("Failed to decode schedules: ")), qPrintable(f.log.lines().first()));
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
    { ScheduleStore store(f.settings, f.log, f.clock, f.copiesDir); }
    QVERIFY(f.settings.setData(key, second));
    { ScheduleStore store(f.settings, f.log, f.clock, f.copiesDir); } // same second: the name takes a counter
    f.clock.advance(60);
    QVERIFY(f.settings.setData(key, third));
    { ScheduleStore store(f.settings, f.log, f.clock, f.copiesDir); }

    QCOMPARE(filesIn(f.copiesDir), (QStringList{QStringLiteral("week-20261212T224200Z-2.json"),
                                                QStringLiteral("week-20261212T224200Z.json"),
                                                QStringLiteral("week-20261212T224300Z.json")}));
    QCOMPARE(fileBytes(f.copiesDir + QStringLiteral("/week-20261212T224200Z.json")), first);
    QCOMPARE(fileBytes(f.copiesDir + QStringLiteral("/week-20261212T224200Z-2.json")), second);
    QCOMPARE(fileBytes(f.copiesDir + QStringLiteral("/week-20261212T224300Z.json")), third);
    QCOMPARE(f.log.lines().size(), 3);
}

void TestScheduleStore::unwritableCopiesFolderIsLoggedAndLoadingGoesOn()
{
    DiskFixture f;
    // A regular file where the folder should be: no one, root included, can create it.
    QFile blocker(f.copiesDir);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(f.settings.setData(key, QByteArray("{")));

    ScheduleStore store(f.settings, f.log, f.clock, f.copiesDir + QStringLiteral("/inner"));

    QCOMPARE(f.log.lines().size(), 2);
    QVERIFY(f.log.lines().at(0).startsWith(QStringLiteral("Failed to decode schedules: ")));
    QVERIFY2(f.log.lines().at(1).startsWith(QStringLiteral("Failed to keep a copy of unreadable schedules: ")),
             qPrintable(f.log.lines().at(1)));
    QCOMPARE(store.schedules().size(), 5);
    QCOMPARE(f.storedOnDisk(), std::optional<QByteArray>(encoded(store.schedules())));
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
    connect(&store, &ScheduleStore::schedulesChanged, this, [&] {
        heard << QStringLiteral("after day 1 has %1 items").arg(store.schedules().at(1).items.size());
    });

    DaySchedule tuesday = original.at(1);
    tuesday.items.append(item("Литература"));
    store.updateSchedule(1, tuesday);
    tuesday.items.append(item("Перемена", 15));
    store.updateSchedule(1, tuesday);

    QCOMPARE(heard, (QStringList{QStringLiteral("before day 1 has 0 items, 1 writes"),
                                 QStringLiteral("after day 1 has 1 items"),
                                 QStringLiteral("before day 1 has 1 items, 2 writes"),
                                 QStringLiteral("after day 1 has 2 items")}));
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
    QVERIFY2(log.lines().first().startsWith(QStringLiteral("Failed to encode schedules: day 3")), qPrintable(log.lines().first()));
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

QTEST_GUILESS_MAIN(TestScheduleStore)
#include "test_schedule_store.moc"
