#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

class QDBusServiceWatcher;

// The app's client of the freedesktop notification server
// (org.freedesktop.Notifications on the session bus). Every call is
// asynchronous; replies arrive on the thread that owns this object (the main
// thread). A caller hears within callTimeoutMs(). Notify and the server
// question may still be answered after that, up to lateAnswerWindowMs: a
// server that is slow has still done what was asked, and the caller is told
// so through its late-answer callback instead of losing the answer. Notify calls wait for the server's
// capabilities, asked once per server, so that body text can be escaped for
// servers that read it as markup. Every summary and body loses its NULs on the
// way out (NotificationText::withoutNul), whichever center composed it.
class NotificationServer : public QObject
{
    Q_OBJECT

public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
    // The name the desktop entry and the window title give the app.
    static inline const QString appName = QStringLiteral("Vantik");
    // The app's id: its icon name and the base name of its desktop entry.
    static inline const QString appId = QStringLiteral("io.github.korvalo.Korvalo");
    static constexpr int defaultCallTimeoutMs = 3000;
    static constexpr int lateAnswerWindowMs = 120000;

    // done(id, error, mayStillAnswer): the server's id, or a non-empty error;
    // mayStillAnswer when the error is only that callTimeoutMs() passed, so
    // lateAnswer(id, error) follows once the server answers (or gives up).
    using NotifyDone = std::function<void(uint id, const QString &error, bool mayStillAnswer)>;
    using NotifyLate = std::function<void(uint id, const QString &error)>;

    struct Notification
    {
        uint replacesId = 0;
        QString summary;
        QString body; // plain text; escaped here when the server reads markup
        QVariantMap hints;
        int expireTimeoutMs = -1; // -1: the server's default, 0: never
        // Pairs of an action's key and its label; the key "default" is the
        // click on the notification itself.
        QStringList actions;
    };

    static inline const QString defaultAction = QStringLiteral("default");

    explicit NotificationServer(const QDBusConnection &bus, QObject *parent = nullptr);
    ~NotificationServer() override;

    // Whether a server owns the name or the bus can start one. Kept up to date
    // by watching the name from the first use of this client on (making one
    // asks the bus nothing); a call before the bus answered asks it directly,
    // bounded by a short timeout.
    bool isAvailable();

    // How long a caller waits before it hears of an unanswered call; tests of
    // slow servers set it small so they need not wait out the real one.
    int callTimeoutMs() const { return m_callTimeoutMs; }
    void setCallTimeoutMs(int timeoutMs) { m_callTimeoutMs = timeoutMs; }

    void notify(const Notification &notification, NotifyDone done, NotifyLate lateAnswer = {});
    void close(uint id, std::function<void(const QString &error)> done);
    // Asks the server who it is; done(error, mayStillAnswer) with an empty
    // error when it answered in time; lateAnswer(error) if it answers later.
    void queryServerInformation(std::function<void(const QString &error, bool mayStillAnswer)> done,
                                std::function<void(const QString &error)> lateAnswer = {});

    // Returns once the bus daemon has every message sent so far (messages on
    // one connection arrive in order), or after timeoutMs. Used before the
    // process ends so calls just sent are not lost with it.
    void flush(int timeoutMs);

    // Text with &, <, >, " and ' written as entities, so a markup-reading
    // server shows it as typed.
    static QString escapeMarkup(const QString &text);

Q_SIGNALS:
    // The user chose an action of a notification this client showed.
    void actionInvoked(uint id, const QString &key);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &key);
    void onNotificationClosed(uint id, uint reason);

private:
    enum class Capabilities { Unknown, Asking, Known };

    // Subscribes to the server's signals, starts watching its name and asks
    // who owns it, once.
    void watchName();
    void askCapabilities();
    struct PendingNotify
    {
        Notification notification;
        NotifyDone done;
        NotifyLate lateAnswer;
    };
    void sendNotify(const PendingNotify &pending);
    // onReply hears within callTimeoutMs(). With onLateReply, the call stays
    // open for lateAnswerWindowMs and a reply after callTimeoutMs() goes there.
    void callAsync(const QDBusMessage &message, std::function<void(const QDBusMessage &reply)> onReply,
                   std::function<void(const QDBusMessage &reply)> onLateReply = {});
    QString unavailableError() const;

    QDBusConnection m_bus;
    int m_callTimeoutMs = defaultCallTimeoutMs;
    QDBusServiceWatcher *m_watcher = nullptr;
    std::optional<bool> m_hasOwner;
    std::optional<bool> m_activatable;
    Capabilities m_capabilities = Capabilities::Unknown;
    bool m_bodyMarkup = false;
    std::vector<PendingNotify> m_waitingForCapabilities;
    // The ids of the notifications this client showed and that are not closed:
    // the server tells every client of every action, so only these are ours.
    QSet<uint> m_shownIds;
};
