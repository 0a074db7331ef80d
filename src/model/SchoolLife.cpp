/*
 * Small checks on school-life values: which dates fall in days-off ranges, and whether a bell
 * offset, reminder or shortened length is one the settings allow.
 */
#include "model/SchoolLife.h"

#include <algorithm>

namespace SchoolLife {

QList<QDate> datesOff(const QList<DaysOffRange> &ranges, QDate from, QDate until)
{
    QList<QDate> dates;
    // An invalid `from`, or `from` after `until`, gives an empty list; stepping stops if addDays
    // yields an invalid date. Overlapping ranges still add a date once, since any_of checks them
    // per date.
    for (QDate date = from; date.isValid() && date <= until; date = date.addDays(1)) {
        const bool off = std::any_of(ranges.cbegin(), ranges.cend(),
                                     [date](const DaysOffRange &range) { return range.contains(date); });
        if (off)
            dates.append(date);
    }
    return dates;
}

bool isValidBellOffset(qint64 seconds)
{
    return seconds >= minBellOffsetSeconds && seconds <= maxBellOffsetSeconds;
}

bool isValidReminder(qint64 minutes)
{
    // The stored choices are ints compared against a qint64, so an out-of-int value simply finds
    // no match.
    return std::find(reminderChoices.cbegin(), reminderChoices.cend(), minutes) != reminderChoices.cend();
}

bool isValidShortenedLesson(qint64 minutes)
{
    return std::find(shortenedLessonChoices.cbegin(), shortenedLessonChoices.cend(), minutes)
        != shortenedLessonChoices.cend();
}

bool isValidShortenedBreak(qint64 minutes)
{
    return minutes >= 0 && minutes <= 60;
}

} // namespace SchoolLife
