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

// Makes repeating timers that fire on a thread of their own (never the main
// thread), the first time at once and then every period.
class TickSource
{
public:
    virtual ~TickSource() = default;
    virtual std::unique_ptr<RepeatingTimer> startRepeating(double periodSeconds, std::function<void()> onFire) = 0;
};
