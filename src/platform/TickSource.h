#pragma once

#include <functional>
#include <memory>

// A running repeating timer; cancelling is safe at any time, also twice.
// Destroying the handle cancels the timer.
class RepeatingTimer
{
public:
    virtual ~RepeatingTimer() = default;
    virtual void cancel() = 0;
};

// Makes repeating timers that fire the first time at once and then every
// period. A handler may run on any thread, the main thread included, and does
// nothing there but post its work to the main thread.
class TickSource
{
public:
    virtual ~TickSource() = default;
    virtual std::unique_ptr<RepeatingTimer> startRepeating(double periodSeconds, std::function<void()> onFire) = 0;
};
