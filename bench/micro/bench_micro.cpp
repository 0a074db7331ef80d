// Micro-benchmarks of the core on this machine: one evaluation of the tracker
// with its services, the stored week written and read, the day's timeline.
#include "BenchWeek.h"

#include "model/ScheduleJson.h"
#include "model/ScheduleStore.h"
#include "platform/desktop/IniSettingsStore.h"
#include "support/EventLog.h"
#include "support/FakeClock.h"
#include "support/MemorySettingsStore.h"
#include "support/RecordingKeepAlive.h"
#include "support/RecordingLiveStatusCenter.h"
#include "support/RecordingLog.h"
#include "support/RecordingNotificationCenter.h"
#include "support/RecordingSleepInhibitor.h"
#include "support/RecordingTickSource.h"
#include "tracking/LiveTracker.h"
#include "tracking/Timeline.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int itemsPerDay = 20;

// Eleventh item of the day (a lesson), 20 minutes in.
Instant midDay(const DaySchedule &day)
{
    const QList<TimeRangeItem> ranges = calculateTimeRanges(day, day.firstBellTime);
    return ranges.at(10).startTime.addingTimeInterval(20 * 60);
}

// A tracker following a day of 20 items with every service a recorder. The
// recorders keep a transcript of every call, so a long run starts a fresh
// rig now and then (outside the timing) to keep the memory flat.
struct Rig
{
    EventLog events;
    FakeClock clock;
    RecordingTickSource ticks{events};
    RecordingLiveStatusCenter live{events};
    RecordingNotificationCenter notifications{events, clock};
    RecordingSleepInhibitor sleep{events};
    RecordingKeepAlive keepAlive{events};
    RecordingLog log{&events};
    std::unique_ptr<LiveTracker> tracker;

    explicit Rig(const DaySchedule &day)
        : clock(midDay(day))
    {
        live.setAnswerAtOnce(true);
        tracker
            = std::make_unique<LiveTracker>(TrackerServices{clock, ticks, live, notifications, sleep, keepAlive, log});
        tracker->startTracking(day);
        QCoreApplication::sendPostedEvents();
    }
    ~Rig()
    {
        tracker.reset();
        QCoreApplication::sendPostedEvents();
    }
};

constexpr int iterationsPerRig = 4096;

// One evaluation: where the day stands, the state published, the live status updated.
void trackerEvaluation(benchmark::State &state)
{
    const DaySchedule day = benchDay(0, itemsPerDay);
    auto rig = std::make_unique<Rig>(day);
    int sinceRig = 0;
    for (auto _ : state) {
        rig->clock.advance(1.0);
        rig->tracker->updateState();
        rig->live.completeAll(); // the live status answers, as the desktop does
        if (++sinceRig == iterationsPerRig) {
            state.PauseTiming();
            rig = std::make_unique<Rig>(day);
            sinceRig = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(trackerEvaluation);

// The whole tick as the app runs it, on one thread: the timer's handler posts
// the evaluation, the event loop runs it.
void trackerTick(benchmark::State &state)
{
    const DaySchedule day = benchDay(0, itemsPerDay);
    auto rig = std::make_unique<Rig>(day);
    int sinceRig = 0;
    for (auto _ : state) {
        rig->clock.advance(1.0);
        rig->ticks.fire();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        rig->live.completeAll();
        if (++sinceRig == iterationsPerRig) {
            state.PauseTiming();
            rig = std::make_unique<Rig>(day);
            sinceRig = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(trackerTick);

void weekWriteAndRead(benchmark::State &state)
{
    const Week week = benchWeek(itemsPerDay);
    for (auto _ : state) {
        const ScheduleJson::EncodeResult encoded = ScheduleJson::encodeWeek(week);
        const ScheduleJson::DecodeResult decoded = ScheduleJson::decodeWeek(*encoded.bytes);
        benchmark::DoNotOptimize(decoded.week);
    }
    state.counters["bytes"] = double(ScheduleJson::encodeWeek(week).bytes->size());
}
BENCHMARK(weekWriteAndRead);

void weekWrite(benchmark::State &state)
{
    const Week week = benchWeek(itemsPerDay);
    for (auto _ : state)
        benchmark::DoNotOptimize(ScheduleJson::encodeWeek(week));
}
BENCHMARK(weekWrite);

void weekRead(benchmark::State &state)
{
    const QByteArray bytes = *ScheduleJson::encodeWeek(benchWeek(itemsPerDay)).bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(ScheduleJson::decodeWeek(bytes));
}
BENCHMARK(weekRead);

// One edit as the editor makes it: a day replaced in the store and the whole
// week written to the settings (kept in memory here).
void storeReplaceDay(benchmark::State &state)
{
    MemorySettingsStore settings;
    settings.setData(ScheduleStore::saveKey, *ScheduleJson::encodeWeek(benchWeek(itemsPerDay)).bytes);
    RecordingLog log;
    FakeClock clock;
    ScheduleStore store(settings, log, clock, QString());
    const DaySchedule a = benchDay(2, itemsPerDay);
    const DaySchedule b = benchDay(2, itemsPerDay - 1);
    bool flip = false;
    for (auto _ : state) {
        store.updateSchedule(2, flip ? a : b);
        flip = !flip;
    }
}
BENCHMARK(storeReplaceDay);

// The same week written durably to a settings file (synced to disk).
void settingsFileWrite(benchmark::State &state)
{
    QTemporaryDir dir;
    RecordingLog log;
    FakeClock clock;
    IniSettingsStore settings(dir.filePath(QStringLiteral("korvalo.ini")), dir.filePath(QStringLiteral("kept")), clock,
                              log);
    const QByteArray bytes = *ScheduleJson::encodeWeek(benchWeek(itemsPerDay)).bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.setData(ScheduleStore::saveKey, bytes));
}
BENCHMARK(settingsFileWrite)->Unit(benchmark::kMicrosecond);

void timeline(benchmark::State &state)
{
    const DaySchedule day = benchDay(0, itemsPerDay);
    const Instant now = midDay(day);
    for (auto _ : state)
        benchmark::DoNotOptimize(calculateTimeRanges(day, now));
}
BENCHMARK(timeline);

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
