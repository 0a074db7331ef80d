#pragma once

#include "EventLog.h"
#include "platform/TickSource.h"

#include <QList>

#include <memory>

// Timers that never fire by themselves: fire() runs the handler of every running
// timer, optionally on a thread of its own as the real timers do. Records
// "ticks: start every <period> s" and "ticks: cancel" (once per timer).
class RecordingTickSource final : public TickSource
{
public:
    explicit RecordingTickSource(EventLog &events) : m_events(events) {}

    std::unique_ptr<RepeatingTimer> startRepeating(double periodSeconds, std::function<void()> onFire) override;

    // Runs the handler of every running timer, on this thread.
    void fire();
    // Runs the handler of every running timer on a new thread and waits for it.
    void fireOnOtherThread();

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

    EventLog &m_events;
    QList<std::shared_ptr<Timer>> m_timers;
};
