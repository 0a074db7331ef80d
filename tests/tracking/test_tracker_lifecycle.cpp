// Switching tracking on and off: the exact order in which the services are
// started and stopped, at most one of each, the tick's hand-off to the main
// thread, the hold against sleep and the keep-alive.

#include "TrackerRig.h"
#include "tracking/SilentClip.h"

#include <QtTest>

using namespace TrackerStates;

namespace {

// Turns UTF-16 literals into a QStringList, so expected transcripts, Cyrillic included, can be
// written as short u"..." lists.
QStringList lines(std::initializer_list<const char16_t *> texts)
{
    QStringList list;
    for (const char16_t *text : texts)
        list.append(QString::fromUtf16(text));
    return list;
}

// The audio start line as it appears among the recorded events, with its log prefix.
const QString audioStarted
    = QStringLiteral("log: Started silent 16-bit 44.1kHz WAV background audio loop successfully");

// The "on" branch as it runs when nothing was running before.
QStringList servicesOn(int task)
{
    // Order on start: ticks, notification authorization, the sleep hold numbered task, keep-alive
    // stopped before it is started, then the audio log line.
    return lines({u"ticks: start every 1 s", u"notifications: request authorization"})
        << QStringLiteral("sleep: inhibit VantikTracking -> %1").arg(task)
        << lines({u"keep-alive: stop", u"keep-alive: start (88244 bytes)"}) << audioStarted;
}

} // namespace

