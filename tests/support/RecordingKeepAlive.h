#pragma once

#include "EventLog.h"
#include "platform/KeepAlive.h"

#include <QByteArray>

// A keep-alive in memory. Records "keep-alive: start (<bytes> bytes)" and
// "keep-alive: stop"; a start can be told to fail with a description.
class RecordingKeepAlive final : public KeepAlive
{
public:
    explicit RecordingKeepAlive(EventLog &events)
        : m_events(events)
    {
    }

    bool start(const QByteArray &clip, QString *error) override
    {
        m_events.record(QStringLiteral("keep-alive: start (%1 bytes)").arg(clip.size()));
        m_lastClip = clip;
        if (!m_startError.isEmpty()) {
            *error = m_startError;
            return false;
        }
        m_running = true;
        return true;
    }
    void stop() override
    {
        m_events.record(QStringLiteral("keep-alive: stop"));
        m_running = false;
    }

    // Empty: starting succeeds.
    void setStartError(const QString &error) { m_startError = error; }
    bool isRunning() const { return m_running; }
    const QByteArray &lastClip() const { return m_lastClip; }

private:
    EventLog &m_events;
    QString m_startError;
    bool m_running = false;
    QByteArray m_lastClip;
};
