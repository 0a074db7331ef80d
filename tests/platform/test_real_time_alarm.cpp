// The kernel real-time alarm behind timed wake-ups: what it arms, what it
// refuses, and that a wake-up comes once and only for the latest request.

#include "platform/desktop/RealTimeAlarm.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cmath>
#include <ctime>
#include <limits>

namespace {

Instant realNowPlus(double seconds)
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return Instant::fromUnixSeconds(double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9 + seconds);
}

} // namespace

class TestRealTimeAlarm : public QObject
{
    Q_OBJECT

private slots:
    void wakesOnceAtTheInstant()
    {
        RealTimeAlarm alarm;
        int wakes = 0;
        const Instant at = realNowPlus(0.05);
        alarm.wakeAt(at, [&] { ++wakes; });
        QVERIFY(alarm.armedUnixSeconds());
        QVERIFY(std::abs(*alarm.armedUnixSeconds() - at.unixSeconds()) < 0.01);
        QTRY_COMPARE_WITH_TIMEOUT(wakes, 1, 5000);
        QTest::qWait(100);
        QCOMPARE(wakes, 1);
        QVERIFY(!alarm.armedUnixSeconds());
    }

    // A later request replaces the earlier one; a cancelled one never comes.
    void onlyTheLatestRequestComes()
    {
        RealTimeAlarm alarm;
        QStringList wakes;
        alarm.wakeAt(realNowPlus(0.03), [&] { wakes << QStringLiteral("first"); });
        alarm.wakeAt(realNowPlus(0.06), [&] { wakes << QStringLiteral("second"); });
        QTRY_COMPARE_WITH_TIMEOUT(wakes, QStringList{QStringLiteral("second")}, 5000);

        alarm.wakeAt(realNowPlus(0.03), [&] { wakes << QStringLiteral("cancelled"); });
        alarm.cancel();
        QVERIFY(!alarm.armedUnixSeconds());
        QTest::qWait(100);
        QCOMPARE(wakes, QStringList{QStringLiteral("second")});
    }

    // An instant already past (a resume after it, or before 1970) comes at once.
    void aPastInstantComesAtOnce_data()
    {
        QTest::addColumn<Instant>("at");
        QTest::newRow("a minute ago") << realNowPlus(-60);
        QTest::newRow("the epoch") << Instant::fromUnixSeconds(0);
        QTest::newRow("before the epoch") << Instant::fromUnixSeconds(-1e9);
    }

    void aPastInstantComesAtOnce()
    {
        QFETCH(Instant, at);
        RealTimeAlarm alarm;
        int wakes = 0;
        alarm.wakeAt(at, [&] { ++wakes; });
        QTRY_COMPARE_WITH_TIMEOUT(wakes, 1, 5000);
    }

    // What the kernel cannot hold is never armed, so nothing fires early and
    // again and again.
    void instantsBeyondTheKernelAreNotArmed_data()
    {
        QTest::addColumn<Instant>("at");
        QTest::newRow("not a number") << Instant{std::numeric_limits<double>::quiet_NaN()};
        QTest::newRow("infinity") << Instant{std::numeric_limits<double>::infinity()};
        QTest::newRow("the year 2263") << Instant::fromUnixSeconds(9.3e9);
        QTest::newRow("2^63 seconds") << Instant::fromUnixSeconds(9.223372036854775807e18);
    }

    void instantsBeyondTheKernelAreNotArmed()
    {
        QFETCH(Instant, at);
        RealTimeAlarm alarm;
        int wakes = 0;
        alarm.wakeAt(realNowPlus(3600), [&] { ++wakes; });
        alarm.wakeAt(at, [&] { ++wakes; });
        QVERIFY(!alarm.armedUnixSeconds());
        QVERIFY(!alarm.armAt(at));
        QTest::qWait(50);
        QCOMPARE(wakes, 0);
    }

    // The furthest instant the kernel holds is armed as it is.
    void theFurthestArmableInstant()
    {
        RealTimeAlarm alarm;
        const Instant at = Instant::fromUnixSeconds(9.2e9); // in 2261
        QVERIFY(alarm.armAt(at));
        QVERIFY(alarm.armedUnixSeconds());
        QVERIFY(std::abs(*alarm.armedUnixSeconds() - 9.2e9) < 1.0);
    }
};

QTEST_GUILESS_MAIN(TestRealTimeAlarm)
#include "test_real_time_alarm.moc"
