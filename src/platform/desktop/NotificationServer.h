#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

class QDBusServiceWatcher;

// The app's client of the freedesktop notification server
// (org.freedesktop.Notifications on the session bus). Every call is
// asynchronous with a bounded timeout; replies arrive on the thread that owns
// this object (the main thread). Notify calls wait for the server's
// capabilities, asked once per server, so that body text can be escaped for
// servers that read it as markup. Every summary and body loses its NULs on the
// way out (NotificationText::withoutNul), whichever center composed it.
class NotificationServer : public QObject
{
    Q_OBJECT

public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString appName = QStringLiteral("Korvalo");
    // The app's id: its icon name and the base name of its desktop entry.
    static inline const QString appId = QStringLiteral("io.github.korvalo.Korvalo");
    static constexpr int callTimeoutMs = 3000;

    struct Notification
    {
        uint replacesId = 0;
        QString summary;
        QString body;         // plain text; escaped here when the server reads markup
        QVariantMap hints;
        int expireTimeoutMs = -1; // -1: the server's default, 0: never
    };

    explicit NotificationServer(const QDBusConnection &bus, QObject *parent = nullptr);
    ~NotificationServer() override;

    // Whether a server owns the name or the bus can start one. Kept up to date
    // by watching the name; the first call before the bus answered asks it
    // directly, bounded by a short timeout.
    bool isAvailable() const;

    // done(id, error): the server's id for the notification, or a non-empty error.
    void notify(const Notification &notification, std::function<void(uint id, const QString &error)> done);
    void close(uint id, std::function<void(const QString &error)> done);
    // Asks the server who it is; done(error) with an empty error when it answered.
    void queryServerInformation(std::function<void(const QString &error)> done);

    // Text with &, <, >, " and ' written as entities, so a markup-reading
    // server shows it as typed.
    static QString escapeMarkup(const QString &text);

private:
    enum class Capabilities { Unknown, Asking, Known };

    void watchName();
    void askCapabilities();
    void sendNotify(const Notification &notification, const std::function<void(uint, const QString &)> &done);
    void callAsync(const QDBusMessage &message, std::function<void(const QDBusMessage &reply)> onReply);
    QString unavailableError() const;

    QDBusConnection m_bus;
    QDBusServiceWatcher *m_watcher = nullptr;
    mutable std::optional<bool> m_hasOwner;
    mutable std::optional<bool> m_activatable;
    Capabilities m_capabilities = Capabilities::Unknown;
    bool m_bodyMarkup = false;
    std::vector<std::pair<Notification, std::function<void(uint, const QString &)>>> m_waitingForCapabilities;
};
