// A whole day and night of tracking, one tick per second of an injected clock:
// 86 400 evaluations through the tracker and every service it drives. The heap
// in use must not grow once the first thousand ticks have warmed up whatever
// caches there are, and the day must be followed second by second throughout.
// Run under LeakSanitizer, it also ends with nothing leaked.

#include "support/EventLog.h"
#include "support/FakeClock.h"
#include "support/RecordingKeepAlive.h"
#include "support/RecordingLog.h"
#include "support/RecordingNotificationCenter.h"
#include "support/RecordingSleepInhibitor.h"
#include "support/RecordingTickSource.h"
#include "tracking/LiveTracker.h"
#include "tracking/TrackerState.h"

#include "platform/LiveStatusCenter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTest>

#if defined(__SANITIZE_ADDRESS__)
#include <cstddef>
// AddressSanitizer's count of the bytes its allocator has handed out and not
// had back (GCC ships no header that declares it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Bytes of heap the program holds right now.
qint64 heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    return qint64(mallinfo2().uordblks);
#endif
}

// A live-status centre that answers every call at once and keeps counts only:
// a recorder that kept each of a day's 86 400 updates would be the growth.
class CountingLiveStatusCenter final : public LiveStatusCenter
{
public:
    struct Activity final : LiveStatus
    {
        QString id() const override { return QStringLiteral("activity"); }
        LiveStatusContent content() const override { return last; }
        LiveStatusContent last;
    };

    bool areActivitiesEnabled() const override { return true; }
    std::shared_ptr<LiveStatus> request(const LiveStatusContent &content,
                                        std::function<void(const QString &)> done) override
    {
        ++requests;
        auto activity = std::make_shared<Activity>();
        activity->last = content;
        done(QString());
        return activity;
    }
    void update(const std::shared_ptr<LiveStatus> &activity, const LiveStatusContent &content,
                std::function<void()> done) override
    {
        ++updates;
        static_cast<Activity &>(*activity).last = content;
        done();
    }
    void end(const std::shared_ptr<LiveStatus> &, const LiveStatusContent &, std::function<void()> done) override
    {
        ++ends;
        done();
    }

    qint64 requests = 0;
    qint64 updates = 0;
    qint64 ends = 0;
};

Instant localInstant(QDate date, QTime time)
{
    return Instant::fromUnixSeconds(double(QDateTime(date, time, Qt::LocalTime).toMSecsSinceEpoch()) / 1000.0);
}

// A long school day: first bell 08:00, ten lessons of 45 minutes with breaks
// of 10 and 20 minutes between them, the last ending at 17:30.
DaySchedule longSchoolDay()
{
    DaySchedule day{2, localInstant(QDate(2001, 1, 1), QTime(8, 0)), {}};
    for (int i = 0; i < 10; ++i) {
        if (i > 0) {
            day.items.append(ScheduleItem::create(ScheduleType::Break, QStringLiteral("Перемена"), std::nullopt,
                                                  i % 3 == 0 ? 20 : 10, QStringLiteral("cup.and.saucer.fill")));
        }
        day.items.append(ScheduleItem::create(ScheduleType::Lesson, QStringLiteral("Урок %1").arg(i + 1),
                                              QStringLiteral("Кабинет %1").arg(201 + i), 45,
                                              QStringLiteral("book.fill")));
    }
    return day;
}

qint64 dayMinutes(const DaySchedule &day)
{
    qint64 minutes = 0;
    for (const ScheduleItem &item : day.items)
        minutes += item.durationMinutes;
    return minutes;
}

} // namespace

class TestTrackerLongRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aDayAndANightOfTicksHoldNoMoreMemory();
};

