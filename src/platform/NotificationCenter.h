#pragma once

#include <QString>

#include <functional>
#include <optional>

// What an alert stands for, which decides how long it is worth showing late.
enum class AlertKind {
    Bell, // something starts or ends now: still news a little while after
    Reminder, // something starts soon: news only on time
    Notice, // a word about the app itself: shown however late, never a bell
};

// One scheduled one-shot alert: shown after timeIntervalSeconds from the moment
// it is added, with the default notification sound.
struct NotificationRequest
{
    QString identifier; // a pending request with the same identifier is replaced
    QString title;
    QString body;
    double timeIntervalSeconds = 0; // from the moment of adding, > 0
    AlertKind kind = AlertKind::Bell;
    bool operator==(const NotificationRequest &) const = default;
};

// Schedules local one-shot alerts.
class NotificationCenter
{
public:
    virtual ~NotificationCenter() = default;

    // Asks for permission to alert with a banner and sound. The answer arrives
    // later on a thread that is not the main thread: granted, or not granted
    // with or without an error description.
    virtual void requestAuthorization(std::function<void(bool granted, const std::optional<QString> &error)> answer)
        = 0;

    virtual void add(const NotificationRequest &request) = 0;
    virtual void removeAllPendingNotificationRequests() = 0;
};
