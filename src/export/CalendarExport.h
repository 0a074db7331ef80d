#pragma once

#include "export/ExportRange.h"
#include "model/DaySchedule.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The week as an iCalendar file (RFC 5545) for the pupil's calendar.
namespace CalendarExport {

struct Options
{
    ExportRange range;
    bool includeBreaks = false; // breaks are left out unless asked for
    // Dates without school: an occurrence on one of them is left out (EXDATE).
    QList<QDate> daysOff;
    Instant stamp; // when the file is made (DTSTAMP)
};

struct Result
{
    std::optional<QByteArray> text; // present on success
    QString error; // why nothing was made
    QString warning; // made, but with this said once (an unknown system zone)
};

// One weekly event per item (RRULE:FREQ=WEEKLY;UNTIL=its last occurrence in
// the range), first on the day's first date in the range. Times are the
// timetable's own: the first bell's hour and minute in the system time zone,
// each item after the one before, no bell offset. DTSTART/DTEND carry the
// zone's TZID and the file its VTIMEZONE, built from the zone's own
// transitions, so a calendar keeps lessons at their wall times across a clock
// change. The UID is the item id and the weekday: exporting again updates the
// same events. A system zone that is not known (TZ=Foo/Bar) is replaced by
// UTC, with a warning. Fails for a range ExportRanges::check() refuses or when
// no event falls in it.
Result exportWeek(const Week &week, const Options &options);

} // namespace CalendarExport
