#pragma once

#include <QtGlobal>

#include <cmath>
#include <compare>

// An absolute point in time: seconds since 2001-01-01T00:00:00Z, kept as the
// exact double the week is stored with (QDateTime would round to milliseconds).
struct Instant
{
    double secondsSinceReferenceDate = 0.0;

    // 2001-01-01T00:00:00Z in seconds since the Unix epoch.
    static constexpr qint64 referenceDateUnixSeconds = 978307200;

    static constexpr Instant fromUnixSeconds(double unixSeconds)
    {
        return Instant{unixSeconds - double(referenceDateUnixSeconds)};
    }
    constexpr double unixSeconds() const { return secondsSinceReferenceDate + double(referenceDateUnixSeconds); }

    constexpr Instant addingTimeInterval(double seconds) const { return Instant{secondsSinceReferenceDate + seconds}; }
    bool isFinite() const { return std::isfinite(secondsSinceReferenceDate); }

    friend constexpr bool operator==(Instant, Instant) = default;
    friend constexpr auto operator<=>(Instant a, Instant b)
    {
        return a.secondsSinceReferenceDate <=> b.secondsSinceReferenceDate;
    }
    // The elapsed seconds from b to a.
    friend constexpr double operator-(Instant a, Instant b)
    {
        return a.secondsSinceReferenceDate - b.secondsSinceReferenceDate;
    }
};
