#pragma once

#include "EventLog.h"
#include "platform/Haptics.h"

// Writes every haptic into the shared transcript: "haptic: light",
// "haptic: medium", "haptic: success".
class RecordingHaptics final : public Haptics
{
public:
    explicit RecordingHaptics(EventLog &events)
        : m_events(events)
    {
    }

    void impactOccurred(ImpactStyle style) override
    {
        m_events.record(style == ImpactStyle::Light ? QStringLiteral("haptic: light")
                                                    : QStringLiteral("haptic: medium"));
    }
    void notificationOccurred(NotificationType) override { m_events.record(QStringLiteral("haptic: success")); }

private:
    EventLog &m_events;
};
