#pragma once

#include "platform/Clock.h"

// A clock that stands still until the test moves it.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(Instant start = Instant{})
        : m_now(start)
    {
    }
    Instant now() const override { return m_now; }
    void set(Instant instant) { m_now = instant; }
    void advance(double seconds) { m_now = m_now.addingTimeInterval(seconds); }

private:
    Instant m_now;
};
