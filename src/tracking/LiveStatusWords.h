#pragma once

#include "VantikWidget/VantikAttributes.h"
#include "livestatus/LiveStatusContent.h"
#include "tracking/TimeRangeItem.h"

#include <QList>
#include <QString>

#include <optional>

// What the live status says about the tracked day, the same words for the
// resident notification, `--status` and the status on the bus.
//
// A status is read at a glance, not watched: the body names the clock time the
// shown range ends at and what is left of it in whole minutes (in its last
// minute in steps of 10 seconds), so it changes about once a minute and the
// notification needs replacing no more often than that.
namespace LiveStatusWords {

// The item that starts where the shown range ends: the next one after a
// lesson or break, the first one while the day has not begun.
struct FollowingItem
{
    QString title;
    std::optional<QString> room;
    bool isLesson = true;
};

// What starts at `startTime` in the tracked day's items (an item of no length
// there gives way to the one after it); nothing when the day ends there.
std::optional<FollowingItem> followingItem(const QList<TimeRangeItem> &trackedItems, Instant startTime);

// The time left as the body says it, rounded up: "ещё 12 мин",
// "ещё 1 ч 05 мин", in the last minute "ещё 40 с"; empty once it is over.
QString timeLeft(double seconds);

// The seconds timeLeft() stands for (what the pupil reads as left).
double shownSecondsLeft(double seconds);

// The words for `content` at `now` (no day name):
// - a lesson: "Урок до 09:15 · ещё 12 мин · Каб. 301";
// - a break: "Перемена до 09:25 · ещё 5 мин · далее Физика, Каб. 400";
// - before the first bell: "Первый урок в 08:30 · Алгебра, Каб. 301".
// The title is the item's title. User texts are trimmed and set apart
// (NotificationText::isolated); a blank room is left out. The percent follows
// the time left as shown, so it changes only with the text.
LiveStatusContent shown(const VantikAttributes::ContentState &content, const std::optional<FollowingItem> &following,
                        Instant now);

// The live status of the tracked day at `now`: shown() with the day's name
// and what follows `content` in `trackedItems`. Every reader of the status
// takes its words from here.
LiveStatusContent ofTrackedDay(const VantikAttributes &attributes, const VantikAttributes::ContentState &content,
                               const QList<TimeRangeItem> &trackedItems, Instant now);

// The progress as a whole percentage 0..100.
int percent(double progress);

} // namespace LiveStatusWords
