/*
 * Talks to the desktop notification server over D-Bus. watchName() starts on first use: it
 * subscribes to the server's signals, watches who owns its name, and asks the bus daemon
 * asynchronously whether the name is owned or activatable. notify() holds notifications back until
 * the server's capabilities are known, then sends them with the body escaped if the server reads
 * markup. Every call goes through callAsync(). When a caller also wants a late answer, callAsync()
 * reports a timeout at the call deadline and passes the real reply on when it comes. m_shownIds
 * tracks the ids shown and not yet closed, so actions are reported only for those.
 */
#include "platform/desktop/NotificationServer.h"

#include "platform/NotificationText.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QTimer>

namespace {

const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");
const QString busService = QStringLiteral("org.freedesktop.DBus");
const QString busPath = QStringLiteral("/org/freedesktop/DBus");
const QString busInterface = QStringLiteral("org.freedesktop.DBus");

// How long the one direct question to the bus daemon may take.
constexpr int ownerCheckTimeoutMs = 200;

QString errorText(const QDBusMessage &reply)
{
    return reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
}

bool isTimeout(const QDBusMessage &reply)
{
    // Covers both the NoReply that callAsync's timer creates and the bus's own timeout errors, so
    // either counts as "no answer yet".
    return reply.type() == QDBusMessage::ErrorMessage
        && (reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NoReply")
            || reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.Timeout"));
}

} // namespace

NotificationServer::NotificationServer(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    // The bus is asked about the server only once this client is first used
    // (see watchName), not while the program is still starting.
}

// ActionInvoked reaches every client of the server; only ids this client got back from Notify and
// still has open are passed on.
void NotificationServer::onActionInvoked(uint id, const QString &key)
{
    if (m_shownIds.contains(id))
        Q_EMIT actionInvoked(id, key);
}

// The close reason is not used; once closed, actions for that id are no longer reported.
void NotificationServer::onNotificationClosed(uint id, uint)
{
    m_shownIds.remove(id);
}

NotificationServer::~NotificationServer() = default;

void NotificationServer::watchName()
{
    // Runs only once per object; while the bus is not connected nothing is set up and the next
    // call tries again.
    if (m_watcher || !m_bus.isConnected())
        return;
    // Subscribing names the server, which has the bus look up its owner too.
    // Actions only come for notifications this client showed, so after this.
    m_bus.connect(serviceName, objectPath, interfaceName, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(serviceName, objectPath, interfaceName, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
    m_watcher = new QDBusServiceWatcher(serviceName, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                // An empty new owner means the server left the bus.
                m_hasOwner = !newOwner.isEmpty();
                // Another server may read markup differently: ask again before the next Notify.
                if (m_capabilities == Capabilities::Known)
                    m_capabilities = Capabilities::Unknown;
            });

    // Both answers arrive later; until then the optionals stay unset, and isAvailable() asks again
    // itself.
    callAsync(QDBusMessage::createMethodCall(busService, busPath, busInterface, QStringLiteral("NameHasOwner"))
                  << serviceName,
              [this](const QDBusMessage &reply) {
                  // An owner change seen meanwhile is newer than this answer.
                  if (!m_hasOwner && reply.type() == QDBusMessage::ReplyMessage)
                      m_hasOwner = reply.arguments().value(0).toBool();
              });
    callAsync(QDBusMessage::createMethodCall(busService, busPath, busInterface, QStringLiteral("ListActivatableNames")),
              [this](const QDBusMessage &reply) {
                  // A value already set, by isAvailable() asking directly, is kept.
                  if (!m_activatable && reply.type() == QDBusMessage::ReplyMessage)
                      m_activatable = reply.arguments().value(0).toStringList().contains(serviceName);
              });
}

// Checks for a running server first and only then for one the bus can start. Each blocking
// question, capped at ownerCheckTimeoutMs, is asked only while its answer is unknown, so a fresh
// start waits at most twice that.
bool NotificationServer::isAvailable()
{
    if (!m_bus.isConnected())
        return false;
    watchName();
    // Asked before the bus answered the questions sent when watching began: ask again, briefly.
    const auto askNow = [this](const QString &method, const QVariantList &arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(busService, busPath, busInterface, method);
        call.setArguments(arguments);
        return m_bus.call(call, QDBus::Block, ownerCheckTimeoutMs);
    };
    if (!m_hasOwner) {
        const QDBusMessage reply = askNow(QStringLiteral("NameHasOwner"), {serviceName});
        if (reply.type() == QDBusMessage::ReplyMessage)
            m_hasOwner = reply.arguments().value(0).toBool();
    }
    // An owner found, or known to be missing, ends the owner part. An activatable name also counts
    // as available.
    if (m_hasOwner.value_or(false))
        return true;
    if (!m_activatable) {
        const QDBusMessage reply = askNow(QStringLiteral("ListActivatableNames"), {});
        if (reply.type() == QDBusMessage::ReplyMessage)
            m_activatable = reply.arguments().value(0).toStringList().contains(serviceName);
    }
    return m_activatable.value_or(false);
}

QString NotificationServer::unavailableError() const
{
    // Uses the bus's last error, which says why the connection failed.
    return QStringLiteral("not connected to the session bus: ") + m_bus.lastError().message();
}

void NotificationServer::notify(const Notification &notification, NotifyDone done, NotifyLate lateAnswer)
{
    if (!m_bus.isConnected()) {
        // Even without a bus, done runs from the event loop and never inside notify(). It gets id
        // 0 and is told no later answer will come.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), error = unavailableError()] { done(0, error, false); },
            Qt::QueuedConnection);
        return;
    }
    watchName();
    PendingNotify pending{notification, std::move(done), std::move(lateAnswer)};
    // Once capabilities are known, the notification is sent directly. Otherwise it waits in order
    // with the others for the single capabilities question.
    if (m_capabilities == Capabilities::Known) {
        sendNotify(pending);
        return;
    }
    m_waitingForCapabilities.push_back(std::move(pending));
    askCapabilities();
}

void NotificationServer::askCapabilities()
{
    // While a question is out, further notifies only queue. After an owner change the state goes
    // back to Unknown, so the next notify asks the new server.
    if (m_capabilities == Capabilities::Asking)
        return;
    m_capabilities = Capabilities::Asking;
    callAsync(QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, QStringLiteral("GetCapabilities")),
              [this](const QDBusMessage &reply) {
                  // No answer: no server, and the Notify calls will say so themselves.
                  m_bodyMarkup = reply.type() == QDBusMessage::ReplyMessage
                      && reply.arguments().value(0).toStringList().contains(QStringLiteral("body-markup"));
                  m_capabilities = Capabilities::Known;
                  // The queue is taken out whole before sending, which leaves the member empty.
                  const auto waiting = std::exchange(m_waitingForCapabilities, {});
                  for (const PendingNotify &pending : waiting)
                      sendNotify(pending);
              });
}

