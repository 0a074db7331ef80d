#pragma once

#include "livestatus/LiveStatusContent.h"

#include <QString>

#include <functional>
#include <memory>

// One live status shown outside the app (on the desktop: a resident notification
// replaced in place). The handle exists from the moment it is requested.
class LiveStatus
{
public:
    virtual ~LiveStatus() = default;
    // The identifier the system gave it; empty until the start has completed.
    virtual QString id() const = 0;
    // The last content handed to the system for it.
    virtual LiveStatusContent content() const = 0;
};

// Starts, updates and ends live statuses, showing the content as it is handed
// over. Every call returns at once; the system's work completes later on the
// main thread and is reported through the completion callback.
class LiveStatusCenter
{
public:
    virtual ~LiveStatusCenter() = default;

    // Whether live statuses can be shown at all (on the desktop: a
    // notification server is present on the session bus).
    virtual bool areActivitiesEnabled() const = 0;

    // Requests a new live status. The handle is returned at once; done(error)
    // runs once the system answered: an empty error means it is shown.
    virtual std::shared_ptr<LiveStatus> request(const LiveStatusContent &content,
                                                std::function<void(const QString &error)> done)
        = 0;

    // Replaces the content in place; done() runs when the update completed.
    virtual void update(const std::shared_ptr<LiveStatus> &status, const LiveStatusContent &content,
                        std::function<void()> done)
        = 0;

    // Removes it at once (immediate dismissal) with the given final content;
    // done() runs when the end completed.
    virtual void end(const std::shared_ptr<LiveStatus> &status, const LiveStatusContent &content,
                     std::function<void()> done)
        = 0;
};
