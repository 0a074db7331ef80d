#pragma once

#include "time/Instant.h"

// Where "now" comes from. Injected wherever the current instant is read, so
// tests can place "now" anywhere.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual Instant now() const = 0;
};
