#pragma once

#include "EventLog.h"
#include "platform/BackgroundTaskService.h"

#include <QMap>

// Background tasks held in memory. Records "background: begin <name> -> <id>"
// (or "-> refused") and "background: end <id>". expire() takes a task back as
// the system would, by running its expiration handler.
class RecordingBackgroundTasks final : public BackgroundTaskService
{
public:
    explicit RecordingBackgroundTasks(EventLog &events)
        : m_events(events)
    {
    }

    Identifier beginBackgroundTask(const QString &name, std::function<void()> expiration) override;
    void endBackgroundTask(Identifier identifier) override;

    void setRefuse(bool refuse) { m_refuse = refuse; }
    // Runs the expiration handler of the given task (the task is still held
    // until the app ends it).
    void expire(Identifier identifier);
    int heldTasks() const { return int(m_held.size()); }
    QList<Identifier> held() const { return m_held.keys(); }

private:
    EventLog &m_events;
    bool m_refuse = false;
    Identifier m_lastIdentifier = invalidIdentifier;
    QMap<Identifier, std::function<void()>> m_held;
};
