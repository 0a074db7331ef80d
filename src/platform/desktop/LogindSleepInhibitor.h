#pragma once

#include "platform/BackgroundTaskService.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>

#include <map>

// Background tasks as logind suspend inhibitors: each task holds the file
// descriptor logind hands out for a "sleep" block lock until it ends. Without
// logind, or when it refuses, the task is refused and nothing else happens.
// The desktop never takes a task back, so the expiration handler is never run.
class LogindBackgroundTasks final : public BackgroundTaskService
{
public:
    // Logind answers within milliseconds; this bounds how long the main
    // thread may wait for it when it does not.
    static constexpr int inhibitTimeoutMs = 250;

    explicit LogindBackgroundTasks(const QDBusConnection &bus = QDBusConnection::systemBus());
    ~LogindBackgroundTasks() override;

    Identifier beginBackgroundTask(const QString &name, std::function<void()> expiration) override;
    void endBackgroundTask(Identifier identifier) override;

    qsizetype heldCount() const { return qsizetype(m_held.size()); }

private:
    QDBusConnection m_bus;
    Identifier m_lastIdentifier = invalidIdentifier;
    std::map<Identifier, QDBusUnixFileDescriptor> m_held;
};
