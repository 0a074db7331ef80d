#pragma once

#include "EventLog.h"
#include "platform/ConsoleLog.h"

#include <QStringList>

// Keeps every console line; with an event log, also writes "log: <line>" there.
class RecordingLog final : public ConsoleLog
{
public:
    explicit RecordingLog(EventLog *events = nullptr)
        : m_events(events)
    {
    }
    void line(const QString &text) override
    {
        m_lines.append(text);
        if (m_events)
            m_events->record(QStringLiteral("log: ") + text);
    }
    const QStringList &lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    EventLog *m_events;
    QStringList m_lines;
};
