// The demo's sample week: five school days of real subjects, and Monday built
// around "now" so that a lesson is running whenever the demo starts.
#include "DemoWeek.h"
#include "VolatileSettingsStore.h"

#include "model/Calendar.h"
#include "model/ScheduleJson.h"
#include "model/ScheduleStore.h"
#include "support/FakeClock.h"
#include "support/RecordingLog.h"
#include "tracking/Timeline.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

// Lets Instant serve as a QTest data column.
Q_DECLARE_METATYPE(Instant)

namespace {

// Builds an instant from local wall-clock time. The extra 0.25 seconds keeps each instant off a
// whole-second boundary.
Instant localTime(int year, int month, int day, int hour, int minute, int second)
{
    const QDateTime local(QDate(year, month, day), QTime(hour, minute, second));
    return Instant::fromUnixSeconds(double(local.toSecsSinceEpoch()) + 0.25);
}

} // namespace

class TestShellDemoWeek : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Besides a school morning, rows fall on a weekend and at both edges of a day. Whatever the
    // time, the demo's Monday must place a lesson around it.
    void aLessonRunsNow_data()
    {
        QTest::addColumn<Instant>("now");
        QTest::newRow("school morning") << localTime(2026, 3, 2, 9, 5, 0);
        QTest::newRow("on a Saturday evening") << localTime(2026, 3, 7, 19, 42, 31);
        QTest::newRow("just after midnight") << localTime(2026, 3, 3, 0, 3, 10);
        QTest::newRow("the first second of the day") << localTime(2026, 3, 3, 0, 0, 0);
        QTest::newRow("twenty past midnight") << localTime(2026, 3, 3, 0, 20, 0);
        QTest::newRow("just before midnight") << localTime(2026, 3, 3, 23, 59, 59);
    }

    void aLessonRunsNow()
    {
        QFETCH(Instant, now);
        // The week depends on now: Monday is built from the instant passed in.
        const Week week = demoWeek(now);
        QCOMPARE(week.size(), 5);
        // Monday is day 0, as the day loop in theWeekIsASchoolWeek confirms.
        QCOMPARE(week.constFirst().dayOfWeek, 0);

        // As the tracker places Monday when the demo starts it.
        const QList<TimeRangeItem> ranges = calculateTimeRanges(week.constFirst(), now);
        QVERIFY(!ranges.isEmpty());
        const TimeRangeItem &first = ranges.constFirst();
        QCOMPARE(first.item.type, ScheduleType::Lesson);
        // On failure, the message prints start, end and now as seconds since the reference date.
        QVERIFY2(first.startTime <= now && now < first.endTime,
                 qPrintable(QStringLiteral("first lesson %1..%2, now %3")
                                .arg(first.startTime.secondsSinceReferenceDate)
                                .arg(first.endTime.secondsSinceReferenceDate)
                                .arg(now.secondsSinceReferenceDate)));
        // Well inside it, so the countdown has a while to run.
        QVERIFY(first.endTime - now > 20 * 60);
    }

    void theWeekIsASchoolWeek()
    {
        // Any now works here; 10:00 is only needed because Monday's layout depends on it.
        const Week week = demoWeek(localTime(2026, 3, 2, 10, 0, 0));
        QStringList subjects;
        for (int day = 0; day < week.size(); ++day) {
            const DaySchedule &schedule = week.at(day);
            // Days come in order, each dayOfWeek equal to its index, 0 to 4.
            QCOMPARE(schedule.dayOfWeek, day);
            QVERIFY(schedule.items.size() >= 5);
            // Lessons and breaks take turns, starting and ending with a lesson.
            for (int i = 0; i < schedule.items.size(); ++i) {
                const ScheduleItem &item = schedule.items.at(i);
                // Even positions are lessons and odd ones breaks. Since the last item is a lesson,
                // each day has an odd count; for example, 5 items means 3 lessons and 2 breaks.
                QCOMPARE(item.type, i % 2 == 0 ? ScheduleType::Lesson : ScheduleType::Break);
                QVERIFY(item.durationMinutes > 0);
                if (item.type == ScheduleType::Lesson) {
                    subjects.append(item.title);
                    QVERIFY(!item.iconName.isEmpty());
                } else {
                    QCOMPARE(item.title, QStringLiteral("Перемена"));
                    QCOMPARE(item.iconName, QStringLiteral("cup.and.saucer.fill"));
                    QVERIFY(!item.room.has_value());
                }
            }
            QCOMPARE(schedule.items.constLast().type, ScheduleType::Lesson);
            // Monday is left out because its first bell is set from now; every other day starts at
            // 8:30.
            if (day > 0)
                QCOMPARE(Calendar::hourMinute(schedule.firstBellTime), (Calendar::HourMinute{8, 30}));
        }
        // Collected across all five days, so each subject must appear on at least one day.
        for (const char *subject : {"Алгебра", "Русский язык", "Литература", "История", "Физика", "Английский язык",
                                    "Биология", "Физкультура"})
            QVERIFY2(subjects.contains(QString::fromUtf8(subject)), subject);
    }

    void theStoreLoadsItFromMemoryOnly()
    {
        // What --demo does: the week goes into volatile settings in its stored
        // form and the store loads it from there like a user's week.
        FakeClock clock(localTime(2026, 3, 2, 10, 0, 0));
        RecordingLog log;
        VolatileSettingsStore settings;
        const Week week = demoWeek(clock.now());
        const ScheduleJson::EncodeResult encoded = ScheduleJson::encodeWeek(week);
        QVERIFY(encoded.bytes);
        // Stored under the store's own save key, in the bytes ScheduleJson produced, as the app
        // would find a user's saved week.
        QVERIFY(settings.setData(ScheduleStore::saveKey, *encoded.bytes));

        QTemporaryDir copies;
        ScheduleStore store(settings, log, clock, copies.path());
        // Equality with the original week shows that encoding and loading lose nothing.
        QCOMPARE(store.schedules(), week);

        DaySchedule monday = store.schedules().constFirst();
        monday.items.removeFirst();
        // Dropping Monday's first lesson and saving must write the re-encoded week back into the
        // same volatile store.
        store.updateSchedule(0, monday);
        QCOMPARE(ScheduleJson::decodeWeek(settings.data(ScheduleStore::saveKey).value()).week->constFirst(), monday);
    }

    // String and data values under one key are separate kinds: writing one replaces the other, and
    // reading the other kind then gives nothing.
    void volatileSettingsKeepKinds()
    {
        VolatileSettingsStore settings;
        QVERIFY(!settings.data(QStringLiteral("k")).has_value());
        QVERIFY(settings.setString(QStringLiteral("k"), QStringLiteral("blue")));
        QCOMPARE(settings.string(QStringLiteral("k")), std::optional<QString>(QStringLiteral("blue")));
        QVERIFY(!settings.data(QStringLiteral("k")).has_value());
        QVERIFY(settings.setData(QStringLiteral("k"), QByteArray("[]")));
        QCOMPARE(settings.data(QStringLiteral("k")), std::optional<QByteArray>(QByteArray("[]")));
        QVERIFY(!settings.string(QStringLiteral("k")).has_value());
    }
};

QTEST_GUILESS_MAIN(TestShellDemoWeek)
#include "test_shell_demo_week.moc"
