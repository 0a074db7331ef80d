#pragma once

#include "tracking/TimeRangeItem.h"

#include <QList>

// "Звонок прозвенел": the pupil heard the school's bell now. The bells of the
// tracked day are its items' starts and the end of its last item, placed with
// the current offset. The one nearest to now (the earlier on a tie) is taken
// as the one that rang, when it is at most calibrationWindowSeconds away; the
// new offset moves it onto now. A new offset beyond the allowed range is held
// at its limit (that bell then stays off by the rest), which the outcome says.
// A pure function; the caller stores the answer.
struct BellCalibration
{
    enum class Outcome {
        Moved, // the nearest bell now happens now
        Clamped, // moved as far as the offset may go, not all the way
        TooFar, // no bell within the window: nothing changes
    };
    Outcome outcome = Outcome::TooFar;
    int offsetSeconds = 0; // the new offset; the current one when TooFar
    friend bool operator==(const BellCalibration &, const BellCalibration &) = default;
};

inline constexpr double calibrationWindowSeconds = 5 * 60;

BellCalibration calibrateBell(const QList<TimeRangeItem> &trackedItems, int currentOffsetSeconds, Instant now);
