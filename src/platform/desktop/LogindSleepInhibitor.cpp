/*
 * Takes sleep-block inhibitor locks from logind over the system bus and keeps each returned file
 * descriptor in m_held under a new hold number. The lock lasts as long as that descriptor is held.
 * release() drops the descriptor again.
 */
#include "platform/desktop/LogindSleepInhibitor.h"

#include <QDBusMessage>
#include <QDBusMetaType>

LogindSleepInhibitor::LogindSleepInhibitor(const QDBusConnection &bus)
    : m_bus(bus)
{
}

// Dropping the descriptors releases every lock still held.
LogindSleepInhibitor::~LogindSleepInhibitor() = default;

SleepInhibitor::Hold LogindSleepInhibitor::inhibit(const QString &who, std::function<void()>)
{
    // Logind hands the lock over as a descriptor, so a bus that cannot pass descriptors could
    // never hold one.
    if (!m_bus.isConnected() || !(m_bus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing))
        return noHold;

    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("Korvalo") << who + QStringLiteral(": tracking the school day")
         << QStringLiteral("block");
    // This blocks the calling thread for up to inhibitTimeoutMs. Any error, timeout or empty reply
    // refuses the hold.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, inhibitTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return noHold;
    const auto lock = qdbus_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
    if (!lock.isValid())
        return noHold;

    // Each hold is the number after the last one given out, so it never equals noHold or a hold
    // that is still live.
    const Hold hold = ++m_lastHold;
    m_held.emplace(hold, lock);
    return hold;
}

// An unknown hold, or one already released, matches no entry and changes nothing.
void LogindSleepInhibitor::release(Hold hold)
{
    // The last copy of the descriptor closes it, which releases the lock.
    m_held.erase(hold);
}
