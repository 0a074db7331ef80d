// The day timeline under the zone named by TZ: CTest registers this test once
// per zone. Clock times are checked against the C library's local time; the
// clock-change days use instants worked out from the zone rules.

#include "model/Calendar.h"
#include "tracking/Timeline.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Wraps whole Unix seconds as an Instant. describe() reads the same value back through
// secondsSinceReferenceDate.
Instant unix(qint64 seconds)
{
    return Instant::fromUnixSeconds(double(seconds));
}

constexpr qint64 june15NoonUtc = 1718452800; // 2024-06-15T12:00:00Z

// Builds a day of lessons with the given minute lengths. Titles run "Урок 1", "Урок 2"… and rooms
// run "10", "11"…, both taken from the item count before each append.
DaySchedule dayOf(Instant firstBell, const QList<qint64> &durations)
{
    DaySchedule day;
    day.dayOfWeek = 2;
    day.firstBellTime = firstBell;
    for (qint64 minutes : durations)
        day.items.append(ScheduleItem::create(ScheduleType::Lesson, QStringLiteral("Урок %1").arg(day.items.size() + 1),
                                              QStringLiteral("1%1").arg(day.items.size()), minutes,
                                              QStringLiteral("book.fill")));
    return day;
}

// A first bell whose date, seconds and fraction carry no meaning.
Instant firstBellAt(QDate someDate, QTime wallTime)
{
    // The wall time is resolved in the TZ zone. The extra 0.75 s shows up in describe() if a start
    // is not cut back to the whole minute.
    return Instant::fromUnixSeconds(double(QDateTime(someDate, wallTime, Qt::LocalTime).toSecsSinceEpoch()) + 0.75);
}

// "d hh:mm:ss": days after the local date of `now`, then the local wall time.
QString describe(Instant instant, Instant now)
{
    // A fractional instant is reported as such instead of being formatted, so a fraction leaking
    // from the first bell or from now fails the string comparison.
    if (instant.secondsSinceReferenceDate != std::floor(instant.secondsSinceReferenceDate))
        return QStringLiteral("not a whole second: %1").arg(instant.secondsSinceReferenceDate, 0, 'f', 6);
    // Today is the local date of now, floored to the whole second. The day count is relative to
    // it, so "1 00:15:00" means 00:15 on the next local day.
    const QDate today = QDateTime::fromSecsSinceEpoch(qint64(std::floor(now.unixSeconds())), Qt::LocalTime).date();
    const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(instant.unixSeconds()), Qt::LocalTime);
    return QStringLiteral("%1 %2")
        .arg(today.daysTo(local.date()))
        .arg(local.time().toString(QStringLiteral("HH:mm:ss")));
}

QStringList times(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromLatin1(text);
    return list;
}

// Each range must carry the matching item in the same order, and each start must equal the
// previous end, so no gap or overlap appears between items.
void verifyContiguous(const QList<TimeRangeItem> &ranges, const DaySchedule &day)
{
    QCOMPARE(ranges.size(), day.items.size());
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        QCOMPARE(ranges[i].item, day.items[i]);
        if (i > 0)
            QCOMPARE(ranges[i].startTime, ranges[i - 1].endTime);
    }
}

} // namespace

