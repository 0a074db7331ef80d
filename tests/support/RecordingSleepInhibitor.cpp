#include "RecordingBackgroundTasks.h"

BackgroundTaskService::Identifier RecordingBackgroundTasks::beginBackgroundTask(const QString &name,
                                                                                std::function<void()> expiration)
{
    if (m_refuse) {
        m_events.record(QStringLiteral("background: begin %1 -> refused").arg(name));
        return invalidIdentifier;
    }
    const Identifier identifier = ++m_lastIdentifier;
    m_held.insert(identifier, std::move(expiration));
    m_events.record(QStringLiteral("background: begin %1 -> %2").arg(name).arg(identifier));
    return identifier;
}

void RecordingBackgroundTasks::endBackgroundTask(Identifier identifier)
{
    const bool held = m_held.remove(identifier) > 0;
    m_events.record(
        QStringLiteral("background: end %1%2").arg(identifier).arg(held ? QString() : QStringLiteral(" (not held)")));
}

void RecordingBackgroundTasks::expire(Identifier identifier)
{
    const auto expiration = m_held.value(identifier);
    if (expiration)
        expiration();
}
