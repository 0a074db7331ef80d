#pragma once

// A tracker wired to recorders that all write one transcript, with the clock,
// the ticks and every asynchronous answer under the test's control.

#include "support/EventLog.h"
#include "support/FakeClock.h"
#include "support/RecordingKeepAlive.h"
#include "support/RecordingLiveStatusCenter.h"
#include "support/RecordingLog.h"
#include "support/RecordingNotificationCenter.h"
#include "support/RecordingSleepInhibitor.h"
#include "support/RecordingTickSource.h"
#include "tracking/LiveTracker.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QObject>

#include <memory>

// Tests pin TZ, so a wall time names one instant.
inline Instant localInstant(QDate date, QTime time)
{
    return Instant::fromUnixSeconds(double(QDateTime(date, time, Qt::LocalTime).toMSecsSinceEpoch()) / 1000.0);
}

inline QString describe(const TrackerState &state)
{
    using namespace TrackerStates;
    if (state.is<Idle>())
        return QStringLiteral("idle");
    if (state.is<Empty>())
        return QStringLiteral("empty");
    if (state.is<Completed>())
        return QStringLiteral("completed");
    if (const auto *pre = state.get<PreSchool>())
        return QStringLiteral("preSchool %1 s before %2").arg(pre->secondsUntilStart).arg(pre->firstItem.title);
    const auto *active = state.get<Active>();
    return QStringLiteral("active %1, %2 s left, progress %3, next %4")
        .arg(active->item.title)
        .arg(active->secondsRemaining)
        .arg(active->progress)
        .arg(active->nextItem ? active->nextItem->title : QStringLiteral("none"));
}

// The school day most tests follow: first bell at 08:30, a lesson with a room,
// a break, a lesson of zero minutes, a lesson without a room.
struct SchoolDay
{
    ScheduleItem algebra = ScheduleItem::create(ScheduleType::Lesson, QStringLiteral("Алгебра"), QStringLiteral("204"),
                                                45, QStringLiteral("function"));
    ScheduleItem recess = ScheduleItem::create(ScheduleType::Break, QStringLiteral("Перемена"), std::nullopt, 10,
                                               QStringLiteral("cup.and.saucer.fill"));
    ScheduleItem assembly = ScheduleItem::create(ScheduleType::Lesson, QStringLiteral("Линейка"), QString(), 0,
                                                 QStringLiteral("flag.fill"));
    ScheduleItem history = ScheduleItem::create(ScheduleType::Lesson, QStringLiteral("История"), std::nullopt, 45,
                                                QStringLiteral("book.fill"));

    DaySchedule schedule(qint64 dayOfWeek = 4) const
    {
        // The first bell's date plays no part; only 08:30 counts.
        return DaySchedule{
            dayOfWeek, localInstant(QDate(2001, 1, 1), QTime(8, 30, 45)), {algebra, recess, assembly, history}};
    }
};

// The date the tests' "today" falls on.
inline QDate testDate()
{
    return QDate(2026, 12, 18);
}
inline Instant today(int hour, int minute, double second = 0)
{
    return localInstant(testDate(), QTime(hour, minute)).addingTimeInterval(second);
}

struct TrackerRig
{
    EventLog events;
    FakeClock clock;
    RecordingTickSource ticks{events};
    RecordingLiveStatusCenter live{events};
    RecordingNotificationCenter notifications{events, clock};
    RecordingSleepInhibitor sleep{events};
    RecordingKeepAlive keepAlive{events};
    RecordingLog log{&events};
    int stateChanges = 0;
    // Declared last: destroyed first, while the services it uses still exist.
    std::unique_ptr<LiveTracker> tracker;

    explicit TrackerRig(Instant now = today(7, 0))
        : clock(now)
    {
        tracker
            = std::make_unique<LiveTracker>(TrackerServices{clock, ticks, live, notifications, sleep, keepAlive, log});
        LiveTracker *const t = tracker.get();
        QObject::connect(t, &LiveTracker::isTrackingActiveChanged, t, [this, t] {
            events.record(QStringLiteral("published: isTrackingActive %1")
                              .arg(t->isTrackingActive() ? QStringLiteral("true") : QStringLiteral("false")));
        });
        QObject::connect(t, &LiveTracker::timeRangeItemsChanged, t, [this, t] {
            events.record(QStringLiteral("published: timeRangeItems %1").arg(t->timeRangeItems().size()));
        });
        QObject::connect(t, &LiveTracker::stateChanged, t, [this, t] {
            ++stateChanges;
            events.record(QStringLiteral("published: state ") + describe(t->state()));
        });
    }

    ~TrackerRig()
    {
        tracker.reset();
        // Leftover posted work of this rig finds the tracker gone.
        runPosted();
    }

    // Runs what was posted to the main thread's event loop so far.
    static void runPosted() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

    // One tick as the real timer delivers it: the handler queues the
    // evaluation, which then runs from the event loop.
    void tick()
    {
        ticks.fire();
        runPosted();
    }
    void tickAt(Instant now)
    {
        clock.set(now);
        tick();
    }
};