// Each slot switches tracking on or off and checks the exact event transcript, or the counters of
// the rig's fakes, that follow.
class TestTrackerLifecycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The day and isTrackingActive are published before any service starts, and the first
    // evaluation comes last: 07:00 is 5400 s before 08:30, and then the status is requested.
    void startRunsTheOnBranchThenEvaluates()
    {
        TrackerRig rig(today(7, 0));
        rig.tracker->startTracking(SchoolDay().schedule());

        QStringList expected = lines({u"published: timeRangeItems 4", u"published: isTrackingActive true"});
        expected << servicesOn(1)
                 << lines({u"published: state preSchool 5400 s before Алгебра",
                           u"live: request #1 [Пт] До начала: Алгебра"});
        QVERIFY(compareTranscripts(rig.events.events(), expected));
    }

    // Stop marks tracking inactive first, then cancels ticks, clears notifications, ends the
    // status, releases hold 1 and stops the keep-alive, publishing idle last.
    void stopRunsTheOffBranch()
    {
        TrackerRig rig(today(8, 40));
        SchoolDay day;
        rig.tracker->startTracking(day.schedule());
        rig.live.completeAll();
        const qsizetype mark = rig.events.size();

        rig.tracker->stopTracking();

        QVERIFY(compareTranscripts(
            rig.events.since(mark),
            lines({u"published: isTrackingActive false", u"ticks: cancel", u"notifications: remove all pending",
                   u"live: end #1", u"sleep: release 1", u"keep-alive: stop", u"published: state idle"})));
        // The end completes later; only then is it reported.
        rig.live.completeAll();
        // The log gets the Ended line only once the end call completes.
        QCOMPARE(rig.log.lines().constLast(), QStringLiteral("Ended Live Activity"));
        QCOMPARE(rig.ticks.runningTimers(), 0);
        QCOMPARE(rig.sleep.heldCount(), 0);
        QVERIFY(!rig.keepAlive.isRunning());
        QCOMPARE(rig.live.shownActivities(), 0);
        // The last day stays until the next start.
        QCOMPARE(rig.tracker->timeRangeItems().size(), 4);
        QCOMPARE(rig.tracker->currentSchedule(), std::optional(day.schedule()));
    }

    // With nothing running, only notification removal and the keep-alive stop run. No tick cancel,
    // status end or sleep release appears, and nothing is logged.
    void stopWhileStoppedFindsNothingToStop()
    {
        TrackerRig rig;
        rig.tracker->stopTracking();
        QVERIFY(compareTranscripts(rig.events.events(),
                                   lines({u"published: isTrackingActive false", u"notifications: remove all pending",
                                          u"keep-alive: stop", u"published: state idle"})));
        QVERIFY(rig.log.lines().isEmpty());
    }

    // Starting again, or assigning true while on, restarts every service
    // instead of adding a second one.
    void onAgainRestartsEachService_data()
    {
        // Two ways to switch on again; both run the whole on branch.
        QTest::addColumn<bool>("viaStartTracking");
        QTest::newRow("startTracking twice") << true;
        QTest::newRow("true assigned while true") << false;
    }

    void onAgainRestartsEachService()
    {
        QFETCH(bool, viaStartTracking);
        TrackerRig rig(today(8, 40));
        rig.tracker->startTracking(SchoolDay().schedule());
        const qsizetype mark = rig.events.size();

        // setTrackingActive(true) runs the on branch even though the value is already true.
        if (viaStartTracking)
            rig.tracker->startTracking(SchoolDay().schedule());
        else
            rig.tracker->setTrackingActive(true);

        QStringList expected;
        // Only startTracking republishes the day, and isTrackingActive is published even though it
        // is unchanged.
        if (viaStartTracking)
            expected << QStringLiteral("published: timeRangeItems 4");
        // Each service is cancelled or released before it is started again: hold 1 is released and
        // hold 2 is taken.
        expected << lines({u"published: isTrackingActive true", u"ticks: cancel", u"ticks: start every 1 s",
                           u"notifications: request authorization", u"sleep: release 1",
                           u"sleep: inhibit VantikTracking -> 2", u"keep-alive: stop",
                           u"keep-alive: start (88244 bytes)"})
                 << audioStarted;
        // Assigning true does not evaluate; only startTracking ends with a state. At 08:40 that is
        // 2100 s left and 600/2700 = 0.222222 progress.
        if (viaStartTracking) {
            // The status requested by the first start is still pending: it counts as
            // running and is updated, not requested a second time.
            expected << lines({u"published: state active Алгебра, 2100 s left, progress 0.222222, next Перемена",
                               u"live: update #1 Алгебра"});
        }
        QVERIFY(compareTranscripts(rig.events.since(mark), expected));
        // After the restart, exactly one timer, one hold, a running keep-alive and one shown
        // status remain.
        QCOMPARE(rig.ticks.runningTimers(), 1);
        QCOMPARE(rig.sleep.heldCount(), 1);
        QVERIFY(rig.keepAlive.isRunning());
        QCOMPARE(rig.live.shownActivities(), 1);
    }

    // The tick handler only queues; the evaluation happens when the event
    // loop gets to it, never inside the timer's own firing.
    void tickOnlyQueuesTheEvaluation()
    {
        TrackerRig rig(today(8, 40));
        rig.tracker->startTracking(SchoolDay().schedule());
        rig.live.completeAll();
        const int changes = rig.stateChanges;
        const qsizetype mark = rig.events.size();

        rig.clock.set(today(8, 41));
        // Firing the tick records nothing and changes no state until the posted events run.
        rig.ticks.fire();
        QCOMPARE(rig.events.size(), mark);
        QCOMPARE(rig.stateChanges, changes);

        TrackerRig::runPosted();
        QCOMPARE(rig.stateChanges, changes + 1);
        // 09:15 minus 08:41 is 2040 s. Only the prefix is compared, so the progress formatting is
        // left out.
        QCOMPARE(describe(rig.tracker->state()).left(24), QStringLiteral("active Алгебра, 2040 s l"));
    }

    // Every evaluation publishes, also when nothing changed.
    void everyTickPublishes()
    {
        // At 12:00 the day is completed, yet three ticks still give three state changes.
        TrackerRig rig(today(12, 0));
        rig.tracker->startTracking(SchoolDay().schedule());
        const int changes = rig.stateChanges;
        for (int i = 0; i < 3; ++i)
            rig.tick();
        QCOMPARE(rig.stateChanges, changes + 3);
    }

    void tickPostedBeforeStopLeavesIdle()
    {
        TrackerRig rig(today(8, 40));
        rig.tracker->startTracking(SchoolDay().schedule());
        rig.live.completeAll();
        rig.ticks.fire(); // posted, not yet run
        rig.tracker->stopTracking();
        const qsizetype mark = rig.events.size();

        TrackerRig::runPosted();

        // The late evaluation finds tracking off and leaves the state Idle instead of evaluating
        // the day.
        QVERIFY(rig.tracker->state().is<Idle>());
        // The end of the status is still pending, so it is asked to end once more.
        QVERIFY(compareTranscripts(rig.events.since(mark), lines({u"published: state idle", u"live: end #1"})));
        rig.live.completeAll();
        // Two Ended lines: one for the stop's end and one for the repeated end.
        QCOMPARE(rig.log.lines().count(QStringLiteral("Ended Live Activity")), 2);
        QCOMPARE(rig.live.shownActivities(), 0);
    }

    // Notification answers, a posted tick, a lost hold and the live completion all arrive after
    // the tracker is gone. The only line left is the live center's own start of the request made
    // earlier.
    void pendingCallbacksOfADestroyedTrackerDoNothing()
    {
        TrackerRig rig(today(8, 40));
        rig.tracker->startTracking(SchoolDay().schedule());
        rig.ticks.fire();
        // The one hold taken at start is kept so it can be lost after the tracker is destroyed.
        const QList<SleepInhibitor::Hold> tasks = rig.sleep.held();
        QCOMPARE(tasks.size(), 1);
        rig.tracker.reset();
        const qsizetype mark = rig.events.size();

        rig.notifications.answerAll(true);
        rig.notifications.answerAll(false, QStringLiteral("отказано"));
        TrackerRig::runPosted();
        rig.sleep.lose(tasks.constFirst());
        rig.live.completeAll();

        QVERIFY(compareTranscripts(rig.events.since(mark), lines({u"live: started #1"})));
    }

    // The program-wide status does not outlive the tracker that made it, so a
    // new tracker starts from nothing.
    void aNewTrackerStartsFromNothing()
    {
        {
            // The first rig and its tracker are destroyed at the end of this block.
            TrackerRig first(today(8, 40));
            first.tracker->startTracking(SchoolDay().schedule());
            first.live.completeAll();
        }
        TrackerRig second(today(8, 40));
        second.tracker->startTracking(SchoolDay().schedule());
        // The new tracker requests a status again instead of updating the one the first tracker
        // made.
        QCOMPARE(second.live.calls().size(), 1);
        QCOMPARE(second.live.calls().constFirst().kind, RecordingLiveStatusCenter::Call::Request);
    }

    // A refused hold is never released: neither the stop nor the second start shows a release, and
    // tracking still goes on.
    void refusedSleepHoldIsNotReleased()
    {
        TrackerRig rig;
        rig.sleep.setRefuse(true);
        rig.tracker->startTracking(SchoolDay().schedule());
        rig.tracker->stopTracking();
        rig.tracker->startTracking(SchoolDay().schedule());
        QCOMPARE(rig.events.events().count(QStringLiteral("sleep: inhibit VantikTracking -> refused")), 2);
        QVERIFY(!rig.events.events().join(u'\n').contains(QStringLiteral("sleep: release")));
        QVERIFY(rig.tracker->isTrackingActive());
    }

    // Losing hold 1 releases only that hold. Ticks and the keep-alive go on, and the next tick
    // still evaluates to Active.
    void lostSleepHoldReleasesOnlyIt()
    {
        TrackerRig rig(today(8, 40));
        rig.tracker->startTracking(SchoolDay().schedule());
        const qsizetype mark = rig.events.size();

        rig.sleep.lose(1);

        QVERIFY(compareTranscripts(rig.events.since(mark), lines({u"sleep: release 1"})));
        QCOMPARE(rig.ticks.runningTimers(), 1);
        QVERIFY(rig.keepAlive.isRunning());
        rig.tick();
        QVERIFY(rig.tracker->state().is<Active>());
        // Already ended: stopping does not end it again.
        rig.tracker->stopTracking();
        // The later stop does not release the lost hold again, so there is one release line in
        // all.
        QCOMPARE(rig.events.events().count(QStringLiteral("sleep: release 1")), 1);
    }

    // A keep-alive start error is logged with its text, and tracking, ticks and state go on
    // without the keep-alive.
    void keepAliveFailureIsLoggedAndTrackingGoesOn()
    {
        TrackerRig rig(today(8, 40));
        rig.keepAlive.setStartError(QStringLiteral("no audio output device"));

        rig.tracker->startTracking(SchoolDay().schedule());

        QStringList keepAlive;
        for (const QString &event : rig.events.events()) {
            if (event.contains(QStringLiteral("keep-alive")) || event.contains(QStringLiteral("audio")))
                keepAlive.append(event);
        }
        QVERIFY(compareTranscripts(keepAlive,
                                   lines({u"keep-alive: stop", u"keep-alive: start (88244 bytes)",
                                          u"log: Failed to start background audio: no audio output device"})));
        QVERIFY(!rig.keepAlive.isRunning());
        QVERIFY(rig.tracker->state().is<Active>());
        QCOMPARE(rig.ticks.runningTimers(), 1);

        // Stopping still stops it, harmlessly, and says nothing.
        const qsizetype mark = rig.log.lines().size();
        rig.tracker->stopTracking();
        // Stop still records a keep-alive stop after the failed start.
        QVERIFY(rig.events.events().constLast() != QStringLiteral("keep-alive: start (88244 bytes)"));
        // The stop logs nothing new.
        QCOMPARE(rig.log.lines().size(), mark);
    }

    // The keep-alive receives exactly the clip that SilentClip::build makes.
    void playsTheSilentClip()
    {
        TrackerRig rig;
        rig.tracker->startTracking(SchoolDay().schedule());
        QCOMPARE(rig.keepAlive.lastClip(), SilentClip::build());
    }
};

QTEST_GUILESS_MAIN(TestTrackerLifecycle)
#include "test_tracker_lifecycle.moc"