class TestTimeline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The zone is set only through TZ. The second check makes sure Qt resolved the same zone;
        // otherwise the local-time expectations would be worked out in a different zone from the
        // one the code under test uses.
        QVERIFY2(!qgetenv("TZ").isEmpty(), "run through CTest, which sets TZ");
        QCOMPARE(QTimeZone::systemTimeZoneId(), qgetenv("TZ"));
    }

    void emptyDayGivesNoRanges_data()
    {
        QTest::addColumn<Instant>("firstBell");
        QTest::newRow("ordinary first bell") << firstBellAt(QDate(2024, 1, 1), QTime(8, 30));
        // A NaN first bell with no items must still give no ranges.
        QTest::newRow("unusable first bell") << Instant{std::numeric_limits<double>::quiet_NaN()};
    }

    void emptyDayGivesNoRanges()
    {
        QFETCH(Instant, firstBell);
        // An empty item list gives no ranges, whatever the first bell.
        QVERIFY(calculateTimeRanges(dayOf(firstBell, {}), unix(june15NoonUtc)).isEmpty());
    }

    void placesItemsOnToday_data()
    {
        QTest::addColumn<Instant>("firstBell");
        QTest::addColumn<QList<qint64>>("durations");
        // For n items the list holds n + 1 strings.
        QTest::addColumn<QStringList>("boundaries"); // first start, then every end

        QTest::newRow("45, 10, 45 from 08:30")
            << firstBellAt(QDate(2023, 9, 1), QTime(8, 30)) << QList<qint64>{45, 10, 45}
            << times({"0 08:30:00", "0 09:15:00", "0 09:25:00", "0 10:10:00"});
        QTest::newRow("one item of 45") << firstBellAt(QDate(2030, 5, 6), QTime(8, 30)) << QList<qint64>{45}
                                        << times({"0 08:30:00", "0 09:15:00"});
        QTest::newRow("past midnight into tomorrow")
            << firstBellAt(QDate(2020, 2, 29), QTime(23, 30)) << QList<qint64>{45, 45}
            << times({"0 23:30:00", "1 00:15:00", "1 01:00:00"});
        QTest::newRow("zero-length item") << firstBellAt(QDate(2024, 6, 1), QTime(8, 0)) << QList<qint64>{30, 0, 15}
                                          << times({"0 08:00:00", "0 08:30:00", "0 08:30:00", "0 08:45:00"});
        // 07:59:59.75 is cut back to 07:59:00, not rounded, so a 1-minute item ends at 08:00:00.
        QTest::newRow("seconds of the first bell dropped") << firstBellAt(QDate(1999, 12, 31), QTime(7, 59, 59))
                                                           << QList<qint64>{1} << times({"0 07:59:00", "0 08:00:00"});
        // A -30 minute item ends before it starts, and the next item starts from that earlier end:
        // 08:00 - 30 = 07:30, then + 45 = 08:15.
        QTest::newRow("negative duration runs backwards")
            << firstBellAt(QDate(2024, 6, 1), QTime(8, 0)) << QList<qint64>{-30, 45}
            << times({"0 08:00:00", "0 07:30:00", "0 08:15:00"});
        // Calendar::defaultFirstBell() returns an optional. Only its wall time of 08:30 counts,
        // even though it lies in year 1.
        QTest::newRow("year-1 default first bell") << *Calendar::defaultFirstBell() << QList<qint64>{45, 10}
                                                   << times({"0 08:30:00", "0 09:15:00", "0 09:25:00"});
        // An infinite first bell is replaced by 08:30 on today's date.
        QTest::newRow("unusable first bell falls back to 08:30")
            << Instant{std::numeric_limits<double>::infinity()} << QList<qint64>{45}
            << times({"0 08:30:00", "0 09:15:00"});
    }

    void placesItemsOnToday()
    {
        QFETCH(Instant, firstBell);
        QFETCH(QList<qint64>, durations);
        QFETCH(QStringList, boundaries);

        // A fraction in `now` must not leak into the starts.
        const Instant now = unix(june15NoonUtc).addingTimeInterval(0.375);
        const DaySchedule day = dayOf(firstBell, durations);
        const QList<TimeRangeItem> ranges = calculateTimeRanges(day, now);
        verifyContiguous(ranges, day);
        QStringList actual;
        if (!ranges.isEmpty())
            actual << describe(ranges.first().startTime, now);
        for (const TimeRangeItem &range : ranges) {
            actual << describe(range.endTime, now);
            // Each range spans exactly its minutes times 60 seconds, including zero and negative
            // durations.
            QCOMPARE(range.endTime - range.startTime, double(range.item.durationMinutes * 60));
        }
        QCOMPARE(actual, boundaries);
    }

    // Durations are elapsed time: across a clock change the wall times of the later
    // items shift by the size of the change.
    void clockChangeDay_data()
    {
        QTest::addColumn<Instant>("now");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QList<qint64>>("expectedBoundariesUnix");

        // Rows depend on the zone, with Unix seconds at that zone's transitions. Any zone not
        // listed gets the single "no change" row.
        const QByteArray zone = qgetenv("TZ");
        if (zone == "Europe/Berlin") {
            // 31 March 2024: 02:00 CET becomes 03:00 CEST. 01:30, +60, +60 -> 03:30, 04:30.
            QTest::newRow("spring, from 01:30")
                << unix(1711879200) << 1 << 30 << QList<qint64>{1711845000, 1711848600, 1711852200};
            // A first bell in the gap starts an hour later on the clock.
            QTest::newRow("spring, first bell in the gap")
                << unix(1711879200) << 2 << 30 << QList<qint64>{1711848600, 1711851300};
            // 27 October 2024: 03:00 CEST becomes 02:00 CET. 01:30, +60, +60 -> 02:30 twice.
            QTest::newRow("autumn, from 01:30")
                << unix(1730023200) << 1 << 30 << QList<qint64>{1729985400, 1729989000, 1729992600};
            // 02:30 happens twice, and the earlier one, in CEST, is taken: 1729989000 is 00:30
            // UTC, not the 02:30 CET an hour later.
            QTest::newRow("autumn, first bell in the overlap takes the earlier")
                << unix(1730023200) << 2 << 30 << QList<qint64>{1729989000, 1729991700};
        } else if (zone == "Australia/Lord_Howe") {
            // 6 October 2024: 02:00 becomes 02:30. 01:45, +30 -> 02:45 on the clock.
            QTest::newRow("half-hour spring change")
                << unix(1728172800) << 1 << 45 << QList<qint64>{1728141300, 1728143100};
        } else if (zone == "America/St_Johns") {
            // 10 March 2024: 02:00 NST becomes 03:00 NDT. 01:30, +60 -> 03:30.
            QTest::newRow("spring change") << unix(1710086400) << 1 << 30 << QList<qint64>{1710046800, 1710050400};
        } else if (zone == "Europe/Moscow") {
            // 27 March 2011, the last spring change: 02:00 MSK became 03:00 MSD.
            QTest::newRow("2011 spring change") << unix(1301227200) << 1 << 30 << QList<qint64>{1301178600, 1301182200};
        } else {
            // No clock change: wall time and elapsed time agree on 15 June 2024.
            const qint64 firstBell = QDateTime(QDate(2024, 6, 15), QTime(1, 30), Qt::LocalTime).toSecsSinceEpoch();
            // The first bell instant comes from QDateTime's local time, and the two boundaries
            // give one 60-minute item.
            QTest::newRow("no change") << unix(june15NoonUtc) << 1 << 30 << QList<qint64>{firstBell, firstBell + 3600};
        }
    }

    void clockChangeDay()
    {
        QFETCH(Instant, now);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QList<qint64>, expectedBoundariesUnix);

        QList<qint64> durations;
        for (qsizetype i = 1; i < expectedBoundariesUnix.size(); ++i)
            durations << (expectedBoundariesUnix[i] - expectedBoundariesUnix[i - 1]) / 60;
        const Instant firstBell = Instant::fromUnixSeconds(
            double(QDateTime(QDate(2001, 1, 1), QTime(hour, minute), QTimeZone::systemTimeZone()).toSecsSinceEpoch()));
        const DaySchedule day = dayOf(firstBell, durations);
        const QList<TimeRangeItem> ranges = calculateTimeRanges(day, now);
        verifyContiguous(ranges, day);
        QList<qint64> actual;
        if (!ranges.isEmpty())
            actual << qint64(ranges.first().startTime.unixSeconds());
        for (const TimeRangeItem &range : ranges)
            actual << qint64(range.endTime.unixSeconds());
        // Compares whole Unix seconds, so elapsed durations across the change are checked as
        // instants rather than as wall times.
        QCOMPARE(actual, expectedBoundariesUnix);
    }

    void hugeDurationsSaturate_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<double>("elapsedSeconds");

        constexpr qint64 max = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();
        // max/60 minutes times 60 still fits in qint64. One more minute overflows, and the end
        // must then clamp to the qint64 limit instead of wrapping; the same holds at the negative
        // end.
        QTest::newRow("largest that fits") << max / 60 << double(max / 60 * 60);
        QTest::newRow("one more overflows: saturates") << max / 60 + 1 << double(max);
        QTest::newRow("largest minutes") << max << double(max);
        QTest::newRow("smallest that fits") << min / 60 << double(min / 60 * 60);
        QTest::newRow("one less overflows: saturates") << min / 60 - 1 << double(min);
        QTest::newRow("smallest minutes") << min << double(min);
    }

    void hugeDurationsSaturate()
    {
        QFETCH(qint64, minutes);
        QFETCH(double, elapsedSeconds);

        const Instant now = unix(june15NoonUtc);
        const DaySchedule day = dayOf(firstBellAt(QDate(2024, 1, 1), QTime(8, 30)), {45, minutes, 10});
        const QList<TimeRangeItem> ranges = calculateTimeRanges(day, now);
        verifyContiguous(ranges, day);
        // The huge item starts normally, after the 45-minute first item that begins at 08:30.
        QCOMPARE(describe(ranges[1].startTime, now), QStringLiteral("0 09:15:00"));
        QCOMPARE(ranges[1].endTime, ranges[1].startTime.addingTimeInterval(elapsedSeconds));
        // The next 10-minute item starts at the clamped end and lasts 600 s, so the clamping does
        // not spread to later items.
        QCOMPARE(ranges[2].endTime, ranges[1].endTime.addingTimeInterval(600.0));
    }

    void itemStartingAt_data()
    {
        QTest::addColumn<QList<qint64>>("durations");
        QTest::addColumn<double>("secondsAfterFirstBell");
        QTest::addColumn<int>("expectedIndex"); // -1: none

        QTest::newRow("the first bell") << QList<qint64>{45, 10, 45} << 0.0 << 0;
        QTest::newRow("the end of the first") << QList<qint64>{45, 10, 45} << 2700.0 << 1;
        // 3299.5 s is half a second before the third item's start at 55 minutes (3300 s), and that
        // item is still found.
        QTest::newRow("half a second off") << QList<qint64>{45, 10, 45} << 3299.5 << 2;
        QTest::newRow("inside an item") << QList<qint64>{45, 10, 45} << 1200.0 << -1;
        // 6000 s is the end of the last item, and nothing starts there.
        QTest::newRow("the end of the day") << QList<qint64>{45, 10, 45} << 6000.0 << -1;
        // Items 1 and 2 both start at 2700 s. The zero-length one is passed over for the item that
        // has length.
        QTest::newRow("an empty item is passed over") << QList<qint64>{45, 0, 10} << 2700.0 << 2;
        // When the only item starting at that time is empty, that item is returned.
        QTest::newRow("only an empty item starts there") << QList<qint64>{45, 0} << 2700.0 << 1;
    }

    void itemStartingAt()
    {
        QFETCH(QList<qint64>, durations);
        QFETCH(double, secondsAfterFirstBell);
        QFETCH(int, expectedIndex);

        const Instant now = unix(june15NoonUtc);
        const QList<TimeRangeItem> ranges
            = calculateTimeRanges(dayOf(firstBellAt(QDate(2024, 1, 1), QTime(8, 30)), durations), now);
        const TimeRangeItem *found
            = ::itemStartingAt(ranges, ranges.first().startTime.addingTimeInterval(secondsAfterFirstBell));
        // The returned pointer points into ranges, so its distance from data() is the index.
        QCOMPARE(found ? int(found - ranges.data()) : -1, expectedIndex);
    }

    void unusableNowGivesNoRanges()
    {
        const DaySchedule day = dayOf(firstBellAt(QDate(2024, 1, 1), QTime(8, 30)), {45});
        // A NaN now gives no ranges, even though the day holds an item.
        QVERIFY(calculateTimeRanges(day, Instant{std::numeric_limits<double>::quiet_NaN()}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTimeline)
#include "test_timeline.moc"
