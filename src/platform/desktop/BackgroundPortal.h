#pragma once

#include "platform/LoginAutostart.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QDBusMessage;

// The desktop portal's Background interface, which a sandboxed app (Flatpak)
// must ask before it runs without a window or starts at login. The portal may
// ask the user, so the answer comes later, as a Response on a request object.
class BackgroundPortal : public QObject
{
    Q_OBJECT

public:
    struct Answer
    {
        bool background = false; // may run without a window
        bool autostart = false; // starts at login
        QString error; // why there is no answer ("" when there is one)
    };
    using Done = std::function<void(const Answer &)>;

    explicit BackgroundPortal(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    // Whether this process runs in a Flatpak sandbox (which has the file).
    static bool isSandboxed(const QString &sandboxInfoPath = QStringLiteral("/.flatpak-info"));

    // Asks to run in the background, and to start at login with commandLine
    // when autostart is true (or no longer when false). done runs once, on
    // this object's thread.
    void requestBackground(const QString &reason, bool autostart, const QStringList &commandLine, Done done);

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap &results, const QDBusMessage &message);

private:
    void listen(const QString &handle);
    void finish(const QString &handle, const Answer &answer);

    QDBusConnection m_bus;
    QHash<QString, Done> m_pending; // by request handle
    quint64 m_nextToken = 1;
};

// Start at login through the Background portal, for a sandboxed app.
class PortalLoginAutostart final : public LoginAutostart
{
public:
    PortalLoginAutostart(BackgroundPortal &portal, QStringList commandLine);
    void setStartAtLogin(bool enabled, Done done) override;
    // The portal keeps its entry out of the sandbox's sight.
    EntryState entryState() const override { return EntryState::Unknown; }

private:
    BackgroundPortal &m_portal;
    QStringList m_commandLine;
};
