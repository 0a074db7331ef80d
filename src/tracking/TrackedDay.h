#pragma once

#include "model/DaySchedule.h"
#include "model/SchoolLife.h"
#include "tracking/TimeRangeItem.h"

#include <QList>
#include <QString>

// The day as it is actually tracked: the week's day placed on the local date
// of `now` (calculateTimeRanges), changed by the school-life settings. This is
// the one place where they change time; the tracker, the bells, the live
// status, the automatic start and the editor's times all read its answer.
//
// - Today's change applies only when its date is the local date of `now`, so
//   it is gone after local midnight by itself.
//   - A shortened day: every lesson lasts the chosen minutes; breaks keep
//     theirs, or all last the chosen break minutes.
//   - A cancelled item: becomes a free period ("Окно", a break) of the same
//     length marked cancelled, so the following items keep their times; with
//     pull-forward it is left out and the items after it move up. An id the
//     day does not hold changes nothing.
//   - A day off: the items stay (tracking still works by hand); dayOffToday says so.
// - A date within a days-off range sets holiday (items stay, as above).
// - The bell offset then moves every start and end by the same seconds.
// With every setting at its default the items are exactly calculateTimeRanges().
struct TrackedDay
{
    QList<TimeRangeItem> items;
    bool shortened = false; // a shortened day applies
    QStringList cancelledTitles; // the titles of the items cancelled today, as stored
    bool dayOffToday = false; // today's change is a day off
    bool holiday = false; // the date is within a days-off range
    QString holidayName; // the range's name, possibly empty

    // No school today: the automatic start leaves it alone.
    bool isDayOff() const { return dayOffToday || holiday; }
};

// The title of the free period a cancelled item leaves.
inline const QString freePeriodTitle = QStringLiteral("Окно");

TrackedDay trackedDay(const DaySchedule &day, const SchoolLife::Settings &settings, Instant now);
