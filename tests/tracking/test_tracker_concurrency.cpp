// The two things that reach the tracker from other threads, the permission
// answer and the tick, arriving while the main thread restarts tracking again
// and again. Built and run under ThreadSanitizer as well, which reports any
// read of the tracker's fields off the main thread.

#include "TrackerRig.h"
#include "tracking/NotificationPlan.h"

#include <QtTest>

#include <atomic>
#include <thread>

class TestTrackerConcurrency : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersAndTicksWhileRestarting()
    {
        TrackerRig rig(today(8, 0));
        const SchoolDay monday;
        const SchoolDay tuesday;
        rig.tracker->startTracking(monday.schedule(0));

        std::atomic<bool> restarting = true;
        std::thread notificationService([&] {
            while (restarting)
                rig.notifications.answerAll(true);
        });
        constexpr int restarts = 300;
        // As many ticks as restarts, so the main thread keeps up with them.
        std::thread timer([&] {
            for (int i = 0; i < restarts && restarting; ++i) {
                rig.ticks.fire();
                std::this_thread::yield();
            }
        });

        for (int i = 1; i <= restarts; ++i) {
            rig.clock.advance(1.0);
            rig.tracker->startTracking((i % 2 ? tuesday : monday).schedule(i % 2));
            TrackerRig::runPosted();
        }
        restarting = false;
        notificationService.join();
        timer.join();

        // Whatever was still pending runs now; the last answer then schedules
        // for the day tracked last.
        rig.notifications.answerAll(true);
        TrackerRig::runPosted();
        QCOMPARE(rig.notifications.waitingRequests(), 0);
        QCOMPARE(rig.tracker->currentSchedule()->dayOfWeek, qint64(restarts % 2));
        QCOMPARE(rig.notifications.pending(), notificationPlan(rig.tracker->timeRangeItems(), rig.clock.now()));
        QCOMPARE(rig.notifications.pending().constFirst().identifier,
                 QStringLiteral("start_") + canonicalUuidText(monday.algebra.id));
        QCOMPARE(rig.ticks.runningTimers(), 1);
        QVERIFY(rig.tracker->state().is<TrackerStates::PreSchool>());
    }

    // Evaluations posted by the timer thread are still queued when the tracker
    // is destroyed; when they run they find it gone and do nothing.
    void queuedTicksOfADestroyedTracker()
    {
        TrackerRig rig(today(8, 40));
        rig.tracker->startTracking(SchoolDay().schedule());
        std::atomic<int> fired = 0;
        std::thread timer([&] {
            while (fired < 200) {
                rig.ticks.fire();
                ++fired;
            }
        });
        while (fired < 100)
            std::this_thread::yield();
        const int changes = rig.stateChanges;
        rig.tracker.reset();
        const qsizetype mark = rig.events.size();
        timer.join();

        TrackerRig::runPosted();

        QCOMPARE(rig.stateChanges, changes);
        QCOMPARE(rig.events.since(mark), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestTrackerConcurrency)
#include "test_tracker_concurrency.moc"
