// A whole school day followed tick by tick with a fake clock: where the day
// stands at every moment that matters, and what the live status is told.

#include "TrackerRig.h"

#include <QtTest>

// Registers Instant with Qt's meta-type system, which QTest::addColumn and QFETCH need before they
// can carry it as a data column.
Q_DECLARE_METATYPE(Instant)

using namespace TrackerStates;

// Each slot builds its own TrackerRig and SchoolDay, so the clock, ticks, live status and event
// log start afresh in every test.
class TestTrackerDay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The state at one instant of the day (the tracker started at 07:00 and
    // ticked once at the instant). Day: Алгебра 08:30-09:15, Перемена
    // 09:15-09:25, Линейка 09:25-09:25 (zero), История 09:25-10:10.
    void stateAt_data()
    {
        QTest::addColumn<Instant>("now");
        QTest::addColumn<QString>("expected");

        // From 07:30 to the 08:30 bell is 60 minutes, so 3600 s remain.
        QTest::newRow("an hour before the first bell")
            << today(7, 30) << QStringLiteral("preSchool 3600 s before Алгебра");
        // Fractional seconds are kept: 08:29:59.75 leaves 0.25 s, not a rounded second.
        QTest::newRow("a moment before the first bell")
            << today(8, 29, 59.75) << QStringLiteral("preSchool 0.25 s before Алгебра");
        // A start is inclusive: at 08:30 Алгебра is already current, with its full 45 minutes
        // (2700 s) left and progress 0.
        QTest::newRow("exactly at the first bell")
            << today(8, 30) << QStringLiteral("active Алгебра, 2700 s left, progress 0, next Перемена");
        // 08:52:30 is 22.5 of 45 minutes in, so 1350 s remain and progress is 1350/2700 = 0.5.
        QTest::newRow("half way through the lesson")
            << today(8, 52, 30) << QStringLiteral("active Алгебра, 1350 s left, progress 0.5, next Перемена");
        // An end is exclusive: at 09:15 Алгебра is over and the break starts with 600 s left. The
        // state still names the zero-length Линейка as next.
        QTest::newRow("at the end of the lesson the break runs")
            << today(9, 15) << QStringLiteral("active Перемена, 600 s left, progress 0, next Линейка");
        // Линейка starts and ends at 09:25, so История, which also starts then, is the current
        // item.
        QTest::newRow("the zero-length entry is never current")
            << today(9, 25) << QStringLiteral("active История, 2700 s left, progress 0, next none");
        // Progress is elapsed time over length: 2699.5 of 2700 s gone, with half a second left.
        QTest::newRow("half a second before the end")
            << today(10, 9, 59.5)
            << QStringLiteral("active История, 0.5 s left, progress %1, next none").arg(2699.5 / 2700);
        // At the end instant of the last item the day counts as completed, not as active with 0 s
        // left.
        QTest::newRow("exactly at the last end") << today(10, 10) << QStringLiteral("completed");
        QTest::newRow("in the evening") << today(19, 0) << QStringLiteral("completed");
    }

    // Starts tracking, ticks once at the row's instant, then compares the described state with the
    // row's text.
    void stateAt()
    {
        QFETCH(Instant, now);
        QFETCH(QString, expected);

        TrackerRig rig;
        SchoolDay day;
        rig.tracker->startTracking(day.schedule());
        rig.tickAt(now);

        QCOMPARE(describe(rig.tracker->state()), expected);
        // The items in the state are the timeline's own, ids included.
        if (const auto *active = rig.tracker->state().get<Active>()) {
            const QList<ScheduleItem> all{day.algebra, day.recess, day.assembly, day.history};
            QVERIFY(all.contains(active->item));
        }
    }

    // startTracking evaluates at once, so state and published values are right before any tick. At
    // 08:40 Алгебра runs until 09:15, leaving 35 minutes.
    void stateIsCurrentRightAfterStart()
    {
        TrackerRig rig(today(8, 40));
        SchoolDay day;
        rig.tracker->startTracking(day.schedule(2));

        QVERIFY(rig.tracker->isTrackingActive());
        // All four items are kept, the zero-length Линейка included, and the first starts at
        // 08:30.
        QCOMPARE(rig.tracker->timeRangeItems().size(), 4);
        QCOMPARE(rig.tracker->timeRangeItems().constFirst().startTime, today(8, 30));
        // The schedule is stored as given, with its day number 2.
        QCOMPARE(rig.tracker->currentSchedule(), std::optional(day.schedule(2)));
        const auto *active = rig.tracker->state().get<Active>();
        QVERIFY(active);
        QCOMPARE(active->item, day.algebra);
        QCOMPARE(active->secondsRemaining, 35 * 60.0);
        QCOMPARE(active->nextItem, std::optional(day.recess));
    }

    // A day with no items is Empty both at start and after a tick, and the live status is never
    // requested, updated or ended.
    void emptyDay()
    {
        TrackerRig rig(today(9, 0));
        rig.tracker->startTracking(DaySchedule{1, today(8, 30), {}});
        QVERIFY(rig.tracker->state().is<Empty>());
        rig.tick();
        QVERIFY(rig.tracker->state().is<Empty>());
        QVERIFY(rig.live.calls().isEmpty());
    }

    // The whole day as one transcript: every evaluation publishes the state and
    // starts, updates or ends the live status with the values of that moment.
    void wholeDay()
    {
        // Friday is day 4, so the status carries Пт. At 07:00 the day has not started.
        TrackerRig rig(today(7, 0));
        SchoolDay day;
        rig.tracker->startTracking(day.schedule(4));
        // Completing the request gives the status id #1, so every later call is an update of #1
        // rather than a new request.
        rig.live.completeAll();
        QCOMPARE(rig.live.calls().size(), 1);
        const auto start = rig.live.calls().constFirst();
        QCOMPARE(start.kind, RecordingLiveStatusCenter::Call::Request);
        // What the status says, as the pupil reads it (user texts set apart).
        const auto isolated = [](const QString &text) { return u'\u2068' + text + u'\u2069'; };
        const auto friday = [](const QString &title, const QString &body, int percent, Instant start, Instant end) {
            return LiveStatusContent{QStringLiteral("Пт"), title, body, percent, start, end};
        };
        // Before school, the body names the first bell's time, its title and 204, each user text
        // isolated.
        const QString beforeSchool = QStringLiteral("Первый урок в 08:30 · ") + isolated(QStringLiteral("Алгебра"))
            + QStringLiteral(", ") + isolated(QStringLiteral("204"));
        // Before school, the range runs from now to the first bell, at 0 percent.
        QCOMPARE(start.content,
                 friday(QStringLiteral("До начала: Алгебра"), beforeSchool, 0, today(7, 0), today(8, 30)));
        // Start logs the silent audio loop before the live status.
        QCOMPARE(rig.log.lines(),
                 QStringList{QStringLiteral("Started silent 16-bit 44.1kHz WAV background audio loop successfully")}
                     << QStringLiteral("Started Live Activity: activity-1"));

        struct Step
        {
            Instant now;
            QStringList transcript;
            std::optional<LiveStatusContent> content; // the update sent, if any
        };
        const QList<Step> steps{
            // The first tick comes at once; while waiting the range starts at each evaluation.
            {today(7, 0, 1),
             {QStringLiteral("published: state preSchool 5399 s before Алгебра"),
              QStringLiteral("live: update #1 До начала: Алгебра"), QStringLiteral("live: updated #1"),
              QStringLiteral("log: Updated Live Activity")},
             friday(QStringLiteral("До начала: Алгебра"), beforeSchool, 0, today(7, 0, 1), today(8, 30))},
            {today(8, 30),
             {QStringLiteral("published: state active Алгебра, 2700 s left, progress 0, next Перемена"),
              QStringLiteral("live: update #1 Алгебра"), QStringLiteral("live: updated #1"),
              QStringLiteral("log: Updated Live Activity")},
             friday(QStringLiteral("Алгебра"),
                    QStringLiteral("Урок до 09:15 · ещё 45 мин · ") + isolated(QStringLiteral("204")), 0, today(8, 30),
                    today(9, 15))},
            {today(8, 41, 15),
             {QStringLiteral("published: state active Алгебра, 2025 s left, progress 0.25, next Перемена"),
              QStringLiteral("live: update #1 Алгебра"), QStringLiteral("live: updated #1"),
              QStringLiteral("log: Updated Live Activity")},
             // 34 minutes as told are 1 - 34/45 of the lesson gone.
             friday(QStringLiteral("Алгебра"),
                    QStringLiteral("Урок до 09:15 · ещё 34 мин · ") + isolated(QStringLiteral("204")), 24, today(8, 30),
                    today(9, 15))},
            {today(9, 20),
             {QStringLiteral("published: state active Перемена, 300 s left, progress 0.5, next Линейка"),
              QStringLiteral("live: update #1 Перемена"), QStringLiteral("live: updated #1"),
              QStringLiteral("log: Updated Live Activity")},
             // Линейка has no length and is never current: История is what comes.
             friday(QStringLiteral("Перемена"),
                    QStringLiteral("Перемена до 09:25 · ещё 5 мин · далее ") + isolated(QStringLiteral("История")), 50,
                    today(9, 15), today(9, 25))},
            {today(9, 25),
             {QStringLiteral("published: state active История, 2700 s left, progress 0, next none"),
              QStringLiteral("live: update #1 История"), QStringLiteral("live: updated #1"),
              QStringLiteral("log: Updated Live Activity")},
             friday(QStringLiteral("История"), QStringLiteral("Урок до 10:10 · ещё 45 мин"), 0, today(9, 25),
                    today(10, 10))},
            // The end of the day ends the status with what it last showed.
            {today(10, 10),
             {QStringLiteral("published: state completed"), QStringLiteral("live: end #1"),
              QStringLiteral("live: ended #1"), QStringLiteral("log: Ended Live Activity")},
             std::nullopt},
            // Tracking goes on after the day: the state is published again, nothing else happens.
            {today(10, 10, 1), {QStringLiteral("published: state completed")}, std::nullopt},
            {today(23, 59, 59), {QStringLiteral("published: state completed")}, std::nullopt},
        };

        // Events and calls are marked before each tick, so each step checks only what its own
        // evaluation produced.
        for (const Step &step : steps) {
            const qsizetype mark = rig.events.size();
            const qsizetype calls = rig.live.calls().size();
            rig.tickAt(step.now);
            // Completing every pending call after the tick adds the updated, ended and log lines
            // to this step's transcript.
            rig.live.completeAll();
            // On a mismatch, the described state is printed to show where the day stood.
            QVERIFY2(compareTranscripts(rig.events.since(mark), step.transcript),
                     qPrintable(describe(rig.tracker->state())));
            // Content is checked only for steps that send an update; the end step and the steps
            // after it have none.
            if (step.content) {
                QCOMPARE(rig.live.calls().size(), calls + 1);
                QCOMPARE(rig.live.calls().constLast().content, *step.content);
            }
        }
        // The End call carries what the status last showed, which is the История content from
        // 09:25.
        const auto end = std::find_if(rig.live.calls().cbegin(), rig.live.calls().cend(), [](const auto &call) {
            return call.kind == RecordingLiveStatusCenter::Call::End;
        });
        QVERIFY(end != rig.live.calls().cend());
        QCOMPARE(end->content.title, QStringLiteral("История"));
        // After the end nothing is shown, yet tracking and its single timer keep running.
        QCOMPARE(rig.live.shownActivities(), 0);
        QVERIFY(rig.tracker->isTrackingActive());
        QCOMPARE(rig.ticks.runningTimers(), 1);
    }

    // The day name the status carries, from the tracked day's number.
    void dayName_data()
    {
        // Days 0 to 4 get Пн to Пт; any other number, negative or beyond Friday, gets an empty
        // name.
        QTest::addColumn<qint64>("dayOfWeek");
        QTest::addColumn<QString>("dayName");
        QTest::newRow("Monday") << qint64(0) << QStringLiteral("Пн");
        QTest::newRow("Tuesday") << qint64(1) << QStringLiteral("Вт");
        QTest::newRow("Wednesday") << qint64(2) << QStringLiteral("Ср");
        QTest::newRow("Thursday") << qint64(3) << QStringLiteral("Чт");
        QTest::newRow("Friday") << qint64(4) << QStringLiteral("Пт");
        QTest::newRow("past Friday") << qint64(5) << QString();
        QTest::newRow("negative") << qint64(-1) << QString();
        // 2^32 would become 0, Monday, if cut to 32 bits; the empty name shows that the whole
        // 64-bit value is checked.
        QTest::newRow("would wrap to Monday in 32 bits") << (qint64(1) << 32) << QString();
    }

    void dayName()
    {
        QFETCH(qint64, dayOfWeek);
        QFETCH(QString, dayName);
        // Only the first live call, the request made by startTracking, is examined.
        TrackerRig rig(today(8, 35));
        rig.tracker->startTracking(SchoolDay().schedule(dayOfWeek));
        // Requested all the same, with the name or without.
        QCOMPARE(rig.live.calls().size(), 1);
        QCOMPARE(rig.live.calls().constFirst().content.dayName, dayName);
    }
};

QTEST_GUILESS_MAIN(TestTrackerDay)
#include "test_tracker_day.moc"
