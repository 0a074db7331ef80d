#pragma once

#include "model/Instant.h"
#include "platform/NotificationCenter.h"
#include "tracking/TimeRangeItem.h"

#include <QList>

// The bell alerts for a tracked day as seen at `now`, in timeline order: one
// "start_<UUID>" alert for every entry that starts strictly after `now`, and one
// "end_all" alert when the last entry ends strictly after `now`. Intervals are
// counted from `now`; alerts that would be due at or before it are left out.
// A lesson's title and room appear as NotificationText::isolated() gives them.
QList<NotificationRequest> notificationPlan(const QList<TimeRangeItem> &timeline, Instant now);
