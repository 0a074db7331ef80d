/*
 * Asks the desktop portal's Background interface to let the app run without a window and start at
 * login, and turns the portal's later Response signal into one callback per request.
 * requestBackground stores the callback under the request path it predicts, listens there, and
 * only then sends the call. If the call's reply names a different path, the callback moves to that
 * path. Both a Response and a failed call end in finish, which removes the callback, stops
 * listening and calls it. PortalLoginAutostart narrows the answer to an error string, which is
 * empty on success.
 */
#include "platform/desktop/BackgroundPortal.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString backgroundInterface = QStringLiteral("org.freedesktop.portal.Background");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

} // namespace

BackgroundPortal::BackgroundPortal(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
}

// Only the file's presence is checked; its contents are not read.
bool BackgroundPortal::isSandboxed(const QString &sandboxInfoPath)
{
    return QFile::exists(sandboxInfoPath);
}

void BackgroundPortal::listen(const QString &handle)
{
    // The match is by path, interface and member, so each path listened to must later be
    // disconnected in finish or when the callback moves; otherwise the slot stays subscribed.
    m_bus.connect(portalService, handle, requestInterface, QStringLiteral("Response"), this,
                  SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
}

void BackgroundPortal::requestBackground(const QString &reason, bool autostart, const QStringList &commandLine,
                                         Done done)
{
    // done still runs, synchronously here, and nothing is stored in m_pending.
    if (!m_bus.isConnected()) {
        done(Answer{false, false, QStringLiteral("no session bus")});
        return;
    }
    // The portal answers on a request object named after the caller and a
    // token of its choosing; listening there before asking means the answer
    // cannot slip past.
    const QString token = QStringLiteral("korvalo%1").arg(m_nextToken++);
    // The unique bus name without its leading colon, with dots made underscores: ":1.42" becomes
    // "1_42", so the first request expects .../request/1_42/korvalo1.
    QString sender = m_bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString expected = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    m_pending.insert(expected, std::move(done));
    listen(expected);

    QVariantMap options{
        {QStringLiteral("handle_token"), token},     {QStringLiteral("reason"), reason},
        {QStringLiteral("autostart"), autostart},    {QStringLiteral("commandline"), commandLine},
        {QStringLiteral("dbus-activatable"), false},
    };
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, backgroundInterface,
                                                       QStringLiteral("RequestBackground"));
    // The empty string is the portal's parent-window argument: no window to attach a dialog to.
    call << QString() << options;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, expected] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            finish(expected, Answer{false, false, reply.error().message()});
            return;
        }
        // Older portals answer on a handle of their own.
        const QString handle = reply.value().path();
        // When the Response already came on the expected path, finish has removed it and nothing
        // is moved.
        if (handle != expected && m_pending.contains(expected)) {
            m_bus.disconnect(portalService, expected, requestInterface, QStringLiteral("Response"), this,
                             SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
            m_pending.insert(handle, m_pending.take(expected));
            listen(handle);
        }
    });
}

void BackgroundPortal::onResponse(uint response, const QVariantMap &results, const QDBusMessage &message)
{
    const QString handle = message.path();
    if (!m_pending.contains(handle))
        return;
    Answer answer;
    // The Request codes are 0 for granted, 1 for cancelled by the user, and anything else for
    // ended otherwise; in those cases both flags stay false.
    if (response == 0) {
        answer.background = results.value(QStringLiteral("background")).toBool();
        answer.autostart = results.value(QStringLiteral("autostart")).toBool();
    } else {
        answer.error = response == 1 ? QStringLiteral("the request was cancelled")
                                     : QStringLiteral("the portal could not answer the request");
    }
    finish(handle, answer);
}

void BackgroundPortal::finish(const QString &handle, const Answer &answer)
{
    const auto it = m_pending.find(handle);
    if (it == m_pending.end())
        return;
    // Taken out and erased before done runs, so a second Response on the same path finds nothing,
    // and done may start a new request.
    const Done done = std::move(it.value());
    m_pending.erase(it);
    m_bus.disconnect(portalService, handle, requestInterface, QStringLiteral("Response"), this,
                     SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
    done(answer);
}

PortalLoginAutostart::PortalLoginAutostart(BackgroundPortal &portal, QStringList commandLine)
    : m_portal(portal)
    , m_commandLine(std::move(commandLine))
{
}

void PortalLoginAutostart::setStartAtLogin(bool enabled, Done done)
{
    m_portal.requestBackground(QStringLiteral("Запускать трекинг учебного дня перед первым звонком"), enabled,
                               m_commandLine,
                               [enabled, done = std::move(done)](const BackgroundPortal::Answer &answer) {
                                   // When disabling, any answer with autostart false counts as
                                   // success, whatever the background flag says.
                                   if (!answer.error.isEmpty())
                                       done(QStringLiteral("the background portal did not answer: ") + answer.error);
                                   else if (answer.autostart != enabled)
                                       done(QStringLiteral("the background portal refused to start the app at login"));
                                   else
                                       done(QString());
                               });
}
