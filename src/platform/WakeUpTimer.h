#pragma once

#include "time/Instant.h"

#include <functional>

// Wakes the app once at an absolute instant, also when the machine slept
// through it (then right after it wakes) or the system clock was changed.
// One wake-up at a time: asking again replaces the one before. onWake runs on
// the main thread.
class WakeUpTimer
{
public:
    virtual ~WakeUpTimer() = default;
    virtual void wakeAt(Instant at, std::function<void()> onWake) = 0;
    virtual void cancel() = 0;
};
