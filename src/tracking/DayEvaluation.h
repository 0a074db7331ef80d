#pragma once

#include "VantikWidget/VantikAttributes.h"
#include "tracking/TimeRangeItem.h"
#include "tracking/TrackerState.h"

#include <QList>

#include <optional>

// Where a placed day stands at one instant: what the tracker publishes each
// tick, and what `korvalo --status` prints, from the same evaluation.
struct DayEvaluation
{
    TrackerState state; // PreSchool, Active, Completed, or Empty for a day without items
    std::optional<qsizetype> activeIndex; // the running entry, while Active

    // What the live status shows: the wait until the first bell (its range
    // from `now`), or the running lesson or break; absent otherwise.
    std::optional<VantikAttributes::ContentState> content;
};

// Ranges are half-open: at a boundary the later entry is current, an entry of
// zero length never is; a gap in the timeline counts as the day being over.
DayEvaluation evaluateDay(const QList<TimeRangeItem> &items, Instant now);

// The live status's word for an item's type: "УРОК" or "ПЕРЕМЕНА".
QString liveStatusType(ScheduleType type);

// The live status's short weekday name, "Пн".."Пт"; anything outside
// Monday..Friday has none.
QString liveStatusDayName(qint64 dayIndex);

// The state's kind as a panel names it: "preschool", "active", "idle",
// "empty" or "completed".
QString stateKind(const TrackerState &state);
