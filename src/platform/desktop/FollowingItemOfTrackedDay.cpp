/*
 * Gives the live status its lookup of what follows: the tracked item starting exactly at the given
 * instant, as its title, room and whether it is a lesson.
 */
#include "platform/desktop/FollowingItemOfTrackedDay.h"

#include "tracking/LiveTracker.h"
#include "tracking/Timeline.h"

FreedesktopLiveActivityCenter::FollowingItemLookup followingItemOfTrackedDay(const LiveTracker &tracker)
{
    // The items are read on every call, so later changes to the tracked day are seen.
    return [&tracker](Instant startTime) -> std::optional<LiveStatusText::FollowingItem> {
        const TimeRangeItem *entry = itemStartingAt(tracker.timeRangeItems(), startTime);
        if (!entry)
            return std::nullopt;
        return LiveStatusText::FollowingItem{entry->item.title, entry->item.room,
                                             entry->item.type == ScheduleType::Lesson};
    };
}
