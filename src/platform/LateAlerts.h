#pragma once

#include "platform/NotificationCenter.h"
#include "time/Instant.h"

#include <QList>
#include <QString>

// What to show of the alerts that came due together, and one log line for
// each alert left out.
struct LateAlertChoice
{
    QList<NotificationRequest> shown; // in the order given
    QStringList droppedLines;
};

// After a suspend, a stopped process or a clock set forward, several alerts
// come due at once; showing them all would ring a burst of stale bells. Of the
// bells, only the latest one (the last given among equally late ones) is shown,
// and only while it is at most bellFreshSeconds old; a reminder is shown only
// when it is at most reminderFreshSeconds late, which also leaves out every
// reminder whose lesson has begun (a reminder comes a minute or more ahead).
// A notice about the app is always shown and never takes a bell's place.
// Decided from `now` and each alert's own instant alone.
LateAlertChoice chooseDueAlerts(const QList<NotificationRequest> &due, Instant now);

inline constexpr double bellFreshSeconds = 60.0;
inline constexpr double reminderFreshSeconds = 10.0;
