// The tracker follows the tracked day: the bell offset and today's change
// move the state, the live status, the bells and the heads-ups together, a
// change while tracking reschedules them at once, and with every setting at
// its default everything is what the stored week alone gives.

#include "TrackerRig.h"
#include "tracking/NotificationPlan.h"
#include "tracking/Timeline.h"

#include <QtTest>

using namespace SchoolLife;

namespace {

void grantNotifications(TrackerRig &rig)
{
    rig.notifications.answerAll(true);
    TrackerRig::runPosted();
}

QStringList pendingIds(const RecordingNotificationCenter &center, Instant now)
{
    QStringList ids;
    for (const NotificationRequest &request : center.pending())
        ids << request.identifier.section(u'_', 0, 0) + QStringLiteral(" %1").arg(request.at - now);
    return ids;
}

} // namespace

class TestTrackerSchoolLife : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Defaults: the items, the bells and the live status are those of the
    // stored week through the unchanged code paths.
    void defaultsTrackTheStoredWeek()
    {
        TrackerRig rig(today(8, 20, 0.5));
        const SchoolDay day;
        rig.tracker->setSchoolLife(Settings{});
        rig.tracker->startTracking(day.schedule());
        grantNotifications(rig);
        const QList<TimeRangeItem> stored = calculateTimeRanges(day.schedule(), today(8, 20, 0.5));
        QCOMPARE(rig.tracker->timeRangeItems().size(), stored.size());
        for (qsizetype i = 0; i < stored.size(); ++i) {
            QCOMPARE(rig.tracker->timeRangeItems()[i].item, stored[i].item);
            QCOMPARE(rig.tracker->timeRangeItems()[i].startTime, stored[i].startTime);
            QCOMPARE(rig.tracker->timeRangeItems()[i].endTime, stored[i].endTime);
        }
        QCOMPARE(rig.notifications.pending(), notificationPlan(stored, today(8, 20, 0.5)));
        QCOMPARE(rig.live.calls().constFirst().content.endTime, stored.constFirst().startTime);
    }

    // Bell 40 s early and a 2-minute heads-up: every instant moves together.
    void offsetMovesEverything()
    {
        TrackerRig rig(today(8, 20));
        Settings settings;
        settings.bellOffsetSeconds = -40;
        settings.lessonReminderMinutes = 2;
        rig.tracker->setSchoolLife(settings);
        rig.tracker->startTracking(SchoolDay().schedule());
        grantNotifications(rig);

        QCOMPARE(describe(rig.tracker->state()), QStringLiteral("preSchool 560 s before Алгебра"));
        QCOMPARE(rig.live.calls().constFirst().content.endTime, today(8, 29, 20));
        // Алгебра 08:29:20, Перемена 09:14:20, Линейка (0 min) and История 09:24:20, end 10:09:20.
        QCOMPARE(pendingIds(rig.notifications, rig.clock.now()),
                 (QStringList{
                     QStringLiteral("soon 440"),
                     QStringLiteral("start 560"),
                     QStringLiteral("start 3260"),
                     QStringLiteral("soon 3740"),
                     QStringLiteral("start 3860"),
                     QStringLiteral("soon 3740"),
                     QStringLiteral("start 3860"),
                     QStringLiteral("end 6560"),
                 }));
        rig.tickAt(today(8, 29, 20));
        QVERIFY(describe(rig.tracker->state()).startsWith(QStringLiteral("active Алгебра, 2700 s left")));
    }

    // A calibration while tracking moves the day at once: the state, the live
    // status's range and the bells, scheduled anew from now.
    void changeWhileTrackingReschedules()
    {
        TrackerRig rig(today(8, 40));
        const SchoolDay day;
        rig.tracker->startTracking(day.schedule());
        grantNotifications(rig);
        rig.live.completeAll();
        QCOMPARE(describe(rig.tracker->state()).section(u',', 0, 1), QStringLiteral("active Алгебра, 2100 s left"));

        Settings settings;
        settings.bellOffsetSeconds = 30;
        rig.tracker->setSchoolLife(settings);
        grantNotifications(rig);

        QCOMPARE(describe(rig.tracker->state()).section(u',', 0, 1), QStringLiteral("active Алгебра, 2130 s left"));
        QCOMPARE(rig.live.calls().constLast().kind, RecordingLiveStatusCenter::Call::Update);
        QCOMPARE(rig.live.calls().constLast().content.endTime, today(9, 15, 30));
        QCOMPARE(pendingIds(rig.notifications, rig.clock.now()),
                 (QStringList{QStringLiteral("start 2130"), QStringLiteral("start 2730"), QStringLiteral("start 2730"),
                              QStringLiteral("end 5430")}));

        // Stopping removes every pending alert, the heads-ups with the bells.
        settings.lessonReminderMinutes = 5;
        rig.tracker->setSchoolLife(settings);
        grantNotifications(rig);
        QVERIFY(pendingIds(rig.notifications, rig.clock.now()).contains(QStringLiteral("soon 2430")));
        rig.tracker->stopTracking();
        QVERIFY(rig.notifications.pending().isEmpty());
    }

    // Cancelling the lesson under way turns it into a free period at once;
    // the bells after it keep their times.
    void cancellingTheCurrentLesson()
    {
        TrackerRig rig(today(8, 40));
        const SchoolDay day;
        rig.tracker->startTracking(day.schedule());
        grantNotifications(rig);
        Settings settings;
        settings.todayOverride = TodayOverride{testDate(), CancelledItem{day.algebra.id, false}};
        rig.tracker->setSchoolLife(settings);
        grantNotifications(rig);

        QCOMPARE(describe(rig.tracker->state()).section(u',', 0, 1), QStringLiteral("active Окно, 2100 s left"));
        QCOMPARE(rig.tracker->trackedDay().cancelledTitles, QStringList{QStringLiteral("Алгебра")});
        // A free period is told as a break, with what follows it.
        QCOMPARE(rig.live.calls().constLast().content.title, QStringLiteral("Окно"));
        QCOMPARE(rig.live.calls().constLast().content.body,
                 QStringLiteral("Перемена до 09:15 · ещё 35 мин · далее \u2068Перемена\u2069"));
        QCOMPARE(pendingIds(rig.notifications, rig.clock.now()),
                 (QStringList{QStringLiteral("start 2100"), QStringLiteral("start 2700"), QStringLiteral("start 2700"),
                              QStringLiteral("end 5400")}));
    }

    // Settings changed while nothing is tracked wait for the next start.
    void changeWhileIdleTouchesNothing()
    {
        TrackerRig rig(today(8, 40));
        const qsizetype mark = rig.events.size();
        Settings settings;
        settings.bellOffsetSeconds = 30;
        rig.tracker->setSchoolLife(settings);
        QCOMPARE(rig.events.since(mark), QStringList{});
        QCOMPARE(rig.tracker->schoolLife(), settings);
    }
};

QTEST_GUILESS_MAIN(TestTrackerSchoolLife)
#include "test_tracker_school_life.moc"
