/*
 * Splits alerts that came due together into those to show and log lines for those dropped: one
 * pass picks the single bell worth keeping, a second judges each alert by its kind, keeping the
 * input order.
 */
#include "platform/LateAlerts.h"

#include <cmath>

namespace {

QString droppedLine(const NotificationRequest &alert, Instant now)
{
    // The lateness is rounded to whole seconds: 90.4 s late reads "due 90 s ago".
    return QStringLiteral("Dropped a late notification: ") + alert.identifier + QStringLiteral(" (due ")
        + QString::number(std::lround(now - alert.at)) + QStringLiteral(" s ago)");
}

} // namespace

LateAlertChoice chooseDueAlerts(const QList<NotificationRequest> &due, Instant now)
{
    // The bell to keep: the latest fresh one, the last given on a tie.
    qsizetype latestBell = -1;
    for (qsizetype index = 0; index < due.size(); ++index) {
        const NotificationRequest &alert = due.at(index);
        // A bell more than bellFreshSeconds late never competes, so when every bell is stale,
        // latestBell stays -1 and all bells are dropped.
        if (alert.kind != AlertKind::Bell || now - alert.at > bellFreshSeconds)
            continue;
        // With >=, the later index wins a tie.
        if (latestBell < 0 || alert.at >= due.at(latestBell).at)
            latestBell = index;
    }

    LateAlertChoice choice;
    for (qsizetype index = 0; index < due.size(); ++index) {
        const NotificationRequest &alert = due.at(index);
        bool fresh = true;
        switch (alert.kind) {
        case AlertKind::Bell: fresh = index == latestBell; break;
        // Exactly 10 s late is still shown; 10.1 s late is dropped.
        case AlertKind::Reminder: fresh = now - alert.at <= reminderFreshSeconds; break;
        case AlertKind::Notice: break;
        }
        if (fresh)
            choice.shown.append(alert);
        else
            choice.droppedLines.append(droppedLine(alert, now));
    }
    return choice;
}
