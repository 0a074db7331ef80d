// When the school day starts and stops itself, under the zone named by TZ:
// CTest registers this test once per zone. Days and times are local wall
// times; the expected instants come from the C library's local time.

#include "tracking/AutoStartDecision.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtTest>

#include <optional>

// Declared before any use: a use before the declaration instantiates Qt's
// default, which a Release build then rejects as a late specialization.
Q_DECLARE_METATYPE(AutoStartMemory)
Q_DECLARE_METATYPE(RunningTracking)
Q_DECLARE_METATYPE(SchoolLife::Settings)

namespace {

using Action = AutoStartStep::Action;

// 2024-04-01 is a Monday; 2024-03-31, the Sunday before, is a clock change in
// Europe/Berlin and 2024-04-07 one in Australia/Lord_Howe.
const QDate monday(2024, 4, 1);

// Reads a "HH:mm:ss" wall time on that date in the zone set by TZ and keeps whole Unix seconds.
Instant local(QDate date, const char *time)
{
    const QDateTime wall(date, QTime::fromString(QString::fromLatin1(time), QStringLiteral("HH:mm:ss")), Qt::LocalTime);
    return Instant::fromUnixSeconds(double(wall.toSecsSinceEpoch()));
}

Instant firstBell(int hour, int minute)
{
    // Only the wall time of a stored first bell counts, never its date.
    return local(QDate(2001, 1, 1), qPrintable(QTime(hour, minute).toString(QStringLiteral("HH:mm:ss"))));
}

// Every item gets the same title and no room, so only its type and its minutes matter to the
// decision.
DaySchedule day(qint64 dayOfWeek, Instant bell, const QList<std::pair<ScheduleType, qint64>> &items)
{
    // Items follow the bell in the order given: Monday's 08:30 plus 45, 10 and 45 minutes ends at
    // 10:10.
    DaySchedule d{dayOfWeek, bell, {}};
    for (const auto &[type, minutes] : items)
        d.items.append(
            ScheduleItem::create(type, QStringLiteral("Пункт"), std::nullopt, minutes, QStringLiteral("book.fill")));
    return d;
}

// Monday 08:30–10:10 (lesson, break, lesson); Tuesday empty; Wednesday one
// lesson from 00:10; Thursday one from 08:00; Friday one from 13:00.
Week schoolWeek()
{
    using enum ScheduleType;
    // Days are numbered 0 to 4 with none for the weekend, so weekend rows can only wait for the
    // next day.
    return {day(0, firstBell(8, 30), {{Lesson, 45}, {Break, 10}, {Lesson, 45}}), day(1, firstBell(8, 30), {}),
            day(2, firstBell(0, 10), {{Lesson, 45}}), day(3, firstBell(8, 0), {{Lesson, 45}}),
            day(4, firstBell(13, 0), {{Lesson, 45}})};
}

// Gives the empty value the exact std::optional<Instant> type the column needs; a bare nullopt
// would not match it.
std::optional<Instant> none()
{
    return std::nullopt;
}

} // namespace

class TestAutoStartDecision : public QObject
{
    Q_OBJECT

private slots:
    // The expected instants come from local(), so TZ must name the same zone Qt reports as the
    // system zone.
    void initTestCase()
    {
        QVERIFY2(!qgetenv("TZ").isEmpty(), "run through CTest, which sets TZ");
        QCOMPARE(QTimeZone::systemTimeZoneId(), qgetenv("TZ"));
    }

