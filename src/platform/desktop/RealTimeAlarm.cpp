/*
 * Wraps a timerfd on the real-time clock, armed with absolute deadlines that cancel when the clock
 * is set, and watched by a socket notifier on the owner's event loop. Each time the descriptor
 * turns readable, it drains the counter and emits fired(). Then, if wakeAt() stored a callback, it
 * either re-arms for the same instant while that is still ahead or runs the callback once. If
 * timerfd_create fails, the descriptor stays at -1, and every method then does nothing or reports
 * failure.
 */
#include "platform/desktop/RealTimeAlarm.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>

#include <sys/timerfd.h>
#include <unistd.h>

namespace {

double realTimeNow()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

} // namespace

RealTimeAlarm::RealTimeAlarm(QObject *parent)
    : QObject(parent)
{
    m_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0) {
        qWarning("Timed wake-ups are not available: timerfd_create failed (%s)", strerror(errno));
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &RealTimeAlarm::onReadable);
}

RealTimeAlarm::~RealTimeAlarm()
{
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RealTimeAlarm::armAt(Instant at)
{
    const double unixSeconds = at.unixSeconds();
    // Disarming first means a refused instant never leaves an earlier deadline in place.
    if (m_fd < 0 || !std::isfinite(unixSeconds) || unixSeconds > latestArmableUnixSeconds) {
        disarm();
        return false;
    }
    itimerspec deadline{};
    const double whole = std::floor(unixSeconds);
    deadline.it_value.tv_sec = time_t(whole);
    // Rounded up so the timer never fires before the instant: 5.0000000004 gives 5 s and 1 ns, and
    // a fraction that rounds to 1e9 carries into the seconds below.
    deadline.it_value.tv_nsec = long(std::ceil((unixSeconds - whole) * 1e9));
    if (deadline.it_value.tv_nsec >= 1000000000L) {
        deadline.it_value.tv_sec += 1;
        deadline.it_value.tv_nsec -= 1000000000L;
    }
    // All zero would disarm: an instant at or before 1970 is simply overdue.
    if (deadline.it_value.tv_sec <= 0) {
        deadline.it_value.tv_sec = 0;
        deadline.it_value.tv_nsec = 1;
    }
    return timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &deadline, nullptr) == 0;
}

void RealTimeAlarm::disarm()
{
    if (m_fd < 0)
        return;
    const itimerspec disarmed{};
    timerfd_settime(m_fd, 0, &disarmed, nullptr);
}

std::optional<double> RealTimeAlarm::armedUnixSeconds() const
{
    itimerspec current{};
    if (m_fd < 0 || timerfd_gettime(m_fd, &current) != 0)
        return std::nullopt;
    if (current.it_value.tv_sec == 0 && current.it_value.tv_nsec == 0)
        return std::nullopt;
    // timerfd_gettime answers with the time left; the instant is now + that.
    return realTimeNow() + double(current.it_value.tv_sec) + double(current.it_value.tv_nsec) * 1e-9;
}

void RealTimeAlarm::onReadable()
{
    quint64 expirations = 0;
    // ECANCELED: the clock was set. Either way the timer is now spent.
    while (::read(m_fd, &expirations, sizeof expirations) < 0 && errno == EINTR) {
    }
    Q_EMIT fired();

    if (!m_wakeAt)
        return;
    // The millisecond of slack absorbs rounding in the double instants, so a wake-up on time is
    // not re-armed.
    if (realTimeNow() + 0.001 < m_wakeAt->unixSeconds()) {
        armAt(*m_wakeAt); // woken by a clock change: the instant is still ahead
        return;
    }
    m_wakeAt.reset();
    // The callback is moved out and cleared before it runs, so it may call wakeAt() again without
    // its new callback being wiped afterwards.
    auto onWake = std::move(m_onWake);
    m_onWake = nullptr;
    if (onWake)
        onWake();
}

void RealTimeAlarm::wakeAt(Instant at, std::function<void()> onWake)
{
    m_wakeAt = at;
    m_onWake = std::move(onWake);
    if (!armAt(at)) {
        m_wakeAt.reset();
        m_onWake = nullptr;
    }
}

void RealTimeAlarm::cancel()
{
    m_wakeAt.reset();
    m_onWake = nullptr;
    disarm();
}
