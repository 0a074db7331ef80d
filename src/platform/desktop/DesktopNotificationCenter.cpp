#include "platform/desktop/DesktopNotificationCenter.h"

#include "platform/Clock.h"
#include "platform/desktop/NotificationServer.h"

#include <QSocketNotifier>
#include <QThreadPool>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <ctime>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

// An alert this close to its instant counts as due, so rounding between the
// double instant and the kernel's nanoseconds never re-arms for a sliver.
constexpr double dueTolerance = 0.001;

// The kernel keeps timer instants as signed 64-bit nanoseconds: nothing after
// this second (in the year 2262) can be armed. A later alert could never fire.
constexpr double latestArmableUnixSeconds = double(std::numeric_limits<qint64>::max() / 1000000000LL);

double realTimeNow()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// unixSeconds is finite and at most latestArmableUnixSeconds, so it fits time_t.
itimerspec absoluteExpiry(double unixSeconds)
{
    itimerspec deadline{};
    const double whole = std::floor(unixSeconds);
    deadline.it_value.tv_sec = time_t(whole);
    deadline.it_value.tv_nsec = long(std::ceil((unixSeconds - whole) * 1e9));
    if (deadline.it_value.tv_nsec >= 1000000000L) {
        deadline.it_value.tv_sec += 1;
        deadline.it_value.tv_nsec -= 1000000000L;
    }
    // All zero would disarm the timer: an instant at or before 1970 is simply overdue.
    if (deadline.it_value.tv_sec <= 0) {
        deadline.it_value.tv_sec = 0;
        deadline.it_value.tv_nsec = 1;
    }
    return deadline;
}

} // namespace

DesktopNotificationCenter::DesktopNotificationCenter(const Clock &clock, const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_server(new NotificationServer(bus, this))
{
    m_timerFd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timerFd < 0) {
        qWarning("Bell notifications cannot be scheduled: timerfd_create failed (%s)", strerror(errno));
        return;
    }
    m_notifier = new QSocketNotifier(m_timerFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DesktopNotificationCenter::postDueAlerts);
}

DesktopNotificationCenter::~DesktopNotificationCenter()
{
    delete m_notifier;
    if (m_timerFd >= 0)
        ::close(m_timerFd);
}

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
    const std::optional<QString> description =
        granted ? std::nullopt : std::optional(QStringLiteral("no notification server answered (") + error + u')');
    QThreadPool::globalInstance()->start(
        [answer = std::move(question->answer), granted, description] { answer(granted, description); });
}

void DesktopNotificationCenter::add(const NotificationRequest &request)
{
    // An interval that is not a number has no instant to wait for, and one
    // beyond what a timer can hold would never come; neither is scheduled
    // (arming for it would overflow and fire at once, again and again).
    if (!std::isfinite(request.timeIntervalSeconds))
        return;
    const Instant due = m_clock.now().addingTimeInterval(request.timeIntervalSeconds);
    if (!due.isFinite() || due.unixSeconds() > latestArmableUnixSeconds)
        return;
    QMutexLocker lock(&m_mutex);
    m_pending.insert(request.identifier, Pending{request, due, m_nextOrder++});
    armLocked();
}

void DesktopNotificationCenter::removeAllPendingNotificationRequests()
{
    QMutexLocker lock(&m_mutex);
    m_pending.clear();
    armLocked();
}

std::optional<double> DesktopNotificationCenter::armedUnixSeconds() const
{
    itimerspec current{};
    if (m_timerFd < 0 || timerfd_gettime(m_timerFd, &current) != 0)
        return std::nullopt;
    if (current.it_value.tv_sec == 0 && current.it_value.tv_nsec == 0)
        return std::nullopt;
    // timerfd_gettime answers with the time left; the instant is now + that.
    return realTimeNow() + double(current.it_value.tv_sec) + double(current.it_value.tv_nsec) * 1e-9;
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
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    return sorted;
}

void DesktopNotificationCenter::armLocked()
{
    if (m_timerFd < 0)
        return;
    itimerspec deadline{}; // all zero: disarmed
    if (!m_pending.isEmpty()) {
        const auto earliest = std::min_element(m_pending.cbegin(), m_pending.cend(),
                                               [](const Pending &a, const Pending &b) { return a.due < b.due; });
        deadline = absoluteExpiry(earliest->due.unixSeconds());
    }
    timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &deadline, nullptr);
}

void DesktopNotificationCenter::postDueAlerts()
{
    // The read either counts expirations or, with ECANCELED, tells that the
    // clock was set; both end with re-arming for what is left.
    quint64 expirations = 0;
    while (::read(m_timerFd, &expirations, sizeof expirations) < 0 && errno == EINTR) {
    }

    QList<NotificationRequest> due;
    {
        QMutexLocker lock(&m_mutex);
        // The kernel timer runs on the real-time clock, so that clock judges what is due.
        const double now = realTimeNow() + dueTolerance;
        for (const Pending &pending : sortedLocked()) {
            if (pending.due.unixSeconds() > now)
                break;
            due.append(pending.request);
            m_pending.remove(pending.request.identifier);
        }
        armLocked();
    }
    for (const NotificationRequest &request : std::as_const(due))
        post(request);
}

void DesktopNotificationCenter::post(const NotificationRequest &request)
{
    NotificationServer::Notification notification;
    notification.summary = request.title;
    notification.body = request.body;
    notification.hints = {
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))},
        {QStringLiteral("sound-name"), QStringLiteral("message-new-instant")},
        {QStringLiteral("desktop-entry"), NotificationServer::appId},
    };
    // Delivery is not observed, as with any scheduled alert.
    m_server->notify(notification, [](uint, const QString &, bool) {});
}
