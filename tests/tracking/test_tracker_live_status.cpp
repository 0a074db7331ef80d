// The live status's life: one at a time, a request that is still pending
// counts as running, failures are retried on the next tick, an end clears the
// record only once it completed.

#include "TrackerRig.h"

#include <QtTest>

class TestTrackerLiveStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void disabledStartsNothingAndLogsNothing()
    {
        TrackerRig rig(today(8, 40));
        rig.live.setEnabled(false);
        rig.tracker->startTracking(SchoolDay().schedule());
        rig.tick();
        rig.tickAt(today(10, 30));
        rig.tracker->stopTracking();

        QVERIFY(rig.live.calls().isEmpty());
        QCOMPARE(rig.log.lines(),
                 QStringList{QStringLiteral("Started silent 16-bit 44.1kHz WAV background audio loop successfully")});
        QCOMPARE(rig.ticks.startedTimers(), 1);
        QCOMPARE(rig.sleep.heldCount(), 0);
    }

    void failedRequestIsLoggedAndRetriedNextTick()
    {
        TrackerRig rig(today(8, 40));
        rig.live.setRequestError(QStringLiteral("Target is not foreground"));
        rig.tracker->startTracking(SchoolDay().schedule());
        // Until the answer comes the request counts as running.
        rig.tick();
        QCOMPARE(rig.live.calls().size(), 2);
        QCOMPARE(rig.live.calls().at(1).kind, RecordingLiveStatusCenter::Call::Update);
        rig.live.completeAll();
        QCOMPARE(rig.log.lines().filter(QStringLiteral("Live Activity")),
                 QStringList({QStringLiteral("Failed to start Live Activity: Target is not foreground"),
                              QStringLiteral("Updated Live Activity")}));

        rig.live.setRequestError(QString());
        const qsizetype mark = rig.events.size();
        rig.tick();
        rig.live.completeAll();

        QVERIFY(compareTranscripts(
            rig.events.since(mark),
            {QStringLiteral("published: state active Алгебра, 2100 s left, progress 0.222222, next Перемена"),
             QStringLiteral("live: request #2 [Пт] Алгебра"), QStringLiteral("live: started #2"),
             QStringLiteral("log: Started Live Activity: activity-2")}));
        QCOMPARE(rig.live.shownActivities(), 1);
    }

    void failureAnsweredBeforeRequestReturns()
    {
        TrackerRig rig(today(8, 40));
        rig.live.setAnswerAtOnce(true);
        rig.live.setRequestError(QStringLiteral("denied"));
        rig.tracker->startTracking(SchoolDay().schedule());
        QCOMPARE(rig.log.lines().constLast(), QStringLiteral("Failed to start Live Activity: denied"));

        // Nothing is on record, so the next tick asks again.
        rig.live.setRequestError(QString());
        rig.tick();
        QCOMPARE(rig.log.lines().constLast(), QStringLiteral("Started Live Activity: activity-2"));
        rig.tick();
        rig.live.completeAll();
        QCOMPARE(rig.live.calls().size(), 3);
        QCOMPARE(rig.live.calls().constLast().kind, RecordingLiveStatusCenter::Call::Update);
        QCOMPARE(rig.live.calls().constLast().activity, 2);
    }

    // Until an end completes the status is still on record: evaluations in
    // between ask it to end again; once ended, the next one that needs a
    // status starts a new one.
    void endsPendingThenNewStatus()
    {
        TrackerRig rig(today(8, 40));
        rig.tracker->startTracking(SchoolDay().schedule());
        rig.live.completeAll();

        rig.tickAt(today(10, 10));
        rig.tick();
        QCOMPARE(rig.events.events().count(QStringLiteral("live: end #1")), 2);
        rig.live.completeAll();
        QCOMPARE(rig.log.lines().count(QStringLiteral("Ended Live Activity")), 2);

        rig.tickAt(today(10, 11));
        QCOMPARE(rig.live.calls().size(), 3); // nothing more once ended

        rig.tracker->startTracking(SchoolDay().schedule(0));
        QCOMPARE(rig.live.calls().size(), 3);
        rig.clock.set(today(8, 0));
        rig.tracker->startTracking(SchoolDay().schedule(0));
        QCOMPARE(rig.live.calls().constLast().kind, RecordingLiveStatusCenter::Call::Request);
        QCOMPARE(rig.live.calls().constLast().activity, 2);
        QCOMPARE(rig.live.calls().constLast().content.dayName, QStringLiteral("Пн"));
    }

    // An end that completes late must not forget a status started after the
    // ended one was already forgotten: that one would stay shown for good.
    void lateEndLeavesANewerStatusAlone()
    {
        TrackerRig rig(today(8, 40));
        rig.live.setRequestError(QStringLiteral("busy"));
        rig.tracker->startTracking(SchoolDay().schedule()); // request #1, will fail
        rig.tickAt(today(10, 30)); // day over: end #1 while its request is pending
        rig.live.completeNext(); // #1 fails and is forgotten
        rig.live.setRequestError(QString());
        rig.clock.set(today(9, 0));
        rig.tracker->startTracking(SchoolDay().schedule()); // request #2
        rig.live.completeAll(); // end #1 completes, then #2 starts

        rig.tick();
        QCOMPARE(rig.live.calls().constLast().kind, RecordingLiveStatusCenter::Call::Update);
        QCOMPARE(rig.live.calls().constLast().activity, 2);
        rig.tracker->stopTracking();
        rig.live.completeAll();
        QCOMPARE(rig.live.shownActivities(), 0);
    }

    void switchingOffEndsAtOnceWithTheShownContent()
    {
        TrackerRig rig(today(9, 20));
        rig.tracker->startTracking(SchoolDay().schedule(3));
        rig.live.completeAll();
        rig.tickAt(today(9, 21));
        rig.live.completeAll();
        const auto shown = rig.live.calls().constLast().content;

        rig.tracker->stopTracking();

        QCOMPARE(rig.live.calls().constLast().kind, RecordingLiveStatusCenter::Call::End);
        QCOMPARE(rig.live.calls().constLast().content, shown);
        QCOMPARE(shown.title, QStringLiteral("Перемена"));
        QCOMPARE(shown.body, QStringLiteral("Перемена до 09:25 · ещё 4 мин · далее \u2068История\u2069"));
        rig.live.completeAll();
        QCOMPARE(rig.log.lines().constLast(), QStringLiteral("Ended Live Activity"));
    }
};

QTEST_GUILESS_MAIN(TestTrackerLiveStatus)
#include "test_tracker_live_status.moc"
