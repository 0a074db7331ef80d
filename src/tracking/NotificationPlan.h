#pragma once

#include "platform/NotificationCenter.h"
#include "time/Instant.h"
#include "tracking/TimeRangeItem.h"

#include <QList>

// The bell alerts for a tracked day as seen at `now`, in timeline order: one
// "start_<UUID>" alert for every entry that starts strictly after `now`, and one
// "end_all" alert when the last entry ends strictly after `now`. Each alert is
// due at the instant it announces; alerts that would be due at or before `now`
// are left out.
// A lesson's title and room appear as NotificationText::isolated() gives them.
//
// A free period left by a cancelled item has no start alert. With
// reminderMinutes above 0, each lesson (not a break, not a cancelled one)
// whose start less reminderMinutes lies strictly after `now` also gets a
// "soon_<UUID>" heads-up just before its start alert: "Через 2 мин: Физика"
// with the room as typed ("Каб. 400") as its body, or no body without a room.
// Heads-ups are of the Reminder kind, every other alert a Bell.
QList<NotificationRequest> notificationPlan(const QList<TimeRangeItem> &timeline, Instant now, int reminderMinutes = 0);
