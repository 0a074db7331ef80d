#pragma once

#include "model/Instant.h"
#include "model/ScheduleItem.h"

// An item placed on today's date: [startTime, endTime).
struct TimeRangeItem
{
    ScheduleItem item;
    Instant startTime;
    Instant endTime;
};
