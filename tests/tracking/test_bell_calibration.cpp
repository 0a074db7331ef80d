// "Звонок прозвенел": the offset that puts the bell nearest to now onto now.

#include "tracking/BellCalibration.h"

#include <QtTest>

namespace {

using Outcome = BellCalibration::Outcome;

const Instant eightThirty = Instant::fromUnixSeconds(1797575400.0); // some morning's first bell as stored

// Lesson 08:30-09:15, break 09:15-09:25 as stored, placed with `offset`:
// bells at 08:30, 09:15 and the day's end at 09:25.
QList<TimeRangeItem> day(int offset)
{
    const Instant first = eightThirty.addingTimeInterval(offset);
    const ScheduleItem lesson
        = ScheduleItem::create(ScheduleType::Lesson, QStringLiteral("Физика"), std::nullopt, 45, QString());
    const ScheduleItem pause
        = ScheduleItem::create(ScheduleType::Break, QStringLiteral("Перемена"), std::nullopt, 10, QString());
    return {TimeRangeItem{lesson, first, first.addingTimeInterval(45 * 60)},
            TimeRangeItem{pause, first.addingTimeInterval(45 * 60), first.addingTimeInterval(55 * 60)}};
}

} // namespace

class TestBellCalibration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void calibrates_data()
    {
        QTest::addColumn<int>("currentOffset");
        QTest::addColumn<double>("secondsFromFirstBell"); // now, from 08:30 as stored
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("newOffset");

        const int moved = int(Outcome::Moved);
        const int clamped = int(Outcome::Clamped);
        const int tooFar = int(Outcome::TooFar);
        QTest::newRow("first bell 40 s late") << 0 << 40.0 << moved << 40;
        QTest::newRow("first bell 40 s early") << 0 << -40.0 << moved << -40;
        QTest::newRow("a fraction rounds to whole seconds") << 0 << -40.4 << moved << -40;
        QTest::newRow("on time keeps 0") << 0 << 0.0 << moved << 0;
        QTest::newRow("the second bell, 2 min early") << 0 << 43 * 60.0 << moved << -120;
        QTest::newRow("the day's end counts as a bell") << 0 << 55 * 60.0 + 20 << moved << 20;
        QTest::newRow("halfway between two bells: the earlier") << 0 << 50 * 60.0 << moved << 300;
        QTest::newRow("a second past halfway: the later") << 0 << 50 * 60.0 + 1 << moved << -299;
        QTest::newRow("exactly 5 min before the first bell") << 0 << -300.0 << moved << -300;
        QTest::newRow("5 min and a second before the first bell") << 0 << -301.0 << tooFar << 0;
        QTest::newRow("long after the day's end") << 0 << 62 * 60.0 << tooFar << 0;
        QTest::newRow("too far keeps the current offset") << -40 << -400.0 << tooFar << -40;
        // The bells are where the current offset put them; the answer adds to it.
        QTest::newRow("already 40 s early, now 20 s more") << -40 << -60.0 << moved << -60;
        QTest::newRow("already 40 s early, in fact on time") << -40 << 0.0 << moved << 0;
        QTest::newRow("beyond 5 min early: held at the limit") << -200 << -350.0 << clamped << -300;
        QTest::newRow("beyond 5 min late: held at the limit") << 250 << 350.0 << clamped << 300;
    }

    void calibrates()
    {
        QFETCH(int, currentOffset);
        QFETCH(double, secondsFromFirstBell);
        QFETCH(int, outcome);
        QFETCH(int, newOffset);

        const BellCalibration result
            = calibrateBell(day(currentOffset), currentOffset, eightThirty.addingTimeInterval(secondsFromFirstBell));
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.offsetSeconds, newOffset);
    }

    // After a calibration the bell that rang happens now.
    void theBellThatRangIsNow()
    {
        const Instant now = eightThirty.addingTimeInterval(45 * 60 - 77);
        const BellCalibration result = calibrateBell(day(0), 0, now);
        QCOMPARE(day(result.offsetSeconds).at(1).startTime, now);
    }

    void aDayWithoutItemsHasNoBell()
    {
        QCOMPARE(calibrateBell({}, 30, eightThirty), (BellCalibration{Outcome::TooFar, 30}));
    }
};

QTEST_GUILESS_MAIN(TestBellCalibration)
#include "test_bell_calibration.moc"
