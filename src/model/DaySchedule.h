#pragma once

#include "model/ScheduleItem.h"
#include "time/Instant.h"

#include <QList>

// One school day: its number (0 Monday .. 4 Friday), its first bell and its items
// in the order they take place. Only the hour and minute of the first bell count.
struct DaySchedule
{
    qint64 dayOfWeek = 0;
    Instant firstBellTime;
    QList<ScheduleItem> items;

    friend bool operator==(const DaySchedule &, const DaySchedule &) = default;
};

// The week as the store keeps it: the days in stored order.
using Week = QList<DaySchedule>;
