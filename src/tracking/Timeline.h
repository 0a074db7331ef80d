#pragma once

#include "model/DaySchedule.h"
#include "tracking/TimeRangeItem.h"

#include <QList>

// Places a day on the local date of `now`: the first item at the first bell's
// hour and minute (zero seconds), each further item at the end of the one before,
// durations added as elapsed seconds. Empty for a day without items or when the
// calendar cannot place the first bell.
QList<TimeRangeItem> calculateTimeRanges(const DaySchedule &day, Instant now);