void NotificationServer::sendNotify(const PendingNotify &pending)
{
    const Notification &notification = pending.notification;
    QDBusMessage call
        = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, QStringLiteral("Notify"));
    // A NUL would end the D-Bus string there and lose the rest of the text.
    const QString summary = NotificationText::withoutNul(notification.summary);
    const QString body = NotificationText::withoutNul(notification.body);
    // Arguments follow the Notify method's order. The body is escaped only when the server
    // advertised body-markup; for example, "a < b" is sent as "a &lt; b".
    call << appName << notification.replacesId << appId << summary << (m_bodyMarkup ? escapeMarkup(body) : body)
         << notification.actions << notification.hints << notification.expireTimeoutMs;
    const auto idOf = [this](const QDBusMessage &reply) {
        // Id 0 means nothing was shown. A nonzero id, even one in a late answer, is recorded so
        // its actions get through.
        const uint id = reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toUInt() : 0u;
        if (id != 0)
            m_shownIds.insert(id);
        return id;
    };
    const auto errorOf = [](const QDBusMessage &reply) {
        return reply.type() == QDBusMessage::ReplyMessage ? QString() : errorText(reply);
    };
    // Only with a lateAnswer callback can done's third argument be true. In that case a timeout
    // goes to done, and the real reply goes to lateAnswer.
    const bool waitsForLate = bool(pending.lateAnswer);
    callAsync(
        call,
        [done = pending.done, idOf, errorOf, waitsForLate](const QDBusMessage &reply) {
            done(idOf(reply), errorOf(reply), waitsForLate && isTimeout(reply));
        },
        waitsForLate ? std::function<void(const QDBusMessage &)>(
            [late = pending.lateAnswer, idOf, errorOf](const QDBusMessage &reply) {
                late(idOf(reply), errorOf(reply));
            })
                     : nullptr);
}