    void decides_data()
    {
        QTest::addColumn<Instant>("now");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("lead");
        QTest::addColumn<AutoStartMemory>("memory");
        QTest::addColumn<RunningTracking>("tracking");
        QTest::addColumn<int>("action");
        QTest::addColumn<qint64>("dayOfWeek");
        QTest::addColumn<std::optional<Instant>>("decideAgainAt");

        const QDate tuesday = monday.addDays(1);
        const QDate wednesday = monday.addDays(2);
        const QDate thursday = monday.addDays(3);
        const QDate saturday = monday.addDays(5);
        const QDate sunday = monday.addDays(6);
        const QDate dstSunday = monday.addDays(-1);
        const AutoStartMemory nothing;
        const RunningTracking idle;
        // Actions are stored as ints so that the column and QCOMPARE work with a plain type.
        const auto start = int(Action::Start);
        const auto stop = int(Action::Stop);
        const auto wait = int(Action::None);
        // Most rows decide again at the start of the next local day.
        const std::optional<Instant> tuesdayMidnight = local(tuesday, "00:00:00");

        // Switched off: no action, no day (-1) and no time to decide again.
        QTest::newRow("off") << local(monday, "09:00:00") << false << 15 << nothing << idle << wait << qint64(-1)
                             << none();
        // A 15-minute lead before the 08:30 bell puts the next decision at 08:15.
        QTest::newRow("before the lead: wait for it") << local(monday, "07:00:00") << true << 15 << nothing << idle
                                                      << wait << qint64(-1) << std::optional(local(monday, "08:15:00"));
        QTest::newRow("at the lead") << local(monday, "08:15:00") << true << 15 << nothing << idle << start << qint64(0)
                                     << tuesdayMidnight;
        // A 60-minute lead moves it to 07:30.
        QTest::newRow("a longer lead") << local(monday, "07:00:00") << true << 60 << nothing << idle << wait
                                       << qint64(-1) << std::optional(local(monday, "07:30:00"));
        // Any time from the lead up to the end starts the day. 10:09:59 is still inside, while
        // 10:10:00, the end itself, is not.
        QTest::newRow("woken from suspend during a lesson")
            << local(monday, "09:40:00") << true << 15 << nothing << idle << start << qint64(0) << tuesdayMidnight;
        QTest::newRow("woken in the last second")
            << local(monday, "10:09:59") << true << 15 << nothing << idle << start << qint64(0) << tuesdayMidnight;
        QTest::newRow("woken after the day ended")
            << local(monday, "10:10:00") << true << 15 << nothing << idle << wait << qint64(-1) << tuesdayMidnight;
        // Tracking that ended without the pupil (the app quit at logout, a
        // reboot) is not a stop: the next start within the day resumes it.
        QTest::newRow("started by itself, the app quit: a re-login resumes")
            << local(monday, "08:40:00") << true << 15 << nothing << idle << start << qint64(0) << tuesdayMidnight;
        // A stop dated today keeps the day from starting until midnight, whether it is before, at
        // or after the lead.
        QTest::newRow("stopped by the pupil today")
            << local(monday, "08:20:00") << true << 15 << AutoStartMemory{monday} << idle << wait << qint64(-1)
            << tuesdayMidnight;
        QTest::newRow("stopped by the pupil today, a re-login later that day")
            << local(monday, "09:40:00") << true << 15 << AutoStartMemory{monday} << idle << wait << qint64(-1)
            << tuesdayMidnight;
        // A stop dated yesterday has no effect.
        QTest::newRow("stopped by the pupil the day before")
            << local(monday, "08:20:00") << true << 15 << AutoStartMemory{monday.addDays(-1)} << idle << start
            << qint64(0) << tuesdayMidnight;
        QTest::newRow("stopped by the pupil today, before the lead")
            << local(monday, "07:00:00") << true << 15 << AutoStartMemory{monday} << idle << wait << qint64(-1)
            << tuesdayMidnight;
        // Tuesday has no items, so the only thing left is to decide again at Wednesday's midnight.
        QTest::newRow("a day without items") << local(tuesday, "08:00:00") << true << 15 << nothing << idle << wait
                                             << qint64(-1) << std::optional(local(wednesday, "00:00:00"));
        // Wednesday's 00:10 bell less 15 minutes falls on Tuesday at 23:55, so Wednesday's
        // midnight is already past the lead and starts day 2.
        QTest::newRow("a lead that reaches into the day before")
            << local(wednesday, "00:00:00") << true << 15 << nothing << idle << start << qint64(2)
            << std::optional(local(thursday, "00:00:00"));
        // The 08:00 bell less 5 minutes gives 07:55.
        QTest::newRow("a short lead") << local(thursday, "07:54:00") << true << 5 << nothing << idle << wait
                                      << qint64(-1) << std::optional(local(thursday, "07:55:00"));
        QTest::newRow("Saturday") << local(saturday, "09:00:00") << true << 15 << nothing << idle << wait << qint64(-1)
                                  << std::optional(local(sunday, "00:00:00"));
        // The day after this Sunday is the following week's Monday, monday plus seven days.
        QTest::newRow("Sunday, then Monday") << local(sunday, "23:00:00") << true << 15 << nothing << idle << wait
                                             << qint64(-1) << std::optional(local(monday.addDays(7), "00:00:00"));
        // Even across a clock change the next decision is at local midnight, computed from the
        // local wall time rather than a fixed 24 hours.
        QTest::newRow("a Sunday with a clock change") << local(dstSunday, "12:00:00") << true << 15 << nothing << idle
                                                      << wait << qint64(-1) << std::optional(local(monday, "00:00:00"));
        QTest::newRow("the Saturday before a clock change")
            << local(dstSunday.addDays(-1), "23:30:00") << true << 15 << nothing << idle << wait << qint64(-1)
            << std::optional(local(dstSunday, "00:00:00"));
        // After the change the lead is still 08:15 local time, not shifted by an hour.
        QTest::newRow("the Monday after a clock change")
            << local(monday, "00:00:00") << true << 15 << nothing << idle << wait << qint64(-1)
            << std::optional(local(monday, "08:15:00"));
        // A 30-minute lead before 08:30 gives 08:00, under the zone whose clocks change on the
        // Sunday before.
        QTest::newRow("the Monday after another zone's change")
            << local(monday.addDays(7), "06:00:00") << true << 30 << nothing << idle << wait << qint64(-1)
            << std::optional(local(monday.addDays(7), "08:00:00"));

        // Tracking the rows call started by itself, with Monday's 10:10 as its third value.
        const RunningTracking automatic{true, true, local(monday, "10:10:00")};
        // Half an hour after 10:10 is 10:40; a second before it, the step waits until then.
        QTest::newRow("started by itself, within the half hour")
            << local(monday, "10:39:59") << true << 15 << nothing << automatic << wait << qint64(-1)
            << std::optional(local(monday, "10:40:00"));
        QTest::newRow("started by itself, half an hour after the end")
            << local(monday, "10:40:00") << true << 15 << nothing << automatic << stop << qint64(-1) << tuesdayMidnight;
        // Woken the next morning, it stops at once; the next decision is Wednesday's midnight
        // because Tuesday has no items.
        QTest::newRow("started by itself, woken the next morning")
            << local(tuesday, "07:00:00") << true << 15 << nothing << automatic << stop << qint64(-1)
            << std::optional(local(wednesday, "00:00:00"));
        // With false as the second value the tracking counts as started by hand, and no row stops
        // it.
        QTest::newRow("started by hand is never stopped")
            << local(monday, "23:00:00") << true << 15 << nothing
            << RunningTracking{true, false, local(monday, "10:10:00")} << wait << qint64(-1) << tuesdayMidnight;
        QTest::newRow("started by hand before the lead")
            << local(monday, "08:00:00") << true << 15 << nothing
            << RunningTracking{true, false, local(monday, "10:10:00")} << wait << qint64(-1) << tuesdayMidnight;
    }

