#pragma once

#include "time/Instant.h"

#include <QDate>

#include <optional>

// The questions the app asks of the device's calendar: Gregorian, in the system
// time zone (TZ is honoured), read anew on every call.
namespace Calendar {

struct HourMinute
{
    int hour = 0;
    int minute = 0;
    bool operator==(const HourMinute &) const = default;
};

// The local wall-clock hour and minute of an instant. An instant that cannot be
// placed on a calendar (not finite, or a million years away) reads as 08:30,
// the default first bell.
HourMinute hourMinute(Instant instant);

// The instant of the local calendar date of `now` at hour:minute:00. A wall time
// that a clock change skips is moved forward by the size of the gap; one that
// occurs twice resolves to the earlier occurrence. Absent only when the inputs
// are not usable (a non-finite `now`, or one a million years away).
std::optional<Instant> todayAt(Instant now, int hour, int minute);

// The local calendar date of an instant; absent for one that cannot be placed.
std::optional<QDate> localDate(Instant instant);

// The first instant of a local calendar date (its midnight, or the end of the
// gap when a clock change skips midnight). Absent for an invalid date.
std::optional<Instant> startOfDay(QDate date);

// The default first bell: 08:30 local time on 1 January of year 1.
std::optional<Instant> defaultFirstBell();

} // namespace Calendar
