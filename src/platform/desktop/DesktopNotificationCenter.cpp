#include "platform/desktop/DesktopNotificationCenter.h"

#include "platform/ConsoleLog.h"
#include "platform/LateAlerts.h"
#include "platform/desktop/NotificationServer.h"
#include "platform/desktop/RealTimeAlarm.h"

#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <ctime>

namespace {

// An alert this close to its instant counts as due, so rounding between the
// double instant and the kernel's nanoseconds never re-arms for a sliver.
constexpr double dueTolerance = 0.001;

double realTimeNow()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

} // namespace

DesktopNotificationCenter::DesktopNotificationCenter(ConsoleLog &log, const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_log(log)
    , m_server(new NotificationServer(bus, this))
    , m_alarm(new RealTimeAlarm(this))
{
    connect(m_alarm, &RealTimeAlarm::fired, this, &DesktopNotificationCenter::postDueAlerts);
    connect(m_server, &NotificationServer::actionInvoked, this, [this](uint, const QString &key) {
        if (key == NotificationServer::defaultAction)
            Q_EMIT openRequested();
    });
}

DesktopNotificationCenter::~DesktopNotificationCenter() = default;

// One permission question and its answer, which is given once.
struct DesktopNotificationCenter::PermissionQuestion
{
    std::function<void(bool granted, const std::optional<QString> &error)> answer;
    int attempts = 0;
    bool answered = false;
};

void DesktopNotificationCenter::requestAuthorization(
    std::function<void(bool granted, const std::optional<QString> &error)> answer)
{
    auto question = std::make_shared<PermissionQuestion>();
    question->answer = std::move(answer);
    askPermission(question);
}

void DesktopNotificationCenter::askPermission(const std::shared_ptr<PermissionQuestion> &question)
{
    ++question->attempts;
    m_server->queryServerInformation(
        [this, question](const QString &error, bool mayStillAnswer) {
            if (question->answered)
                return;
            if (error.isEmpty()) {
                givePermissionAnswer(question, QString());
                return;
            }
            // A server that is only slow (or lost the question) is asked again
            // a little later, a few times, rather than going without bells all
            // day; the overdue answer is still taken if it comes first.
            if (mayStillAnswer && question->attempts < permissionAttempts) {
                const int backoffMs = permissionFirstBackoffMs << (question->attempts - 1);
                QTimer::singleShot(backoffMs, this, [this, question] {
                    if (!question->answered)
                        askPermission(question);
                });
                return;
            }
            givePermissionAnswer(question, error);
        },
        [this, question](const QString &lateError) {
            if (!question->answered && lateError.isEmpty())
                givePermissionAnswer(question, QString());
        });
}

void DesktopNotificationCenter::givePermissionAnswer(const std::shared_ptr<PermissionQuestion> &question,
                                                     const QString &error)
{
    question->answered = true;
    const bool granted = error.isEmpty();
    const std::optional<QString> description
        = granted ? std::nullopt : std::optional(QStringLiteral("no notification server answered (") + error + u')');
    // Always from the event loop, never inside requestAuthorization(): the
    // caller may not be done with its own work when it asks.
    QMetaObject::invokeMethod(
        this, [answer = std::move(question->answer), granted, description] { answer(granted, description); },
        Qt::QueuedConnection);
}

void DesktopNotificationCenter::add(const NotificationRequest &request)
{
    // An instant that is not a number never comes, and one beyond what a
    // timer can hold would never come; neither is scheduled (arming for it
    // would overflow and fire at once, again and again). One already past is
    // armed as it is: the alarm fires at once and the late-alert choice
    // decides whether it is still worth showing.
    if (!request.at.isFinite() || request.at.unixSeconds() > RealTimeAlarm::latestArmableUnixSeconds)
        return;
    QMutexLocker lock(&m_mutex);
    m_pending.insert(request.identifier, Pending{request, m_nextOrder++});
    armLocked();
}

void DesktopNotificationCenter::setCallTimeoutMs(int timeoutMs)
{
    m_server->setCallTimeoutMs(timeoutMs);
}

void DesktopNotificationCenter::removeAllPendingNotificationRequests()
{
    QMutexLocker lock(&m_mutex);
    m_pending.clear();
    armLocked();
}

std::optional<double> DesktopNotificationCenter::armedUnixSeconds() const
{
    return m_alarm->armedUnixSeconds();
}

QStringList DesktopNotificationCenter::pendingIdentifiers() const
{
    QMutexLocker lock(&m_mutex);
    QStringList identifiers;
    for (const Pending &pending : sortedLocked())
        identifiers.append(pending.request.identifier);
    return identifiers;
}

QList<DesktopNotificationCenter::Pending> DesktopNotificationCenter::sortedLocked() const
{
    QList<Pending> sorted = m_pending.values();
    std::sort(sorted.begin(), sorted.end(), [](const Pending &a, const Pending &b) {
        return a.request.at != b.request.at ? a.request.at < b.request.at : a.order < b.order;
    });
    return sorted;
}

void DesktopNotificationCenter::armLocked()
{
    if (m_pending.isEmpty()) {
        m_alarm->disarm();
        return;
    }
    const auto earliest
        = std::min_element(m_pending.cbegin(), m_pending.cend(),
                           [](const Pending &a, const Pending &b) { return a.request.at < b.request.at; });
    m_alarm->armAt(earliest->request.at);
}

void DesktopNotificationCenter::postDueAlerts()
{
    // The alarm came, or the clock was set: post what is due and still worth
    // showing, re-arm for the rest.
    QList<NotificationRequest> due;
    double now = 0;
    {
        QMutexLocker lock(&m_mutex);
        // The kernel timer runs on the real-time clock, so that clock judges what is due.
        now = realTimeNow();
        for (const Pending &pending : sortedLocked()) {
            if (pending.request.at.unixSeconds() > now + dueTolerance)
                break;
            due.append(pending.request);
            m_pending.remove(pending.request.identifier);
        }
        armLocked();
    }
    const LateAlertChoice choice = chooseDueAlerts(due, Instant::fromUnixSeconds(now));
    for (const QString &line : choice.droppedLines)
        m_log.line(line);
    for (const NotificationRequest &request : choice.shown)
        post(request);
}

void DesktopNotificationCenter::post(const NotificationRequest &request)
{
    NotificationServer::Notification notification;
    notification.summary = request.title;
    notification.body = request.body;
    notification.actions = {NotificationServer::defaultAction, QStringLiteral("Открыть")};
    notification.hints = {
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))},
        {QStringLiteral("sound-name"), QStringLiteral("message-new-instant")},
        {QStringLiteral("desktop-entry"), NotificationServer::appId},
    };
    // Delivery is not observed, as with any scheduled alert.
    m_server->notify(notification, [](uint, const QString &, bool) {});
}
