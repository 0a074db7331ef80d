/*
 * Turns the bell the pupil just heard into a new bell offset. It collects the tracked day's bells,
 * picks the one nearest to now, and rejects it if it is outside the window. Otherwise it shifts
 * the current offset by the rounded gap and holds the result within the SchoolLife limits.
 */
#include "tracking/BellCalibration.h"

#include "model/SchoolLife.h"

#include <cmath>

BellCalibration calibrateBell(const QList<TimeRangeItem> &trackedItems, int currentOffsetSeconds, Instant now)
{
    const BellCalibration tooFar{BellCalibration::Outcome::TooFar, currentOffsetSeconds};
    if (trackedItems.isEmpty())
        return tooFar;
    QList<Instant> bells;
    bells.reserve(trackedItems.size() + 1);
    for (const TimeRangeItem &entry : trackedItems)
        bells.append(entry.startTime);
    // The end of the last item counts as one more bell.
    bells.append(trackedItems.constLast().endTime);

    std::optional<double> nearest; // now − bell: positive when the bell rang later than expected
    for (const Instant bell : bells) {
        const double late = now - bell;
        // Instants that are not finite are skipped, so they cannot be picked.
        if (!std::isfinite(late))
            continue;
        // On equal distance the larger `late` wins, which is the earlier of the two bells.
        if (!nearest || std::abs(late) < std::abs(*nearest)
            || (std::abs(late) == std::abs(*nearest) && late > *nearest))
            nearest = late;
    }
    if (!nearest || std::abs(*nearest) > calibrationWindowSeconds)
        return tooFar;

    // For example, an offset of 60 s with the nearest bell 90.4 s before now gives 60 + 90 = 150.
    const double wanted = double(currentOffsetSeconds) + std::round(*nearest);
    if (wanted < SchoolLife::minBellOffsetSeconds)
        return {BellCalibration::Outcome::Clamped, SchoolLife::minBellOffsetSeconds};
    if (wanted > SchoolLife::maxBellOffsetSeconds)
        return {BellCalibration::Outcome::Clamped, SchoolLife::maxBellOffsetSeconds};
    return {BellCalibration::Outcome::Moved, int(wanted)};
}