void NotificationServer::close(uint id, std::function<void(const QString &error)> done)
{
    if (!m_bus.isConnected()) {
        QMetaObject::invokeMethod(
            this, [done = std::move(done), error = unavailableError()] { done(error); }, Qt::QueuedConnection);
        return;
    }
    callAsync(
        QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, QStringLiteral("CloseNotification"))
            << id,
        [done = std::move(done)](const QDBusMessage &reply) {
            // An empty text means the server closed the notification.
            done(reply.type() == QDBusMessage::ReplyMessage ? QString() : errorText(reply));
        });
}

// Used as a probe: only whether the server answered is reported, and the returned fields are not
// read.
void NotificationServer::queryServerInformation(std::function<void(const QString &error, bool mayStillAnswer)> done,
                                                std::function<void(const QString &error)> lateAnswer)
{
    if (!m_bus.isConnected()) {
        QMetaObject::invokeMethod(
            this, [done = std::move(done), error = unavailableError()] { done(error, false); }, Qt::QueuedConnection);
        return;
    }
    watchName();
    const bool waitsForLate = bool(lateAnswer);
    const auto errorOf = [](const QDBusMessage &reply) {
        return reply.type() == QDBusMessage::ReplyMessage ? QString() : errorText(reply);
    };
    callAsync(
        QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, QStringLiteral("GetServerInformation")),
        [done = std::move(done), errorOf, waitsForLate](const QDBusMessage &reply) {
            done(errorOf(reply), waitsForLate && isTimeout(reply));
        },
        waitsForLate ? std::function<void(const QDBusMessage &)>(
            [late = std::move(lateAnswer), errorOf](const QDBusMessage &reply) { late(errorOf(reply)); })
                     : nullptr);
}

void NotificationServer::flush(int timeoutMs)
{
    if (!m_bus.isConnected())
        return;
    // A blocking round trip to the bus daemon on this connection. Its reply is ignored, and
    // waiting for it lets earlier queued messages go out first.
    m_bus.call(QDBusMessage::createMethodCall(busService, busPath, busInterface, QStringLiteral("GetId")), QDBus::Block,
               timeoutMs);
}

void NotificationServer::callAsync(const QDBusMessage &message, std::function<void(const QDBusMessage &)> onReply,
                                   std::function<void(const QDBusMessage &)> onLateReply)
{
    // The bus keeps the call open for as long as an answer is still wanted;
    // the caller's own deadline is the timer below.
    const int callTimeoutMs = m_callTimeoutMs;
    // Without a late callback, the bus deadline is the call deadline itself. With one, the call
    // stays open for lateAnswerWindowMs. Suppose the server answers after the call deadline but
    // inside that window: the timer fires first and gives onReply a NoReply error, then finished
    // sees overdue and hands the real reply to onLateReply.
    const int busTimeoutMs = onLateReply ? lateAnswerWindowMs : callTimeoutMs;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, busTimeoutMs), this);
    // Shared between the timer and the finished handler, which both outlive this function.
    auto overdue = std::make_shared<bool>(false);
    if (onLateReply) {
        // Parented to the watcher, so the timer is dropped once the watcher is deleted. The
        // isFinished check covers the gap before deleteLater takes effect.
        QTimer::singleShot(callTimeoutMs, watcher, [watcher, overdue, onReply, callTimeoutMs] {
            if (watcher->isFinished())
                return; // answered; its finished() is on its way
            *overdue = true;
            onReply(QDBusMessage::createError(
                QDBusError::NoReply,
                QStringLiteral("no answer within %1 ms; a later answer is still taken").arg(callTimeoutMs)));
        });
    }
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [watcher, overdue, onReply = std::move(onReply), onLateReply = std::move(onLateReply)] {
                // Deleted later, not at once, because this runs inside the watcher's own signal.
                watcher->deleteLater();
                if (*overdue)
                    onLateReply(watcher->reply());
                else
                    onReply(watcher->reply());
            });
}

// Replaces the five XML special characters with entities. For example, Tom & "Jerry" becomes Tom
// &amp; &quot;Jerry&quot;; every other character is copied as it is.
QString NotificationServer::escapeMarkup(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': escaped += QStringLiteral("&amp;"); break;
        case u'<': escaped += QStringLiteral("&lt;"); break;
        case u'>': escaped += QStringLiteral("&gt;"); break;
        case u'"': escaped += QStringLiteral("&quot;"); break;
        case u'\'': escaped += QStringLiteral("&apos;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}