void TestTrackerLongRun::aDayAndANightOfTicksHoldNoMoreMemory()
{
    constexpr int ticksPerDay = 86400;
    constexpr int warmUpTicks = 1000;
    // Far below one byte per tick after the warm-up: any per-tick leak shows.
    constexpr qint64 allowedGrowth = 32 * 1024;

    const QDate date(2026, 12, 16);
    const DaySchedule day = longSchoolDay();
    const qint64 firstBellSecond = 8 * 3600;
    const qint64 endSecond = firstBellSecond + dayMinutes(day) * 60;

    EventLog events;
    FakeClock clock(localInstant(date, QTime(0, 0)));
    RecordingTickSource ticks(events);
    CountingLiveStatusCenter live;
    RecordingNotificationCenter notifications(events, clock);
    RecordingSleepInhibitor sleep(events);
    RecordingKeepAlive keepAlive(events);
    RecordingLog log;
    auto tracker
        = std::make_unique<LiveTracker>(TrackerServices{clock, ticks, live, notifications, sleep, keepAlive, log});

    tracker->startTracking(day);
    notifications.answerAll(true);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(ticks.runningTimers(), 1);
    QCOMPARE(notifications.pending().size(), day.items.size() + 1); // every start, and the end of the day
    log.clear();
    events.clear();

    qint64 preSchool = 0;
    qint64 active = 0;
    qint64 completed = 0;
    qint64 other = 0;
    QStringList unexpectedLines;
    qint64 heapAfterWarmUp = 0;
    qint64 largestHeap = 0;

    for (int second = 1; second <= ticksPerDay; ++second) {
        clock.advance(1.0);
        // As the real timer delivers it: the handler queues the evaluation,
        // which runs here.
        ticks.fire();
        // All posted events, as the event loop sends them: sending one type
        // only leaves a spent entry per tick in Qt's queue, which is
        // compacted only when everything is sent.
        QCoreApplication::sendPostedEvents();

        const TrackerState &state = tracker->state();
        if (state.is<TrackerStates::PreSchool>())
            ++preSchool;
        else if (state.is<TrackerStates::Active>())
            ++active;
        else if (state.is<TrackerStates::Completed>())
            ++completed;
        else
            ++other;
        for (const QString &line : log.lines()) {
            if (line != QStringLiteral("Updated Live Activity") && line != QStringLiteral("Ended Live Activity")
                && !line.startsWith(QStringLiteral("Started Live Activity: ")) && unexpectedLines.size() < 10)
                unexpectedLines.append(line);
        }
        // The recorders' transcripts would grow by the tick; keep them empty.
        log.clear();
        events.clear();

        if (second == warmUpTicks)
            heapAfterWarmUp = heapInUse();
        if (second > warmUpTicks && second % 3600 == 0)
            largestHeap = std::max(largestHeap, heapInUse());
    }
    const qint64 heapAtEnd = heapInUse();
    largestHeap = std::max(largestHeap, heapAtEnd);
    qInfo("heap in use after tick %d: %lld bytes; after tick %d: %lld bytes (%+lld); largest hourly sample %lld",
          warmUpTicks, heapAfterWarmUp, ticksPerDay, heapAtEnd, heapAtEnd - heapAfterWarmUp, largestHeap);

    // The day was followed second by second: before the first bell, through
    // every item, and finished after the last one, to the end of the night.
    QCOMPARE(unexpectedLines, QStringList());
    QCOMPARE(other, 0);
    QCOMPARE(preSchool, firstBellSecond - 1);
    QCOMPARE(active, endSecond - firstBellSecond);
    QCOMPARE(completed, ticksPerDay - endSecond + 1);
    // Every live status started was ended, the last one when the day was over.
    QVERIFY(live.requests > 0);
    QCOMPARE(live.ends, live.requests);
    QCOMPARE(live.requests + live.updates, preSchool + active + 1); // one call per evaluation
    QCOMPARE(ticks.runningTimers(), 1);

    QVERIFY2(heapAtEnd - heapAfterWarmUp <= allowedGrowth,
             qPrintable(QStringLiteral("the heap grew by %1 bytes over %2 ticks")
                            .arg(heapAtEnd - heapAfterWarmUp)
                            .arg(ticksPerDay - warmUpTicks)));
    QVERIFY2(largestHeap - heapAfterWarmUp <= allowedGrowth,
             qPrintable(QStringLiteral("the heap grew by %1 bytes at its largest").arg(largestHeap - heapAfterWarmUp)));

    tracker->stopTracking();
    tracker.reset();
}

QTEST_GUILESS_MAIN(TestTrackerLongRun)
#include "test_tracker_long_run.moc"
