#pragma once

#include "EventLog.h"
#include "platform/SleepInhibitor.h"

#include <QMap>

// Holds against sleep kept in memory. Records "sleep: inhibit <who> -> <hold>"
// (or "-> refused") and "sleep: release <hold>". lose() lets a hold go as a
// system might, by running its `lost` handler.
class RecordingSleepInhibitor final : public SleepInhibitor
{
public:
    explicit RecordingSleepInhibitor(EventLog &events)
        : m_events(events)
    {
    }

    Hold inhibit(const QString &who, std::function<void()> lost) override;
    void release(Hold hold) override;

    void setRefuse(bool refuse) { m_refuse = refuse; }
    // Runs the `lost` handler of the given hold (it is still held until the
    // app releases it).
    void lose(Hold hold);
    int heldCount() const { return int(m_held.size()); }
    QList<Hold> held() const { return m_held.keys(); }

private:
    EventLog &m_events;
    bool m_refuse = false;
    Hold m_lastHold = noHold;
    QMap<Hold, std::function<void()>> m_held;
};
