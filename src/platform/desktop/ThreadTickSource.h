#pragma once

#include "platform/TickSource.h"

// Repeating timers that each run on a thread of their own. The handler is
// called on that thread, the first time at once and then on a fixed schedule
// (start + n × period on the monotonic clock), so a slow handler does not make
// later ticks drift; ticks missed while the handler was busy are skipped, never
// fired in a burst.
class ThreadTickSource final : public TickSource
{
public:
    std::unique_ptr<RepeatingTimer> startRepeating(double periodSeconds, std::function<void()> onFire) override;
};
