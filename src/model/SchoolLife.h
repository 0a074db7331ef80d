#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>
#include <variant>

// How the pupil's real school differs from the stored week: the school's bell
// running early or late, one change for today only, days off, and a reminder
// before each lesson. Plain values; every field at its default leaves the
// tracked day exactly as the week says.
namespace SchoolLife {

// The school's bell rings this many seconds after (positive) or before
// (negative) the stored times.
inline constexpr int minBellOffsetSeconds = -300;
inline constexpr int maxBellOffsetSeconds = 300;

// Minutes before a lesson's start for the heads-up; 0 is off.
inline constexpr std::array<int, 5> reminderChoices{0, 1, 2, 3, 5};
// Every lesson of a shortened day lasts one of these.
inline constexpr std::array<int, 3> shortenedLessonChoices{30, 35, 40};

// Every lesson lasts lessonMinutes; breaks keep their length, or all last
// breakMinutes when given.
struct ShortenedDay
{
    int lessonMinutes = 40;
    std::optional<int> breakMinutes;
    friend bool operator==(const ShortenedDay &, const ShortenedDay &) = default;
};

// One item of today does not take place. It becomes a free period of the same
// length (the following bells keep their times), or with pullForward it goes
// and the items after it move up.
struct CancelledItem
{
    QUuid itemId;
    bool pullForward = false;
    friend bool operator==(const CancelledItem &, const CancelledItem &) = default;
};

// No school today.
struct DayOffToday
{
    friend bool operator==(const DayOffToday &, const DayOffToday &) = default;
};

// A change that holds on one local date only and is gone the day after by itself.
struct TodayOverride
{
    QDate date;
    std::variant<ShortenedDay, CancelledItem, DayOffToday> change;
    friend bool operator==(const TodayOverride &, const TodayOverride &) = default;
};

// Days off from start to end, both included (end ≥ start); the name may be empty.
struct DaysOffRange
{
    QDate start;
    QDate end;
    QString name;
    bool contains(QDate date) const { return date.isValid() && start <= date && date <= end; }
    friend bool operator==(const DaysOffRange &, const DaysOffRange &) = default;
};

struct Settings
{
    int bellOffsetSeconds = 0;
    int lessonReminderMinutes = 0;
    std::optional<TodayOverride> todayOverride;
    QList<DaysOffRange> daysOff; // ordered by start

    // The override when it holds on `date`.
    std::optional<TodayOverride> overrideOn(QDate date) const
    {
        if (todayOverride && date.isValid() && todayOverride->date == date)
            return todayOverride;
        return std::nullopt;
    }
    // The first range holding `date`.
    const DaysOffRange *daysOffOn(QDate date) const
    {
        for (const DaysOffRange &range : daysOff) {
            if (range.contains(date))
                return &range;
        }
        return nullptr;
    }

    friend bool operator==(const Settings &, const Settings &) = default;
};

// Every date from `from` to `until` (both included) within one of the ranges,
// in order, each once.
QList<QDate> datesOff(const QList<DaysOffRange> &ranges, QDate from, QDate until);

bool isValidBellOffset(qint64 seconds);
bool isValidReminder(qint64 minutes);
bool isValidShortenedLesson(qint64 minutes);
// A break of a shortened day: 0 to 60 minutes.
bool isValidShortenedBreak(qint64 minutes);

} // namespace SchoolLife
