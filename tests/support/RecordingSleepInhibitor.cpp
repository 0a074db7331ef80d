/*
 * Gives out hold numbers that count up from noHold, each mapped to its `lost` handler. A refused
 * inhibit gets noHold and is not stored.
 */
#include "RecordingSleepInhibitor.h"

SleepInhibitor::Hold RecordingSleepInhibitor::inhibit(const QString &who, std::function<void()> lost)
{
    if (m_refuse) {
        m_events.record(QStringLiteral("sleep: inhibit %1 -> refused").arg(who));
        return noHold;
    }
    const Hold hold = ++m_lastHold;
    m_held.insert(hold, std::move(lost));
    m_events.record(QStringLiteral("sleep: inhibit %1 -> %2").arg(who).arg(hold));
    return hold;
}

void RecordingSleepInhibitor::release(Hold hold)
{
    // An unknown or already released hold is still recorded, marked as not held.
    const bool held = m_held.remove(hold) > 0;
    m_events.record(
        QStringLiteral("sleep: release %1%2").arg(hold).arg(held ? QString() : QStringLiteral(" (not held)")));
}

void RecordingSleepInhibitor::lose(Hold hold)
{
    // An unknown hold yields an empty handler, so nothing runs; the hold is never removed here.
    const auto lost = m_held.value(hold);
    if (lost)
        lost();
}
