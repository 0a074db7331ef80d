#include "model/Calendar.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <initializer_list>

// All local-time work is done on whole seconds with integer arithmetic: the
// zone only supplies its UTC offset at a given instant. This keeps results exact
// (no millisecond rounding) and consistent in both directions, also for dates
// before the first recorded clock change, where zones report local mean time
// with odd seconds (Moscow was +02:30:17).

namespace {

constexpr qint64 secondsPerDay = 86400;
// Days from 1970-01-01 back to 0001-01-01 in the proleptic Gregorian calendar.
constexpr qint64 daysFromUnixEpochToYearOne = -719162;
// Beyond a million years either way an instant is not a usable date: keeps the
// arithmetic far inside 64 bits and inside the range QDateTime can place.
constexpr double usableUnixSecondsLimit = 3.2e13;

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

qint64 floorMod(qint64 a, qint64 b)
{
    return a - floorDiv(a, b) * b;
}

// The whole Unix second that contains the instant, when the instant can be placed.
std::optional<qint64> wholeUnixSeconds(Instant instant)
{
    const double unix = instant.unixSeconds();
    if (!std::isfinite(unix) || std::fabs(unix) > usableUnixSecondsLimit)
        return std::nullopt;
    return static_cast<qint64>(std::floor(unix));
}

qint64 offsetAt(const QTimeZone &zone, qint64 unixSeconds)
{
    return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(unixSeconds, QTimeZone::utc()));
}

// The Unix second at which the zone's clocks show `localSeconds` (a wall time
// counted like Unix seconds). A wall time shown twice resolves to the earlier
// instant; one skipped by a clock change is read with the offset in force before
// the change, which lands it later by exactly the size of the gap.
qint64 unixSecondsForWallTime(const QTimeZone &zone, qint64 localSeconds)
{
    // Offsets never reach a day, so these two instants lie safely before and
    // after every instant whose wall time could be `localSeconds`.
    const qint64 offsetBefore = offsetAt(zone, localSeconds - secondsPerDay);
    const qint64 offsetAfter = offsetAt(zone, localSeconds + secondsPerDay);

    std::optional<qint64> earliest;
    for (qint64 candidateOffset : {offsetBefore, offsetAfter, offsetAt(zone, localSeconds - offsetBefore),
                                   offsetAt(zone, localSeconds - offsetAfter)}) {
        const qint64 candidate = localSeconds - candidateOffset;
        if (offsetAt(zone, candidate) == candidateOffset && (!earliest || candidate < *earliest))
            earliest = candidate;
    }
    if (earliest)
        return *earliest;
    return localSeconds - offsetBefore; // in a gap
}

} // namespace

namespace Calendar {

HourMinute hourMinute(Instant instant)
{
    const std::optional<qint64> unix = wholeUnixSeconds(instant);
    if (!unix)
        return HourMinute{8, 30}; // what the timeline falls back to for an unplaceable first bell
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const qint64 secondOfDay = floorMod(*unix + offsetAt(zone, *unix), secondsPerDay);
    return HourMinute{int(secondOfDay / 3600), int(secondOfDay % 3600 / 60)};
}

std::optional<Instant> todayAt(Instant now, int hour, int minute)
{
    const std::optional<qint64> unix = wholeUnixSeconds(now);
    if (!unix)
        return std::nullopt;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const qint64 localDay = floorDiv(*unix + offsetAt(zone, *unix), secondsPerDay);
    // Out-of-range hours and minutes carry into neighbouring days, as calendars do.
    const qint64 wallTime = localDay * secondsPerDay + qint64(hour) * 3600 + qint64(minute) * 60;
    return Instant::fromUnixSeconds(double(unixSecondsForWallTime(zone, wallTime)));
}

std::optional<QDate> localDate(Instant instant)
{
    const std::optional<qint64> unix = wholeUnixSeconds(instant);
    if (!unix)
        return std::nullopt;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const qint64 localDay = floorDiv(*unix + offsetAt(zone, *unix), secondsPerDay);
    return QDate(1970, 1, 1).addDays(localDay);
}

std::optional<Instant> startOfDay(QDate date)
{
    if (!date.isValid())
        return std::nullopt;
    const qint64 localDay = QDate(1970, 1, 1).daysTo(date);
    if (double(std::abs(localDay)) > usableUnixSecondsLimit / double(secondsPerDay))
        return std::nullopt;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    return Instant::fromUnixSeconds(double(unixSecondsForWallTime(zone, localDay * secondsPerDay)));
}

std::optional<Instant> defaultFirstBell()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const qint64 wallTime = daysFromUnixEpochToYearOne * secondsPerDay + 8 * 3600 + 30 * 60;
    return Instant::fromUnixSeconds(double(unixSecondsForWallTime(zone, wallTime)));
}

} // namespace Calendar
