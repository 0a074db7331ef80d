#pragma once

#include "platform/Haptics.h"

#include <QDBusConnection>
#include <QString>

// Haptics through feedbackd (org.sigxcpu.Feedback on the session bus), the
// feedback daemon of Linux phones. Each feedback is one asynchronous
// TriggerFeedback call; where no daemon (or no bus) is there, nothing happens
// and nothing is reported, as on a device without a haptic motor.
//
// Events of feedbackd's default theme, chosen by strength:
//   light impact    -> "button-pressed"    (the lightest tap)
//   medium impact   -> "button-released"   (a short full rumble)
//   success         -> "timeout-completed" (a longer rumble, "done")
// The hint profile "quiet" keeps it to vibration: these are touches, not sounds.
class FeedbackdHaptics final : public Haptics
{
public:
    static inline const QString serviceName = QStringLiteral("org.sigxcpu.Feedback");
    static inline const QString objectPath = QStringLiteral("/org/sigxcpu/Feedback");
    static inline const QString interfaceName = QStringLiteral("org.sigxcpu.Feedback");

    explicit FeedbackdHaptics(QString appId, QDBusConnection bus = QDBusConnection::sessionBus());

    void impactOccurred(ImpactStyle style) override;
    void notificationOccurred(NotificationType type) override;

    static QString eventName(ImpactStyle style);
    static QString eventName(NotificationType type);

private:
    void trigger(const QString &event);

    QString m_appId;
    QDBusConnection m_bus;
};
