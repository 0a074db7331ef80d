#pragma once

#include "model/DaySchedule.h"

// A full school week for measuring: Monday to Friday, each day with
// `itemsPerDay` items, lessons and breaks taking turns (45 and 10 minutes),
// real subject names, rooms on lessons, the first bell at 08:30 local time.
Week benchWeek(int itemsPerDay);
DaySchedule benchDay(qint64 dayOfWeek, int items);