    void decides()
    {
        QFETCH(Instant, now);
        QFETCH(bool, enabled);
        QFETCH(int, lead);
        QFETCH(AutoStartMemory, memory);
        QFETCH(RunningTracking, tracking);
        QFETCH(int, action);
        QFETCH(qint64, dayOfWeek);
        QFETCH(std::optional<Instant>, decideAgainAt);

        const AutoStartStep step
            = decideAutoStart(schoolWeek(), now, AutoStartSettings{enabled, lead}, memory, tracking);
        QCOMPARE(int(step.action), action);
        QCOMPARE(step.dayOfWeek, dayOfWeek);
        // Shows instants as local ISO times so a failing row prints something readable; the exact
        // compare below then also catches differences of less than a second, which the text drops.
        const auto describe = [](std::optional<Instant> at) {
            return at ? QDateTime::fromSecsSinceEpoch(qint64(at->unixSeconds()), Qt::LocalTime).toString(Qt::ISODate)
                      : QStringLiteral("never");
        };
        QCOMPARE(describe(step.decideAgainAt), describe(decideAgainAt));
        QCOMPARE(step.decideAgainAt, decideAgainAt);
    }

    // The tracked day decides: the bell offset moves the start, a shortened day
    // ends sooner, a day off or holidays keep it from starting at all.
    void followsTheSchoolLife_data()
    {
        using namespace SchoolLife;
        QTest::addColumn<Instant>("now");
        QTest::addColumn<SchoolLife::Settings>("schoolLife");
        QTest::addColumn<int>("action");
        QTest::addColumn<std::optional<Instant>>("decideAgainAt");

        const auto start = int(AutoStartStep::Action::Start);
        const auto wait = int(AutoStartStep::Action::None);
        const std::optional<Instant> tuesdayMidnight = local(monday.addDays(1), "00:00:00");
        // Builds school-life settings from a bell offset in seconds, an optional override for one
        // date and ranges of days off.
        const auto settings = [](int offset, std::optional<TodayOverride> change, QList<DaysOffRange> daysOff) {
            Settings s;
            s.bellOffsetSeconds = offset;
            s.todayOverride = change;
            s.daysOff = daysOff;
            return s;
        };

        // The bell moves to 08:25, so the 15-minute lead falls at 08:10.
        QTest::newRow("bell 5 min early: the lead comes sooner")
            << local(monday, "07:00:00") << settings(-300, {}, {}) << wait << std::optional(local(monday, "08:10:00"));
        // The bell moves to 08:30:40, so the lead falls at 08:15:40.
        QTest::newRow("bell 40 s late: not yet at 08:15")
            << local(monday, "08:15:00") << settings(40, {}, {}) << wait << std::optional(local(monday, "08:15:40"));
        // The end moves to 10:10:40, so 10:10:20 is still inside the day and starts it.
        QTest::newRow("bell 40 s late: after the last bell as stored")
            << local(monday, "10:10:20") << settings(40, {}, {}) << start << tuesdayMidnight;
        // The shortened day is already over at 09:45, though the stored day runs to 10:10.
        QTest::newRow("a shortened day is over sooner")
            << local(monday, "09:45:00") << settings(0, TodayOverride{monday, ShortenedDay{30, std::nullopt}}, {})
            << wait << tuesdayMidnight;
        // An override counts only on its own date: today's day off keeps the day from starting,
        // and yesterday's does nothing.
        QTest::newRow("a day off today") << local(monday, "08:20:00")
                                         << settings(0, TodayOverride{monday, DayOffToday{}}, {}) << wait
                                         << tuesdayMidnight;
        QTest::newRow("yesterday's day off is gone")
            << local(monday, "08:20:00") << settings(0, TodayOverride{monday.addDays(-1), DayOffToday{}}, {}) << start
            << tuesdayMidnight;
        // The holidays run from the Friday before to the Friday after. The step still decides
        // again at the next midnight rather than jumping past them.
        QTest::newRow("holidays") << local(monday, "07:00:00")
                                  << settings(
                                         0, {},
                                         {{monday.addDays(-3), monday.addDays(4), QStringLiteral("Весенние каникулы")}})
                                  << wait << tuesdayMidnight;
        // A range that ends the day before leaves Monday a normal school day.
        QTest::newRow("the day after the holidays")
            << local(monday, "08:20:00") << settings(0, {}, {{monday.addDays(-9), monday.addDays(-1), QString()}})
            << start << tuesdayMidnight;
    }

