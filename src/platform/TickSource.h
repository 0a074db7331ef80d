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
// period. The handler runs on the thread that started the timer (the main
// thread), from its event loop.
class TickSource
{
public:
    virtual ~TickSource() = default;
    virtual std::unique_ptr<RepeatingTimer> startRepeating(double periodSeconds, std::function<void()> onFire) = 0;
};
