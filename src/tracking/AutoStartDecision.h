#pragma once

#include "model/DaySchedule.h"
#include "model/SchoolLife.h"
#include "time/Instant.h"

#include <QDate>

#include <array>
#include <optional>

// Starting the day's tracking by itself on school days.
//
// With the setting on, on a Monday to Friday whose day has items, tracking
// starts at the first bell less the lead time, or at once when that moment has
// passed and the day's last item has not ended. It does not start again on a
// day the pupil stopped it; any other end of tracking (the app quit at logout,
// a reboot, a crash) leaves the day to resume when the app starts again within
// it. Tracking that started by itself stops itself half an hour after the
// day's last item ends.
//
// The day's times are those of the tracked day (TrackedDay: the bell offset,
// today's change); on a day off or a day within the days off it does not start.
//
// Everything here is a pure function of its inputs, so the whole behaviour is
// a table of cases; AutoStartScheduler applies the answers.

struct AutoStartSettings
{
    bool enabled = false;
    // Minutes before the first bell; one of leadChoices.
    int leadMinutes = 15;

    static constexpr std::array<int, 5> leadChoices{5, 10, 15, 30, 60};
    static constexpr int defaultLeadMinutes = 15;

    // A stored lead that is not one of the choices reads as the default.
    static int validLead(qint64 minutes);

    bool operator==(const AutoStartSettings &) const = default;
};

// What has happened on the days the decision looks at (local dates).
struct AutoStartMemory
{
    // The pupil last stopped tracking ("Выключить трекинг"); quitting the app
    // is not a stop.
    std::optional<QDate> lastStoppedOn;

    bool operator==(const AutoStartMemory &) const = default;
};

// The tracking that runs now, if any.
struct RunningTracking
{
    bool active = false;
    bool startedAutomatically = false;
    // The end of the tracked day's last item; absent for a day without items.
    std::optional<Instant> lastItemEnd;
};

struct AutoStartStep
{
    enum class Action { None, Start, Stop };
    Action action = Action::None;
    // With Start: the dayOfWeek to track (0 = Monday).
    qint64 dayOfWeek = -1;
    // When to decide again if nothing else changes; absent when only a change
    // of the setting can make a difference.
    std::optional<Instant> decideAgainAt;

    bool operator==(const AutoStartStep &) const = default;
};

// Half an hour after the last item: the day is surely over.
inline constexpr double autoStopDelaySeconds = 30 * 60;

AutoStartStep decideAutoStart(const Week &week, Instant now, const AutoStartSettings &settings,
                              const AutoStartMemory &memory, const RunningTracking &tracking,
                              const SchoolLife::Settings &schoolLife = {});
