#pragma once

#include "platform/Clock.h"

// The real-time clock, to the nanosecond the system offers.
class SystemClock final : public Clock
{
public:
    Instant now() const override;
};
