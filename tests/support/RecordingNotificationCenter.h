#pragma once

#include "EventLog.h"
#include "platform/NotificationCenter.h"

#include <QList>

#include <mutex>

// A notification centre that keeps the pending alerts in memory and holds every
// permission request until the test answers it, from any thread. Records
// "notifications: request authorization", "notifications: remove all pending"
// and "notifications: add <identifier> in <seconds> s".
class RecordingNotificationCenter final : public NotificationCenter
{
public:
    using Answer = std::function<void(bool granted, const std::optional<QString> &error)>;

    explicit RecordingNotificationCenter(EventLog &events)
        : m_events(events)
    {
    }

    void requestAuthorization(Answer answer) override;
    void add(const NotificationRequest &request) override;
    void removeAllPendingNotificationRequests() override;

    // Answers every request waiting so far. Safe to call from any thread; the
    // answers run on the calling thread, as the real service runs them on its own.
    void answerAll(bool granted, const std::optional<QString> &error = std::nullopt);
    int waitingRequests() const;

    // What would still be delivered, in the order added (a same identifier replaces).
    const QList<NotificationRequest> &pending() const { return m_pending; }

private:
    EventLog &m_events;
    QList<NotificationRequest> m_pending;
    mutable std::mutex m_answersMutex;
    QList<Answer> m_answers;
};
