#pragma once

#include "EventLog.h"
#include "platform/TickSource.h"

#include <QList>

#include <memory>

// Timers that never fire by themselves: fire() runs the handler of every running
// timer, on the calling thread, as the real timers run it on the main thread.
// Records "ticks: start every <period> s" and "ticks: cancel" (once per timer).
class RecordingTickSource final : public TickSource
{
public:
    explicit RecordingTickSource(EventLog &events)
        : m_events(events)
    {
    }

    std::unique_ptr<RepeatingTimer> startRepeating(double periodSeconds, std::function<void()> onFire) override;

    // Runs the handler of every running timer.
    void fire();

    // Timers started and not cancelled yet.
    int runningTimers() const;
    int startedTimers() const { return int(m_timers.size()); }

private:
    struct Timer
    {
        std::function<void()> onFire;
        bool running = true;
    };
    class Handle;

    QList<std::function<void()>> runningHandlers() const;

    EventLog &m_events;
    QList<std::shared_ptr<Timer>> m_timers;
};
