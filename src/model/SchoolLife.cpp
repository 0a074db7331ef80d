#include "model/SchoolLife.h"

#include <algorithm>

namespace SchoolLife {

bool isValidBellOffset(qint64 seconds)
{
    return seconds >= minBellOffsetSeconds && seconds <= maxBellOffsetSeconds;
}

bool isValidReminder(qint64 minutes)
{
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
