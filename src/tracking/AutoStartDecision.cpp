/*
 * Decides, from the week, the current instant, the auto-start settings, what was remembered and
 * the running tracking, whether tracking should start, stop or be left alone, and when to ask
 * again. The checks go in a fixed order: the setting, then any running tracking and its auto-stop,
 * then a stop made today, then the weekday and the tracked day's items, and last the lead window
 * before the first bell. Each early exit that gives up on today asks again at the next local
 * midnight.
 */
#include "tracking/AutoStartDecision.h"

#include "model/Calendar.h"
#include "tracking/TrackedDay.h"

#include <algorithm>

int AutoStartSettings::validLead(qint64 minutes)
{
    const bool known = std::find(leadChoices.cbegin(), leadChoices.cend(), minutes) != leadChoices.cend();
    return known ? int(minutes) : defaultLeadMinutes;
}

AutoStartStep decideAutoStart(const Week &week, Instant now, const AutoStartSettings &settings,
                              const AutoStartMemory &memory, const RunningTracking &tracking,
                              const SchoolLife::Settings &schoolLife)
{
    using Action = AutoStartStep::Action;
    if (!settings.enabled)
        return {};
    // Without a local date there is nothing to decide and no time to retry.
    const std::optional<QDate> today = Calendar::localDate(now);
    if (!today)
        return {};
    // Tomorrow may be a school day: look again at the next local midnight.
    const std::optional<Instant> tomorrow = Calendar::startOfDay(today->addDays(1));
    const AutoStartStep nothingToday{Action::None, -1, tomorrow};

    if (tracking.active) {
        // Tracking the pupil started, or one without items, is never stopped here.
        if (!tracking.startedAutomatically || !tracking.lastItemEnd)
            return nothingToday;
        // For example, a last item ending at 14:30 gives a stop at 15:00; before that, the answer
        // is to decide again at 15:00.
        const Instant stopAt = tracking.lastItemEnd->addingTimeInterval(autoStopDelaySeconds);
        if (now >= stopAt)
            return {Action::Stop, -1, tomorrow};
        return {Action::None, -1, stopAt};
    }

    // A stop made today blocks any start until tomorrow.
    if (memory.lastStoppedOn == today)
        return nothingToday;

    const qint64 dayOfWeek = today->dayOfWeek() - 1; // QDate: 1 = Monday
    const auto day = std::find_if(week.cbegin(), week.cend(),
                                  [dayOfWeek](const DaySchedule &d) { return d.dayOfWeek == dayOfWeek; });
    // Saturday (5) and Sunday (6) never start, nor does a weekday missing from the week.
    if (dayOfWeek > 4 || day == week.cend())
        return nothingToday;
    const TrackedDay tracked = trackedDay(*day, schoolLife, now);
    const QList<TimeRangeItem> &ranges = tracked.items;
    if (ranges.isEmpty() || tracked.isDayOff())
        return nothingToday;

    // For example, a first bell at 08:30 with a 15-minute lead gives 08:15.
    const Instant startAt = ranges.constFirst().startTime.addingTimeInterval(-60.0 * settings.leadMinutes);
    if (now < startAt)
        return {Action::None, -1, startAt};
    // Once the last item has ended there is nothing left to track today.
    if (now >= ranges.constLast().endTime)
        return nothingToday;
    return {Action::Start, dayOfWeek, tomorrow};
}
