#pragma once

#include "EventLog.h"
#include "platform/TickSource.h"

#include <QList>

#include <atomic>
#include <memory>
#include <mutex>

// Timers that never fire by themselves: fire() runs the handler of every running
// timer, optionally on a thread of its own as the real timers do. Records
// "ticks: start every <period> s" and "ticks: cancel" (once per timer). Timers
// are started and cancelled on the main thread; fire() may run on any thread
// meanwhile, as the real timer thread does.
class RecordingTickSource final : public TickSource
{
public:
    explicit RecordingTickSource(EventLog &events)
        : m_events(events)
    {
    }

    std::unique_ptr<RepeatingTimer> startRepeating(double periodSeconds, std::function<void()> onFire) override;

    // Runs the handler of every running timer, on the calling thread.
    void fire();
    // Runs the handler of every running timer on a new thread and waits for it.
    void fireOnOtherThread();

    // Timers started and not cancelled yet.
    int runningTimers() const;
    int startedTimers() const
    {
        const std::lock_guard lock(m_timersMutex);
        return int(m_timers.size());
    }

private:
    struct Timer
    {
        std::function<void()> onFire;
        std::atomic<bool> running = true;
    };
    class Handle;

    QList<std::function<void()>> runningHandlers() const;

    EventLog &m_events;
    mutable std::mutex m_timersMutex;
    QList<std::shared_ptr<Timer>> m_timers;
};
