// The calendar under the zone named by TZ: CTest registers this test once per zone.
// Expected instants were worked out from the zone rules (IANA data) independently
// of the code; the year-round checks compare with the C library's local time.

#include "model/Calendar.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

QByteArray zoneUnderTest()
{
    // Returns TZ exactly as CTest set it for this run. Outside CTest it is empty, and initTestCase
    // stops the run on that.
    return qgetenv("TZ");
}

bool inZone(const char *zone)
{
    // A byte-for-byte match with TZ, so each data function builds the rows of exactly one zone. A
    // zone with no branch gets only the rows added after the branches.
    return zoneUnderTest() == zone;
}

Instant unix(qint64 seconds)
{
    // Lets the tables be written as whole Unix seconds, while fractions are added with
    // addingTimeInterval where a row needs them.
    return Instant::fromUnixSeconds(double(seconds));
}

QDateTime libcLocal(Instant instant)
{
    // The C library's local time is the independent reference for the year-round checks. Flooring
    // instead of truncating sends a negative fraction to the earlier second: -0.5 becomes -1, not
    // 0.
    return QDateTime::fromSecsSinceEpoch(qint64(std::floor(instant.unixSeconds())), Qt::LocalTime);
}

// 08:30 UTC on that day is this value plus 30600, the -62135565000 that
// defaultFirstBellIsHalfPastEightOnYearOne expects when TZ is UTC.
constexpr qint64 yearOneMidnightUtc = -62135596800; // 0001-01-01T00:00:00Z
constexpr qint64 june15NoonUtc = 1718452800; // 2024-06-15T12:00:00Z

} // namespace

