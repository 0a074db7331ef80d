#pragma once

#include "EventLog.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"

#include <QList>

// A notification centre that keeps the pending alerts in memory and holds every
// permission request until the test answers it, on the main thread, as the
// real centre answers later from its event loop. Records "notifications:
// request authorization", "notifications: remove all pending" and
// "notifications: add <identifier> in <seconds> s", the seconds from the
// clock's "now" at the moment of adding to the alert's instant.
class RecordingNotificationCenter final : public NotificationCenter
{
public:
    using Answer = std::function<void(bool granted, const std::optional<QString> &error)>;

    RecordingNotificationCenter(EventLog &events, const Clock &clock)
        : m_events(events)
        , m_clock(clock)
    {
    }

    void requestAuthorization(Answer answer) override;
    void add(const NotificationRequest &request) override;
    void removeAllPendingNotificationRequests() override;

    // Answers every request waiting so far.
    void answerAll(bool granted, const std::optional<QString> &error = std::nullopt);
    int waitingRequests() const;

    // What would still be delivered, in the order added (a same identifier replaces).
    const QList<NotificationRequest> &pending() const { return m_pending; }

private:
    EventLog &m_events;
    const Clock &m_clock;
    QList<NotificationRequest> m_pending;
    QList<Answer> m_answers;
};
