#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Follows the desktop's light or dark preference through the settings portal
// (org.freedesktop.appearance color-scheme), live. Until the portal answers,
// and whenever it has no preference or does not answer at all, the fallback
// decides (the platform palette's lightness in the app).
class AppearanceMonitor : public QObject
{
    Q_OBJECT

public:
    static inline const QString light = QStringLiteral("light");
    static inline const QString dark = QStringLiteral("dark");

    using Fallback = std::function<QString()>;

    AppearanceMonitor(QDBusConnection bus, Fallback fallback, int timeoutMs = 1000, QObject *parent = nullptr);

    // Asks the portal (asynchronously, at most timeoutMs) and subscribes to its
    // changes. colorScheme() is the fallback's answer until then. Returns
    // whether a question is on its way (settled() follows); false without a bus.
    bool start();

    QString colorScheme() const { return m_colorScheme; }

    // The portal's value: 1 prefers dark, 2 prefers light, anything else
    // (0 = no preference) is no answer.
    static std::optional<QString> schemeForPortalValue(const QVariant &value);

Q_SIGNALS:
    // Only on a real change.
    void colorSchemeChanged(const QString &scheme);
    // The first question was answered, refused or timed out.
    void settled();

private Q_SLOTS:
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void apply(const QVariant &portalValue);

    QDBusConnection m_bus;
    Fallback m_fallback;
    int m_timeoutMs;
    QString m_colorScheme;
    bool m_changeSeen = false;
};
