#include "tracking/Timeline.h"

#include "model/Calendar.h"

#include <cmath>
#include <limits>

namespace {

// durationMinutes × 60 in 64 bits; a product beyond the range saturates to the
// nearest 64-bit limit instead of wrapping.
qint64 durationSeconds(qint64 durationMinutes)
{
    qint64 seconds = 0;
    if (__builtin_mul_overflow(durationMinutes, qint64(60), &seconds))
        return durationMinutes < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return seconds;
}

} // namespace

QList<TimeRangeItem> calculateTimeRanges(const DaySchedule &day, Instant now)
{
    if (day.items.isEmpty())
        return {};

    const Calendar::HourMinute firstBell = Calendar::hourMinute(day.firstBellTime);
    const std::optional<Instant> firstStart = Calendar::todayAt(now, firstBell.hour, firstBell.minute);
    if (!firstStart)
        return {};

    QList<TimeRangeItem> ranges;
    ranges.reserve(day.items.size());
    Instant start = *firstStart;
    for (const ScheduleItem &item : day.items) {
        const Instant end = start.addingTimeInterval(double(durationSeconds(item.durationMinutes)));
        ranges.append(TimeRangeItem{item, start, end});
        start = end;
    }
    return ranges;
}

const TimeRangeItem *itemStartingAt(const QList<TimeRangeItem> &items, Instant instant)
{
    // An item of no length starting there is never current; the one after it is.
    const TimeRangeItem *found = nullptr;
    for (const TimeRangeItem &entry : items) {
        if (std::abs(entry.startTime - instant) >= 1.0)
            continue;
        if (entry.endTime > entry.startTime)
            return &entry;
        if (!found)
            found = &entry;
    }
    return found;
}
