#pragma once

#include <QString>

#include <functional>

// Holds the system awake while tracking (on the desktop: a suspend inhibitor).
class BackgroundTaskService
{
public:
    using Identifier = qint64;
    static constexpr Identifier invalidIdentifier = 0;

    virtual ~BackgroundTaskService() = default;

    // Begins a named background task. Returns invalidIdentifier when refused.
    // expiration runs on the main thread if the system takes the task back.
    virtual Identifier beginBackgroundTask(const QString &name, std::function<void()> expiration) = 0;
    virtual void endBackgroundTask(Identifier identifier) = 0;
};
