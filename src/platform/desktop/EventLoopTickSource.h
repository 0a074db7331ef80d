#pragma once

#include "platform/TickSource.h"

// Repeating timers on the event loop of the thread that starts them (the main
// thread). The handler runs there, the first time as soon as the loop runs
// and then on a fixed schedule (start + n × period on the monotonic clock), so
// a late tick does not make later ones drift; ticks missed while the loop was
// busy are skipped, never fired in a burst.
//
// A timer of its own thread would wake that thread and then the main thread,
// which the tick posts to, every period: twice the wake-ups of the running app
// for nothing, since the evaluation runs on the main thread anyway.
// Handles are used and destroyed on the thread that started them.
class EventLoopTickSource final : public TickSource
{
public:
    std::unique_ptr<RepeatingTimer> startRepeating(double periodSeconds, std::function<void()> onFire) override;
};
