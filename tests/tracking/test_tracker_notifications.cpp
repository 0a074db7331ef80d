// The bell alerts as the tracker drives them: the permission answer arrives
// later, the alerts are worked out at the moment of the answer from the day
// tracked then, stopping removes them.

#include "TrackerRig.h"
#include "tracking/NotificationPlan.h"

#include <QtTest>

// Registers the optional error type with Qt's meta-type system so that QTest can use it as a data
// column. The denial test needs this to carry "an error text" and "no error at all" through
// addColumn and QFETCH.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestTrackerNotifications : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Tracking starts at 08:00, but the grant only arrives at 08:40. Every offset expected below
    // is counted from 08:40. For example, 2100 s after 08:40 is the 09:15 break, and 5400 s after
    // 08:40 is the 10:10 end of the day.
    void grantedSchedulesFromTheMomentOfTheAnswer()
    {
        TrackerRig rig(today(8, 0));
        SchoolDay day;
        rig.tracker->startTracking(day.schedule());
        // The user takes a while to answer.
        rig.clock.set(today(8, 40));
        // The mark is taken after the clock moves and before the answer. This way the transcript
        // holds only what the answer itself sets off.
        const qsizetype mark = rig.events.size();
        // The permission request is still outstanding, so the tracker has put nothing into the
        // center yet.
        QVERIFY(rig.notifications.pending().isEmpty()); // nothing before the answer

        rig.notifications.answerAll(true);

        // Identifiers are "start_" plus the item's uuid in canonical text, so the expected ids can
        // be built from the SchoolDay items themselves.
        const QString recess = QStringLiteral("start_") + canonicalUuidText(day.recess.id);
        const QString assembly = QStringLiteral("start_") + canonicalUuidText(day.assembly.id);
        const QString history = QStringLiteral("start_") + canonicalUuidText(day.history.id);
        // A grant first clears every pending alert, then adds the start alerts in time order, with
        // end_all last. The lesson already under way at 08:40 has no entry of its own.
        QVERIFY(compareTranscripts(rig.events.since(mark),
                                   QStringList{QStringLiteral("notifications: remove all pending"),
                                               QStringLiteral("notifications: add %1 in 2100 s").arg(recess),
                                               QStringLiteral("notifications: add %1 in 2700 s").arg(assembly),
                                               QStringLiteral("notifications: add %1 in 2700 s").arg(history),
                                               QStringLiteral("notifications: add end_all in 5400 s")}));
        // The center's pending set must equal the plan worked out from the tracker's items at
        // 08:40, the moment of the answer rather than the moment of the start.
        QCOMPARE(rig.notifications.pending(), notificationPlan(rig.tracker->timeRangeItems(), today(8, 40)));
        QCOMPARE(rig.notifications.pending().at(0).title, QStringLiteral("Началась перемена!"));
        // Index 1 is the assembly, which shares its 2700 s start with the lesson after it and so
        // lasts zero minutes.
        QCOMPARE(rig.notifications.pending().at(1).body, QStringLiteral("Длительность: 0 мин.")); // empty room
        QCOMPARE(rig.notifications.pending().at(2).body, QStringLiteral("Длительность: 45 мин."));
    }

    // There are two denials. One carries an error text, which is logged with a prefix. The other
    // carries none, which leaves the log empty.
    void deniedWithAndWithoutError_data()
    {
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<QStringList>("expectedLog");
        QTest::newRow("with error") << std::optional(QStringLiteral("Notifications are not allowed"))
                                    << QStringList{QStringLiteral(
                                           "Notification permission error: Notifications are not allowed")};
        // An empty optional stands for a denial that comes with no error.
        QTest::newRow("without error") << std::optional<QString>() << QStringList{};
    }

    void deniedWithAndWithoutError()
    {
        QFETCH(std::optional<QString>, error);
        QFETCH(QStringList, expectedLog);
        TrackerRig rig(today(8, 0));
        rig.tracker->startTracking(SchoolDay().schedule());
        // The log is cleared after the start, so only lines caused by the answer are compared.
        rig.log.clear();
        const qsizetype mark = rig.events.size();

        rig.notifications.answerAll(false, error);
        // Work the tracker posts in reply to the answer runs here, before anything is checked.
        TrackerRig::runPosted();

        QCOMPARE(rig.log.lines(), expectedLog);
        // A denial must not touch the center at all, not even with the remove-all that begins
        // every grant.
        QCOMPARE(rig.events.since(mark).filter(QStringLiteral("notifications:")), QStringList{});
        // Tracking goes on.
        rig.tick();
        // At 08:00 the first item is still ahead, so a tick keeps the tracker in PreSchool.
        QVERIFY(rig.tracker->state().is<TrackerStates::PreSchool>());
    }

    void emptyDayStillRemovesPending()
    {
        TrackerRig rig(today(8, 0));
        rig.tracker->startTracking(SchoolDay().schedule());
        rig.notifications.answerAll(true);
        // Five alerts: three starts, the assembly's start and the end of the day.
        QCOMPARE(rig.notifications.pending().size(), 5);

        // The restart uses a schedule with no items. This asks for permission again and drops the
        // day tracked before.
        rig.tracker->startTracking(DaySchedule{0, today(8, 0), {}});
        rig.notifications.answerAll(true);
        // Even with nothing to add, the grant still clears the five alerts of the earlier day.
        QVERIFY(rig.notifications.pending().isEmpty());
        QCOMPARE(rig.events.events().constLast(), QStringLiteral("notifications: remove all pending"));
    }

    void finishedDaySchedulesNothing()
    {
        // At 10:10 the day's last bell has already rung, so no alert lies in the future.
        TrackerRig rig(today(10, 10));
        rig.tracker->startTracking(SchoolDay().schedule());
        const qsizetype mark = rig.events.size();
        rig.notifications.answerAll(true);
        TrackerRig::runPosted();
        QVERIFY(compareTranscripts(rig.events.since(mark), {QStringLiteral("notifications: remove all pending")}));
    }

    // Stopping removes the pending alerts; an answer that comes only after the
    // stop must not put them back.
    void answerAfterStopSchedulesNothing()
    {
        TrackerRig rig(today(8, 0));
        rig.tracker->startTracking(SchoolDay().schedule());
        // Stopping happens while the permission request is still outstanding.
        rig.tracker->stopTracking();
        const qsizetype mark = rig.events.size();

        rig.notifications.answerAll(true);

        QVERIFY(rig.notifications.pending().isEmpty());
        // Not even a remove-all: the stop already cleared everything, and the late grant is
        // dropped.
        QCOMPARE(rig.events.since(mark), QStringList{});
    }

    // Each start asks again; every answer replaces the pending set with the
    // alerts of the day tracked now.
    void restartReplacesThePendingSet()
    {
        TrackerRig rig(today(8, 0));
        SchoolDay first;
        SchoolDay second;
        rig.tracker->startTracking(first.schedule());
        rig.tracker->startTracking(second.schedule(1));
        // Each start issues its own request, and neither has been answered yet.
        QCOMPARE(rig.notifications.waitingRequests(), 2);

        rig.notifications.answerAll(true);

        // Each of the two answers clears first, and both then schedule the day tracked now.
        QCOMPARE(rig.events.events().count(QStringLiteral("notifications: remove all pending")), 2);
        QCOMPARE(rig.notifications.pending(), notificationPlan(rig.tracker->timeRangeItems(), today(8, 0)));
        // At 08:00 Algebra has not begun, so its start alert comes first.
        QCOMPARE(rig.notifications.pending().constFirst().identifier,
                 QStringLiteral("start_") + canonicalUuidText(second.algebra.id));
    }

    // Answers and ticks that arrive between restarts, each start on another
    // day: whatever answer comes last schedules the day tracked at that
    // moment, and only one timer is ever running.
    void answersAndTicksBetweenRestarts_data()
    {
        QTest::addColumn<int>("answerEvery"); // restarts between two answers
        QTest::addColumn<int>("tickEvery"); // restarts between two ticks
        QTest::newRow("an answer and a tick after every restart") << 1 << 1;
        QTest::newRow("answers lag behind, ticks every time") << 3 << 1;
        QTest::newRow("ticks lag behind, answers every time") << 1 << 4;
        QTest::newRow("both lag behind") << 5 << 2;
    }
    void answersAndTicksBetweenRestarts()
    {
        QFETCH(int, answerEvery);
        QFETCH(int, tickEvery);
        TrackerRig rig(today(8, 0));
        const SchoolDay monday;
        const SchoolDay tuesday;
        rig.tracker->startTracking(monday.schedule(0));

        constexpr int restarts = 30;
        // Each round moves the clock one second and restarts. Odd rounds track
        // tuesday.schedule(1), even rounds track monday.schedule(0).
        for (int i = 1; i <= restarts; ++i) {
            rig.clock.advance(1.0);
            rig.tracker->startTracking((i % 2 ? tuesday : monday).schedule(i % 2));
            if (i % tickEvery == 0)
                rig.ticks.fire();
            // Requests pile up between answers. With answerEvery 3, the requests of rounds 1 to 3
            // are all answered at round 3.
            if (i % answerEvery == 0)
                rig.notifications.answerAll(true);
            TrackerRig::runPosted();
        }

        // The answers still outstanding come now, for the day tracked last.
        rig.notifications.answerAll(true);
        TrackerRig::runPosted();
        // Every request made in the loop has been answered.
        QCOMPARE(rig.notifications.waitingRequests(), 0);
        // Thirty is even, so the last round tracked monday.schedule(0), and 30 % 2 gives day 0.
        QCOMPARE(rig.tracker->currentSchedule()->dayOfWeek, qint64(restarts % 2));
        // The plan is taken from now, 30 one-second steps after 08:00.
        QCOMPARE(rig.notifications.pending(), notificationPlan(rig.tracker->timeRangeItems(), rig.clock.now()));
        QCOMPARE(rig.notifications.pending().constFirst().identifier,
                 QStringLiteral("start_") + canonicalUuidText(monday.algebra.id));
        // However restarts and ticks interleave, restarts never leave an extra timer running.
        QCOMPARE(rig.ticks.runningTimers(), 1);
        QVERIFY(rig.tracker->state().is<TrackerStates::PreSchool>());
    }
};

QTEST_GUILESS_MAIN(TestTrackerNotifications)
#include "test_tracker_notifications.moc"
