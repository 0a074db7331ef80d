#include "platform/desktop/FeedbackdHaptics.h"

#include <QDBusMessage>
#include <QVariantMap>

FeedbackdHaptics::FeedbackdHaptics(QString appId, QDBusConnection bus)
    : m_appId(std::move(appId))
    , m_bus(std::move(bus))
{
}

void FeedbackdHaptics::impactOccurred(ImpactStyle style)
{
    trigger(eventName(style));
}

void FeedbackdHaptics::notificationOccurred(NotificationType type)
{
    trigger(eventName(type));
}

QString FeedbackdHaptics::eventName(ImpactStyle style)
{
    return style == ImpactStyle::Light ? QStringLiteral("button-pressed") : QStringLiteral("button-released");
}

QString FeedbackdHaptics::eventName(NotificationType)
{
    return QStringLiteral("timeout-completed");
}

void FeedbackdHaptics::trigger(const QString &event)
{
    if (!m_bus.isConnected())
        return;
    QDBusMessage call
        = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, QStringLiteral("TriggerFeedback"));
    const QVariantMap hints{{QStringLiteral("profile"), QStringLiteral("quiet")}};
    // timeout -1: run each feedback of the event once.
    call << m_appId << event << hints << -1;
    // Fire and forget: the reply (an event id, or an error when no daemon is
    // there) is of no use to a tap and is discarded without waiting for it.
    m_bus.send(call);
}
