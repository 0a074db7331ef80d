#pragma once

#include "model/ScheduleItem.h"
#include "time/Instant.h"

// An item placed on today's date: [startTime, endTime).
struct TimeRangeItem
{
    ScheduleItem item;
    Instant startTime;
    Instant endTime;
    // A free period in place of an item cancelled for today (see TrackedDay):
    // no lesson starts, no bell announces it.
    bool cancelled = false;
};
