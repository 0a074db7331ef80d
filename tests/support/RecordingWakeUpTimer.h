#pragma once

#include "platform/WakeUpTimer.h"

#include <optional>

// Remembers the one wake-up asked for; the test decides when it comes.
class RecordingWakeUpTimer final : public WakeUpTimer
{
public:
    void wakeAt(Instant at, std::function<void()> onWake) override
    {
        m_at = at;
        m_onWake = std::move(onWake);
    }
    void cancel() override
    {
        m_at.reset();
        m_onWake = nullptr;
    }

    std::optional<Instant> armedFor() const { return m_at; }

    // Delivers the wake-up as the desktop's timer would (it is then spent).
    void fire()
    {
        auto onWake = std::move(m_onWake);
        m_at.reset();
        m_onWake = nullptr;
        if (onWake)
            onWake();
    }

private:
    std::optional<Instant> m_at;
    std::function<void()> m_onWake;
};
