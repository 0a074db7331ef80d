#include "SingleInstance.h"

#include "platform/HandedFile.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QEventLoop>

SingleInstance::SingleInstance(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
}

SingleInstance::~SingleInstance()
{
    if (m_registered) {
        m_bus.unregisterObject(objectPath);
        m_bus.unregisterService(serviceName);
    }
}

SingleInstance::Role SingleInstance::claim(int timeoutMs)
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return Role::Unguarded;

    // The object is in place before the name is taken, so an Activate that
    // arrives the moment the name is ours finds it.
    if (!m_bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots))
        return Role::Unguarded;

    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_registered = true;
        return Role::Primary;
    }
    m_bus.unregisterObject(objectPath);
    if (!reply.isValid())
        return Role::Unguarded;

    m_activationError = activateRunning(timeoutMs);
    return Role::Secondary;
}

QString SingleInstance::activateRunning(int timeoutMs)
{
    QVariantMap platformData;
    // Lets the running window take the focus the launcher granted to us.
    const QByteArray activationToken = qgetenv("XDG_ACTIVATION_TOKEN");
    if (!activationToken.isEmpty())
        platformData.insert(QStringLiteral("activation-token"), QString::fromUtf8(activationToken));
    const QByteArray startupId = qgetenv("DESKTOP_STARTUP_ID");
    if (!startupId.isEmpty())
        platformData.insert(QStringLiteral("desktop-startup-id"), QString::fromUtf8(startupId));

    const bool opening = !m_filesToOpen.isEmpty();
    QDBusMessage call
        = QDBusMessage::createMethodCall(serviceName, objectPath, QStringLiteral("org.freedesktop.Application"),
                                         opening ? QStringLiteral("Open") : QStringLiteral("Activate"));
    if (opening) {
        QStringList uris;
        for (const QByteArray &path : std::as_const(m_filesToOpen))
            uris.append(HandedFile::fileUrl(path).toString(QUrl::FullyEncoded));
        call << uris;
    }
    call << platformData;

    // Waiting with the event loop running (not a blocking call): the instance
    // being called may live in this very process, as it does in tests.
    QDBusPendingCallWatcher watcher(m_bus.asyncCall(call, timeoutMs));
    QEventLoop loop;
    connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    if (!watcher.isFinished())
        loop.exec();
    if (watcher.isError())
        return watcher.error().message().isEmpty() ? watcher.error().name() : watcher.error().message();
    return {};
}

void SingleInstance::Activate(const QVariantMap &platformData)
{
    Q_EMIT activationRequested(platformData);
}

void SingleInstance::Open(const QStringList &uris, const QVariantMap &platformData)
{
    // Kept as URLs: a path decoded to text would lose a name that is not UTF-8.
    QList<QUrl> files;
    for (const QString &uri : uris) {
        const QUrl url(uri);
        if (url.isLocalFile())
            files.append(url);
    }
    Q_EMIT activationRequested(platformData);
    if (!files.isEmpty())
        Q_EMIT openRequested(files);
}
