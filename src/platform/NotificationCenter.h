#pragma once

#include "time/Instant.h"

#include <QString>

#include <functional>
#include <optional>

// What an alert stands for, which decides how long it is worth showing late.
enum class AlertKind {
    Bell, // something starts or ends now: still news a little while after
    Reminder, // something starts soon: news only on time
    Notice, // a word about the app itself: shown however late, never a bell
};

// One scheduled one-shot alert: shown at an absolute instant, with the default
// notification sound.
struct NotificationRequest
{
    QString identifier; // a pending request with the same identifier is replaced
    QString title;
    QString body;
    Instant at; // when to show it
    AlertKind kind = AlertKind::Bell;
    bool operator==(const NotificationRequest &) const = default;
};

// Schedules local one-shot alerts.
class NotificationCenter
{
public:
    virtual ~NotificationCenter() = default;

    // Asks for permission to alert with a banner and sound. The answer arrives
    // later, on the main thread and never inside this call: granted, or not
    // granted with or without an error description.
    virtual void requestAuthorization(std::function<void(bool granted, const std::optional<QString> &error)> answer)
        = 0;

    // Schedules the alert for request.at. One whose instant has already passed
    // is due at once and judged as any alert that comes late.
    virtual void add(const NotificationRequest &request) = 0;
    virtual void removeAllPendingNotificationRequests() = 0;
};
