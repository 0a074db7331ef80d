#include "platform/desktop/LogindBackgroundTasks.h"

#include <QDBusMessage>
#include <QDBusMetaType>

LogindBackgroundTasks::LogindBackgroundTasks(const QDBusConnection &bus)
    : m_bus(bus)
{
}

// Dropping the descriptors releases every lock still held.
LogindBackgroundTasks::~LogindBackgroundTasks() = default;

BackgroundTaskService::Identifier LogindBackgroundTasks::beginBackgroundTask(const QString &name, std::function<void()>)
{
    if (!m_bus.isConnected() || !(m_bus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing))
        return invalidIdentifier;

    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("Korvalo") << name + QStringLiteral(": tracking the school day")
         << QStringLiteral("block");
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, inhibitTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return invalidIdentifier;
    const auto lock = qdbus_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
    if (!lock.isValid())
        return invalidIdentifier;

    const Identifier identifier = ++m_lastIdentifier;
    m_held.emplace(identifier, lock);
    return identifier;
}

void LogindBackgroundTasks::endBackgroundTask(Identifier identifier)
{
    // The last copy of the descriptor closes it, which releases the lock.
    m_held.erase(identifier);
}
