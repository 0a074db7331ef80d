#include "AppearanceMonitor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// Read() answers with the value wrapped in a variant inside the reply's
// variant; SettingChanged sends it wrapped once. Unwrap whatever is there.
QVariant unwrap(QVariant value)
{
    while (value.typeId() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

} // namespace

AppearanceMonitor::AppearanceMonitor(QDBusConnection bus, Fallback fallback, int timeoutMs, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_fallback(std::move(fallback))
    , m_timeoutMs(timeoutMs)
    , m_colorScheme(m_fallback ? m_fallback() : light)
{
}

std::optional<QString> AppearanceMonitor::schemeForPortalValue(const QVariant &value)
{
    bool ok = false;
    const uint number = unwrap(value).toUInt(&ok);
    if (!ok)
        return std::nullopt;
    if (number == 1)
        return dark;
    if (number == 2)
        return light;
    return std::nullopt;
}

bool AppearanceMonitor::start()
{
    if (!m_bus.isConnected())
        return false;

    // Subscribe first, so a change made while Read is on its way is not missed.
    m_bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                  SLOT(onSettingChanged(QString, QString, QDBusVariant)));

    QDBusMessage read
        = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read << appearanceGroup << colorSchemeKey;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read, m_timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        // A change signalled meanwhile is newer than this answer. Without an
        // answer (no portal, timeout, unknown key) the fallback stays.
        if (!m_changeSeen && !reply.isError())
            apply(reply.argumentAt(0));
        Q_EMIT settled();
    });
    return true;
}

void AppearanceMonitor::onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group != appearanceGroup || key != colorSchemeKey)
        return;
    m_changeSeen = true;
    apply(value.variant());
}

void AppearanceMonitor::apply(const QVariant &portalValue)
{
    const QString scheme = schemeForPortalValue(portalValue).value_or(m_fallback ? m_fallback() : light);
    if (scheme == m_colorScheme)
        return;
    m_colorScheme = scheme;
    Q_EMIT colorSchemeChanged(m_colorScheme);
}
