// Equality of tracker states: tolerant of the numbers that move every tick,
// strict about which items are meant (by id only) and about the case.

#include "tracking/TrackerState.h"

#include <QtTest>

// Registers TrackerState so that QTest data columns can hold whole states.
Q_DECLARE_METATYPE(TrackerState)

using namespace TrackerStates;

namespace {

// Every lesson made here shares room, duration and icon. Two lessons differ only in title and in
// whatever create gives each one.
ScheduleItem lesson(const QString &title)
{
    return ScheduleItem::create(ScheduleType::Lesson, title, QStringLiteral("101"), 45, QStringLiteral("book.fill"));
}

// The same item under another title, room and duration.
ScheduleItem renamed(ScheduleItem item)
{
    // The type changes too, so rows using renamed show that equality of items rests on the id
    // alone.
    item.title += QStringLiteral(" (изменено)");
    item.room = std::nullopt;
    item.durationMinutes += 5;
    item.type = ScheduleType::Break;
    return item;
}

} // namespace

class TestTrackerState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Taken together, the rows fix the tolerances. Seconds equal below 1.0 apart, while exactly
    // 1.0 apart is unequal. Progress equal up to 1/128 apart, inclusive.
    void equality_data()
    {
        QTest::addColumn<TrackerState>("a");
        QTest::addColumn<TrackerState>("b");
        QTest::addColumn<bool>("equal");

        const ScheduleItem math = lesson(QStringLiteral("Математика"));
        const ScheduleItem physics = lesson(QStringLiteral("Физика"));
        const ScheduleItem art = lesson(QStringLiteral("ИЗО"));
        // The base state: math active, 600 s left, progress 0.5, physics next.
        const Active base{math, 600.0, 0.5, physics};
        auto active = [&](double seconds, double progress, std::optional<ScheduleItem> next, const ScheduleItem &item) {
            return TrackerState(Active{item, seconds, progress, next});
        };

        QTest::newRow("active: identical") << TrackerState(base) << TrackerState(base) << true;
        // 0.5 s is within the 1 s bound, and 0.005 is within 1/128 = 0.0078125.
        QTest::newRow("active: 0.5 s and 0.005 apart")
            << TrackerState(base) << active(600.5, 0.505, physics, math) << true;
        QTest::newRow("active: 0.999 s apart") << TrackerState(base) << active(599.001, 0.5, physics, math) << true;
        // 601.0 - 600.0 is exactly 1.0, and the seconds bound is strict.
        QTest::newRow("active: exactly 1.0 s apart")
            << TrackerState(base) << active(601.0, 0.5, physics, math) << false;
        // The same 1.0 s gap in the other direction, which shows the seconds test is symmetric.
        QTest::newRow("active: 1.0 s apart the other way")
            << TrackerState(base) << active(599.0, 0.5, physics, math) << false;
        // Binary fractions, so the difference is exactly the bound.
        QTest::newRow("active: progress 1/128 apart")
            << active(600, 0.5, physics, math) << active(600, 0.5 + 1.0 / 128, physics, math) << true;
        // 0.26 - 0.25 = 0.01, which exceeds 1/128, so the states are unequal.
        QTest::newRow("active: progress 0.01 apart")
            << active(600, 0.25, physics, math) << active(600, 0.26, physics, math) << false;
        QTest::newRow("active: other item") << TrackerState(base) << active(600, 0.5, physics, art) << false;
        // Both the current and the next item are renamed, yet they still match by id.
        QTest::newRow("active: same item renamed")
            << TrackerState(base) << active(600, 0.5, renamed(physics), renamed(math)) << true;
        QTest::newRow("active: other next item") << TrackerState(base) << active(600, 0.5, art, math) << false;
        // Next is present on one side only, which counts as unequal in either order. The following
        // row swaps the sides.
        QTest::newRow("active: next absent on one side")
            << TrackerState(base) << active(600, 0.5, std::nullopt, math) << false;
        QTest::newRow("active: next absent on the other side")
            << active(600, 0.5, std::nullopt, math) << TrackerState(base) << false;
        // With next absent on both sides, 0.2 s and 0.001 apart still match.
        QTest::newRow("active: next absent on both")
            << active(600, 0.5, std::nullopt, math) << active(600.2, 0.501, std::nullopt, math) << true;
        // NaN is never within any distance of anything, so a state with NaN progress is unequal
        // even to an identical state.
        QTest::newRow("active: not-a-number progress")
            << active(600, qQNaN(), physics, math) << active(600, qQNaN(), physics, math) << false;

        // PreSchool holds the seconds until the first item, and that item.
        const PreSchool waiting{3600.0, math};
        QTest::newRow("preSchool: 0.5 s apart")
            << TrackerState(waiting) << TrackerState(PreSchool{3600.5, math}) << true;
        // The same strict 1.0 s bound applies to PreSchool.
        QTest::newRow("preSchool: exactly 1.0 s apart")
            << TrackerState(waiting) << TrackerState(PreSchool{3599.0, math}) << false;
        QTest::newRow("preSchool: same item renamed")
            << TrackerState(waiting) << TrackerState(PreSchool{3600.0, renamed(math)}) << true;
        QTest::newRow("preSchool: other first item")
            << TrackerState(waiting) << TrackerState(PreSchool{3600.0, physics}) << false;

        // A default-constructed TrackerState equals Idle.
        QTest::newRow("idle") << TrackerState(Idle{}) << TrackerState() << true;
        QTest::newRow("empty") << TrackerState(Empty{}) << TrackerState(Empty{}) << true;
        QTest::newRow("completed") << TrackerState(Completed{}) << TrackerState(Completed{}) << true;
        QTest::newRow("idle vs empty") << TrackerState(Idle{}) << TrackerState(Empty{}) << false;
        QTest::newRow("empty vs completed") << TrackerState(Empty{}) << TrackerState(Completed{}) << false;
        QTest::newRow("completed vs idle") << TrackerState(Completed{}) << TrackerState(Idle{}) << false;
        // Same item and same seconds, but different cases, so they are unequal.
        QTest::newRow("preSchool vs active of the same item")
            << TrackerState(PreSchool{600.0, math}) << TrackerState(Active{math, 600.0, 0.0, std::nullopt}) << false;
        QTest::newRow("active vs completed") << TrackerState(base) << TrackerState(Completed{}) << false;
    }

    void equality()
    {
        QFETCH(TrackerState, a);
        QFETCH(TrackerState, b);
        QFETCH(bool, equal);
        // Comparing both orders and != checks that == is symmetric and that != is its exact
        // negation.
        QCOMPARE(a == b, equal);
        QCOMPARE(b == a, equal);
        QCOMPARE(a != b, !equal);
    }
};

QTEST_GUILESS_MAIN(TestTrackerState)
#include "test_tracker_state.moc"
