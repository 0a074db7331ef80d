#pragma once

#include "VantikWidget/VantikAttributes.h"

#include <QString>

#include <optional>

// What the resident desktop notification says about the live status.
//
// A popup is read at a glance, not watched: the body names the clock time the
// shown range ends at and what is left of it in whole minutes (in its last
// minute in steps of 10 seconds), so it changes about once a minute and the
// notification needs replacing no more often than that.
namespace LiveStatusText {

// The item that starts where the shown range ends: the next one after a
// lesson or break, the first one while the day has not begun.
struct FollowingItem
{
    QString title;
    std::optional<QString> room;
    bool isLesson = true;
};

// Everything one notification shows; equal texts need no replacement.
struct Shown
{
    QString summary;
    QString body;
    int percent = 0; // the "value" hint

    friend bool operator==(const Shown &, const Shown &) = default;
};

// The time left as the body says it, rounded up: "ещё 12 мин",
// "ещё 1 ч 05 мин", in the last minute "ещё 40 с"; empty once it is over.
QString timeLeft(double seconds);

// The seconds timeLeft() stands for (what the pupil reads as left).
double shownSecondsLeft(double seconds);

// The notification for `content` at `now`:
// - a lesson: "Урок до 09:15 · ещё 12 мин · Каб. 301";
// - a break: "Перемена до 09:25 · ещё 5 мин · далее Физика, Каб. 400";
// - before the first bell: "Первый урок в 08:30 · Алгебра, Каб. 301".
// The summary is the title. User texts are trimmed and set apart
// (NotificationText::isolated); a blank room is left out. The percent follows
// the time left as shown, so it changes only with the text.
Shown shown(const VantikAttributes::ContentState &content, const std::optional<FollowingItem> &following, Instant now);

// The progress as the "value" hint wants it: a whole percentage 0..100.
int percent(double progress);

} // namespace LiveStatusText
