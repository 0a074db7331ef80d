#pragma once

#include "platform/SleepInhibitor.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>

#include <map>

// Holds against sleep as logind inhibitor locks: each hold keeps the file
// descriptor logind hands out for a "sleep" block lock until it is released.
// Without logind, or when it refuses, the hold is refused and nothing else
// happens. Logind never takes a lock back, so `lost` is never run.
class LogindSleepInhibitor final : public SleepInhibitor
{
public:
    // Logind answers within milliseconds; this bounds how long the main
    // thread may wait for it when it does not.
    static constexpr int inhibitTimeoutMs = 250;

    explicit LogindSleepInhibitor(const QDBusConnection &bus = QDBusConnection::systemBus());
    ~LogindSleepInhibitor() override;

    Hold inhibit(const QString &who, std::function<void()> lost) override;
    void release(Hold hold) override;

    qsizetype heldCount() const { return qsizetype(m_held.size()); }

private:
    QDBusConnection m_bus;
    Hold m_lastHold = noHold;
    std::map<Hold, QDBusUnixFileDescriptor> m_held;
};
