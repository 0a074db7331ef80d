/*
 * Sorts alerts that came due while they could not be shown into those to show and log lines for
 * those dropped. Only the latest bell within bellFreshSeconds survives, reminders survive within
 * reminderFreshSeconds, and notices are always shown. Input order is kept in both lists.
 */
#include "tracking/LateAlerts.h"

#include <cmath>

namespace {

QString droppedLine(const DueAlert &alert, Instant now)
{
    // The age is rounded to whole seconds for the log.
    return QStringLiteral("Dropped a late notification: ") + alert.request.identifier + QStringLiteral(" (due ")
        + QString::number(std::lround(now - alert.due)) + QStringLiteral(" s ago)");
}

} // namespace

LateAlertChoice chooseDueAlerts(const QList<DueAlert> &due, Instant now)
{
    // The bell to keep: the latest fresh one, the last given on a tie.
    qsizetype latestBell = -1;
    for (qsizetype index = 0; index < due.size(); ++index) {
        const DueAlert &alert = due.at(index);
        // Bells older than the freshness limit cannot be the one kept.
        if (alert.request.kind != AlertKind::Bell || now - alert.due > bellFreshSeconds)
            continue;
        // Using >= means a later index with an equal due time replaces the earlier one.
        if (latestBell < 0 || alert.due >= due.at(latestBell).due)
            latestBell = index;
    }

    LateAlertChoice choice;
    for (qsizetype index = 0; index < due.size(); ++index) {
        const DueAlert &alert = due.at(index);
        bool fresh = true;
        switch (alert.request.kind) {
        // Every other bell is dropped, even a fresh one; with no fresh bell, all bells are
        // dropped.
        case AlertKind::Bell: fresh = index == latestBell; break;
        case AlertKind::Reminder: fresh = now - alert.due <= reminderFreshSeconds; break;
        // Notices stay fresh regardless of age.
        case AlertKind::Notice: break;
        }
        if (fresh)
            choice.shown.append(alert.request);
        else
            choice.droppedLines.append(droppedLine(alert, now));
    }
    return choice;
}