    // Same week, lead of 15 minutes, no stop dated today and no running tracking; the day is 0
    // exactly when the step starts it.
    void followsTheSchoolLife()
    {
        QFETCH(Instant, now);
        QFETCH(SchoolLife::Settings, schoolLife);
        QFETCH(int, action);
        QFETCH(std::optional<Instant>, decideAgainAt);

        const AutoStartStep step
            = decideAutoStart(schoolWeek(), now, AutoStartSettings{true, 15}, {}, RunningTracking{}, schoolLife);
        QCOMPARE(int(step.action), action);
        QCOMPARE(step.dayOfWeek, action == int(AutoStartStep::Action::Start) ? qint64(0) : qint64(-1));
        QCOMPARE(step.decideAgainAt, decideAgainAt);
    }

    // Whatever is stored, the lead is one of the choices the sheet offers.
    void leadIsOneOfTheChoices_data()
    {
        // validLead() accepts 5 and 60 as stored and maps any value not offered to 15.
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("lead");
        QTest::newRow("5") << qint64(5) << 5;
        QTest::newRow("60") << qint64(60) << 60;
        QTest::newRow("7 is not offered") << qint64(7) << 15;
        QTest::newRow("negative") << qint64(-15) << 15;
        // The low bits are 5, so this row also checks that the stored value is not cut down to 32
        // bits before it is checked.
        QTest::newRow("beyond 32 bits") << (qint64(1) << 32 | 5) << 15;
    }

    void leadIsOneOfTheChoices()
    {
        QFETCH(qint64, stored);
        QFETCH(int, lead);
        QCOMPARE(AutoStartSettings::validLead(stored), lead);
    }

    // An instant no calendar can place decides nothing and never spins.
    void unplaceableNow()
    {
        // An infinite instant gives no action and no next time, so a caller that waits for
        // decideAgainAt is never woken in a loop.
        const AutoStartStep step = decideAutoStart(schoolWeek(), Instant{std::numeric_limits<double>::infinity()},
                                                   AutoStartSettings{true, 15}, {}, {});
        QCOMPARE(int(step.action), int(Action::None));
        QVERIFY(!step.decideAgainAt);
    }
};

// Runs under a QCoreApplication; the moc include is needed because the Q_OBJECT class is defined
// in this .cpp.
QTEST_GUILESS_MAIN(TestAutoStartDecision)
#include "test_auto_start_decision.moc"
