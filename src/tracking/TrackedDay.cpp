/*
 * Builds the day that tracking follows from a schedule and the school-life settings for the local
 * date of `now`. Today's override reshapes a copy of the items, calculateTimeRanges places them, a
 * cancelled item kept in place becomes a free period, and the bell offset shifts everything last.
 * Holiday and day-off only set flags; the items are still placed.
 */
#include "tracking/TrackedDay.h"

#include "model/Calendar.h"
#include "tracking/Timeline.h"

using namespace SchoolLife;

TrackedDay trackedDay(const DaySchedule &day, const Settings &settings, Instant now)
{
    TrackedDay tracked;
    const std::optional<QDate> date = Calendar::localDate(now);
    // When the calendar gives no date, both the override lookup and the days-off lookup receive a
    // default QDate.
    const QDate today = date.value_or(QDate());

    DaySchedule changed = day;
    qsizetype cancelledIndex = -1;
    if (const std::optional<TodayOverride> change = settings.overrideOn(today)) {
        if (const auto *shortened = std::get_if<ShortenedDay>(&change->change)) {
            tracked.shortened = true;
            for (ScheduleItem &item : changed.items) {
                if (item.type == ScheduleType::Lesson)
                    item.durationMinutes = shortened->lessonMinutes;
                else if (shortened->breakMinutes)
                    item.durationMinutes = *shortened->breakMinutes;
            }
        } else if (const auto *cancelled = std::get_if<CancelledItem>(&change->change)) {
            for (qsizetype i = 0; i < changed.items.size(); ++i) {
                if (changed.items.at(i).id != cancelled->itemId)
                    continue;
                tracked.cancelledTitles.append(changed.items.at(i).title);
                // When pulled forward, the item is removed and every later item starts earlier by
                // its length. Otherwise its index is kept, so it is placed at its usual time and
                // turned into a free period below.
                if (cancelled->pullForward)
                    changed.items.removeAt(i);
                else
                    cancelledIndex = i;
                break;
            }
        } else {
            tracked.dayOffToday = true;
        }
    }
    if (const DaysOffRange *range = settings.daysOffOn(today)) {
        tracked.holiday = true;
        tracked.holidayName = range->name;
    }

    tracked.items = calculateTimeRanges(changed, now);
    if (cancelledIndex >= 0 && cancelledIndex < tracked.items.size()) {
        TimeRangeItem &entry = tracked.items[cancelledIndex];
        entry.item.type = ScheduleType::Break;
        entry.item.title = freePeriodTitle;
        entry.item.room.reset();
        entry.item.iconName = QStringLiteral("cup.and.saucer.fill");
        entry.cancelled = true;
    }
    // The offset is applied after placement, so every start and end moves by the same number of
    // seconds and the durations stay as placed.
    if (settings.bellOffsetSeconds != 0) {
        const double offset = settings.bellOffsetSeconds;
        for (TimeRangeItem &entry : tracked.items) {
            entry.startTime = entry.startTime.addingTimeInterval(offset);
            entry.endTime = entry.endTime.addingTimeInterval(offset);
        }
    }
    return tracked;
}
