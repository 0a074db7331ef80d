#pragma once

#include "model/DaySchedule.h"
#include "tracking/TimeRangeItem.h"

#include <QList>

// Places a day on the local date of `now`: the first item at the first bell's
// hour and minute (zero seconds), each further item at the end of the one before,
// durations added as elapsed seconds. Empty for a day without items or when the
// calendar cannot place the first bell.
// A durationMinutes whose value × 60 does not fit in 64 bits is taken as the
// largest (or, when negative, the smallest) 64-bit number of seconds, so such an
// item ends unreachably far away instead of wrapping around.
QList<TimeRangeItem> calculateTimeRanges(const DaySchedule &day, Instant now);

// The item of a placed day that starts at `instant` (within a second, so an
// end computed apart still finds the item after it), one with a length before
// one without; nullptr when none does.
const TimeRangeItem *itemStartingAt(const QList<TimeRangeItem> &items, Instant instant);