class TestCalendar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without TZ the zone-specific rows would all be skipped, and the run would pass while
        // checking almost nothing.
        QVERIFY2(!zoneUnderTest().isEmpty(), "run through CTest, which sets TZ");
        // Makes sure Qt and the C library read the same zone as TZ names. Otherwise the rows
        // picked by inZone could disagree with what Calendar and libcLocal see.
        QCOMPARE(QTimeZone::systemTimeZoneId(), zoneUnderTest());
    }

    void hourMinute_data()
    {
        QTest::addColumn<Instant>("instant");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");

        // Seconds and fractions never round up into the next minute.
        const Instant almostNine = unix(june15NoonUtc).addingTimeInterval(-3 * 3600 - 0.25);
        // almostNine is 12:00:00 minus 3 h 0.25 s, which is 08:59:59.75 UTC. It must read 08:59,
        // so the fraction and the 59 seconds are dropped, not rounded.
        if (inZone("UTC")) {
            QTest::newRow("noon") << unix(june15NoonUtc) << 12 << 0;
            QTest::newRow("last fraction before nine") << almostNine << 8 << 59;
            // One second before the epoch is 23:59:59 on the last day of 1969, so negative seconds
            // must give the previous day's clock.
            QTest::newRow("before 1970") << unix(-1) << 23 << 59;
            QTest::newRow("year 1 midnight") << unix(yearOneMidnightUtc) << 0 << 0;
            // -0.5 is 23:59:59.5. Truncating toward zero would give 00:00 instead of 23:59.
            QTest::newRow("fraction before 1970 rounds down") << Instant::fromUnixSeconds(-0.5) << 23 << 59;
        } else if (inZone("Europe/Moscow")) {
            // Moscow keeps +03:00 all year, so 12:00 UTC reads 15:00.
            QTest::newRow("noon UTC") << unix(june15NoonUtc) << 15 << 0;
            // Local mean time +02:30:17: one second past midnight UTC is 02:30:18...
            QTest::newRow("year 1 +02:30:17") << unix(yearOneMidnightUtc + 1) << 2 << 30;
            // ...and 29 seconds later it is 02:31.
            QTest::newRow("year 1 minute turns on the odd second") << unix(yearOneMidnightUtc + 43) << 2 << 31;
            // Midnight plus 42 s is 02:30:59 local, the last second before the minute turns. With
            // the row above, it pins the 17-second part of the offset.
            QTest::newRow("year 1 one second earlier") << unix(yearOneMidnightUtc + 42) << 2 << 30;
        } else if (inZone("Asia/Kolkata")) {
            QTest::newRow("noon UTC") << unix(june15NoonUtc) << 17 << 30;
            // 08:59:59.75 UTC plus 05:30 is 14:29:59.75, which reads 14:29. A half-hour offset
            // must not round up either.
            QTest::newRow("before nine UTC") << almostNine << 14 << 29;
        } else if (inZone("America/St_Johns")) {
            QTest::newRow("noon UTC, summer") << unix(june15NoonUtc) << 9 << 30;
            // Newfoundland is -02:30 in June and -03:30 in January, so the same 12:00 UTC reads
            // 09:30 and then 08:30.
            QTest::newRow("noon UTC, winter") << unix(1704110400) << 8 << 30; // 2024-01-01T12:00Z
        } else if (inZone("Australia/Lord_Howe")) {
            QTest::newRow("noon UTC, winter +10:30") << unix(june15NoonUtc) << 22 << 30;
            QTest::newRow("noon UTC, summer +11") << unix(1704110400) << 23 << 0;
        } else if (inZone("Europe/Berlin")) {
            QTest::newRow("noon UTC, summer") << unix(june15NoonUtc) << 14 << 0;
            // At 1711846799, Berlin is still at +01:00 and the clock shows 01:59:59. One second
            // later it is at +02:00 and shows 03:00, so no instant reads 02:xx that day.
            QTest::newRow("last second before the spring change") << unix(1711846799) << 1 << 59;
            QTest::newRow("first second after the spring change") << unix(1711846800) << 3 << 0;
            // These two instants are 3600 s apart, yet both read 02:30. hourMinute must apply the
            // offset in force at each instant, not one offset per date.
            QTest::newRow("first 02:30 of the autumn change") << unix(1729989000) << 2 << 30;
            QTest::newRow("second 02:30 of the autumn change") << unix(1729992600) << 2 << 30;
        }
        // These rows sit outside the zone branches, so every zone must fall back to 08:30 for NaN,
        // infinity, and a value too large for any date.
        QTest::newRow("not finite: reads as the default")
            << Instant{std::numeric_limits<double>::quiet_NaN()} << 8 << 30;
        QTest::newRow("infinite: reads as the default") << Instant{std::numeric_limits<double>::infinity()} << 8 << 30;
        QTest::newRow("far beyond any calendar: the default") << Instant{1e300} << 8 << 30;
    }

    void hourMinute()
    {
        QFETCH(Instant, instant);
        QFETCH(int, hour);
        QFETCH(int, minute);
        // The extra parentheses stop the comma inside the brace initializer from splitting the
        // macro's arguments.
        QCOMPARE(Calendar::hourMinute(instant), (Calendar::HourMinute{hour, minute}));
    }

    void todayAt_data()
    {
        QTest::addColumn<Instant>("now");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<qint64>("expectedUnix");

        const Instant june15 = unix(june15NoonUtc);
        if (inZone("UTC")) {
            QTest::newRow("08:30") << june15 << 8 << 30 << qint64(1718440200);
            // Now is 12:00:00.999 UTC. Today's midnight is 1718452800 − 43200 = 1718409600, so the
            // fraction of now plays no part.
            QTest::newRow("midnight of today") << june15.addingTimeInterval(0.999) << 0 << 0 << qint64(1718409600);
            // 08:30 on 1 January of year 1 is midnight plus 8·3600 + 30·60 = 30600 s.
            QTest::newRow("year 1") << unix(yearOneMidnightUtc + 5) << 8 << 30 << yearOneMidnightUtc + 30600;
            QTest::newRow("last fraction of a day in year 1")
                << unix(yearOneMidnightUtc + 86400).addingTimeInterval(-0.5) << 8 << 30 << yearOneMidnightUtc + 30600;
        } else if (inZone("Europe/Moscow")) {
            QTest::newRow("08:30") << june15 << 8 << 30 << qint64(1718429400);
            // Local mean time is +02:30:17, which is 9017 s. So 08:30 there is midnight UTC +
            // 30600 − 9017 = -62135575217.
            QTest::newRow("year 1, local mean time") << unix(yearOneMidnightUtc + 5) << 8 << 30 << qint64(-62135575217);
            // On that day Moscow went from +03:00 to +04:00 at 02:00. 02:30 does not exist, so it
            // becomes 03:30 at +04:00, which is 23:30 UTC the evening before.
            QTest::newRow("2011 spring gap 02:30 moves to 03:30") << unix(1301227200) << 2 << 30 << qint64(1301182200);
        } else if (inZone("Asia/Kolkata")) {
            QTest::newRow("08:30") << june15 << 8 << 30 << qint64(1718420400);
            QTest::newRow("year 1, local mean time")
                << unix(yearOneMidnightUtc + 86400) << 8 << 30 << qint64(-62135587408 + 86400);
        } else if (inZone("America/St_Johns")) {
            QTest::newRow("08:30") << june15 << 8 << 30 << qint64(1718449200);
            QTest::newRow("spring gap 02:30 moves to 03:30") << unix(1710086400) << 2 << 30 << qint64(1710050400);
        } else if (inZone("Australia/Lord_Howe")) {
            // Noon UTC is 22:30 local: today is still 15 June there.
            QTest::newRow("08:30") << june15 << 8 << 30 << qint64(1718402400);
            // Here the clock jumps only 30 minutes, from 02:00 to 02:30. A wall time in the gap
            // moves forward by the gap's length, so 02:15 becomes 02:45 under +11.
            QTest::newRow("half-hour spring gap 02:15 moves to 02:45")
                << unix(1728172800) << 2 << 15 << qint64(1728143100);
            // From 02:00 the clock goes back to 01:30, so 01:45 happens twice. The earlier one,
            // still under +11, is chosen.
            QTest::newRow("half-hour autumn overlap 01:45 takes the earlier")
                << unix(1712448000) << 1 << 45 << qint64(1712414700);
        } else if (inZone("Europe/Berlin")) {
            QTest::newRow("08:30") << june15 << 8 << 30 << qint64(1718433000);
            // The expected 03:30 CEST is 01:30 UTC, that is 1711846800 (the first second after the
            // change) + 1800.
            QTest::newRow("spring gap 02:30 moves to 03:30") << unix(1711879200) << 2 << 30 << qint64(1711848600);
            QTest::newRow("spring day 01:30 before the gap") << unix(1711879200) << 1 << 30 << qint64(1711845000);
            QTest::newRow("autumn overlap 02:30 takes the earlier")
                << unix(1730023200) << 2 << 30 << qint64(1729989000);
            // Now is the second 02:30 (1729992600), yet the result is the first 02:30, an hour
            // before now. The choice in an overlap does not depend on which side now falls.
            QTest::newRow("autumn, asked during the second 02:30") << unix(1729992600) << 2 << 30 << qint64(1729989000);
            QTest::newRow("autumn day 01:30 before the overlap") << unix(1730023200) << 1 << 30 << qint64(1729985400);
        }
    }

    void todayAt()
    {
        QFETCH(Instant, now);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(qint64, expectedUnix);
        // For these rows todayAt must produce an instant. An empty optional is kept for an
        // unusable now, as todayAtNeedsAUsableNow checks.
        const std::optional<Instant> placed = Calendar::todayAt(now, hour, minute);
        QVERIFY(placed);
        QCOMPARE(placed->unixSeconds(), double(expectedUnix));
    }

    // Every six hours through a year with clock changes, against the C library:
    // the wall time lands on the local date of `now`, to the second.
    void todayAtAgreesWithTheSystemAllYear()
    {
        // Midnight, a morning time, a time with odd minutes and the last minute of the day. Each
        // is placed on every sampled day.
        const int wallTimes[][2] = {{0, 0}, {8, 30}, {12, 45}, {23, 59}};
        // From 1704067200 to just before 1735689600 in 6-hour steps: 366 × 4 = 1464 samples, so
        // each date is sampled four times.
        for (qint64 now = 1704067200; now < 1735689600; now += 6 * 3600) { // 2024
            // The expected date comes from Qt's local time of the whole second. The half second
            // added below must not change the date.
            const QDate today = QDateTime::fromSecsSinceEpoch(now, Qt::LocalTime).date();
            for (const auto &[hour, minute] : wallTimes) {
                const std::optional<Instant> placed
                    = Calendar::todayAt(unix(now).addingTimeInterval(0.5), hour, minute);
                QVERIFY(placed);
                // The wall time has whole minutes, so the result must be a whole number of seconds
                // even though now carried 0.5 s.
                QCOMPARE(std::floor(placed->secondsSinceReferenceDate), placed->secondsSinceReferenceDate);
                // Agreement with the C library, to the second, on both date and clock time.
                QCOMPARE(libcLocal(*placed), QDateTime(today, QTime(hour, minute), Qt::LocalTime));
                // Reading the placed instant back gives the wall time that was asked for, so
                // todayAt and hourMinute agree on the offset.
                QCOMPARE(Calendar::hourMinute(*placed), (Calendar::HourMinute{hour, minute}));
            }
        }
    }

    void todayAtNeedsAUsableNow_data()
    {
        QTest::addColumn<double>("now");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("+inf") << std::numeric_limits<double>::infinity();
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
        // -1e300 s is finite but lies far outside any date the calendar can hold.
        QTest::newRow("beyond any calendar") << -1e300;
    }

    void todayAtNeedsAUsableNow()
    {
        QFETCH(double, now);
        // Whatever now is, no time can be placed, so the result is an empty optional rather than a
        // fallback instant.
        QVERIFY(!Calendar::todayAt(Instant{now}, 8, 30));
    }

    void defaultFirstBellIsHalfPastEightOnYearOne()
    {
        const std::optional<Instant> bell = Calendar::defaultFirstBell();
        QVERIFY(bell);
        QCOMPARE(Calendar::hourMinute(*bell), (Calendar::HourMinute{8, 30}));
        // The zone's own offset on that day, local mean time included.
        const qint64 offset = QTimeZone::systemTimeZone().offsetFromUtc(
            QDateTime::fromSecsSinceEpoch(yearOneMidnightUtc, QTimeZone::utc()));
        // In UTC the offset is 0, which gives -62135565000. Each second of offset moves the bell
        // one second earlier in UTC.
        QCOMPARE(bell->unixSeconds(), double(yearOneMidnightUtc + 8 * 3600 + 30 * 60 - offset));
        const QDateTime inZone
            = QDateTime::fromSecsSinceEpoch(qint64(bell->unixSeconds()), QTimeZone::systemTimeZone());
        // Qt's view of the instant in the system zone must also land on 1 January of year 1 at
        // 08:30.
        QCOMPARE(inZone.date(), QDate(1, 1, 1));
        QCOMPARE(inZone.time(), QTime(8, 30));
    }

    void wallTimeOutOfRangeCarriesIntoNeighbouringDays()
    {
        // The base is 00:00 on the local date of 15 June, 12:00 UTC.
        const std::optional<Instant> base = Calendar::todayAt(unix(june15NoonUtc), 0, 0);
        QVERIFY(base);
        // 24:90 is 25 h 30 min after the base midnight, so todayAt must carry it into 01:30 of the
        // next day instead of failing or clamping.
        const std::optional<Instant> nextDay = Calendar::todayAt(unix(june15NoonUtc), 24, 90);
        QVERIFY(nextDay);
        // The check is done in the C library's local time: the base moved one day, then 90
        // minutes.
        QCOMPARE(libcLocal(*nextDay), libcLocal(*base).addDays(1).addSecs(90 * 60));
    }
};

QTEST_GUILESS_MAIN(TestCalendar)
#include "test_calendar.moc"
