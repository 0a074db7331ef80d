#pragma once

#include <QString>

#include <functional>

// Keeps the machine from suspending while a day is tracked (on the desktop: a
// logind "sleep" inhibitor lock).
class SleepInhibitor
{
public:
    using Hold = qint64;
    static constexpr Hold noHold = 0;

    virtual ~SleepInhibitor() = default;

    // Takes a hold against sleep on behalf of `who`; noHold when refused.
    // `lost` runs on the main thread if the system lets the hold go by itself
    // (the desktop's logind never does).
    virtual Hold inhibit(const QString &who, std::function<void()> lost) = 0;
    // Lets the hold go; a hold not held (or noHold) is ignored.
    virtual void release(Hold hold) = 0;
};
