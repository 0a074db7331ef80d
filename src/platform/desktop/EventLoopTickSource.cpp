#include "platform/desktop/EventLoopTickSource.h"

#include <QTimer>

#include <chrono>
#include <cmath>

namespace {

// The steady clock is the monotonic clock QTimer waits on.
using Clock = std::chrono::steady_clock;

class EventLoopRepeatingTimer final : public RepeatingTimer
{
public:
    EventLoopRepeatingTimer(std::chrono::nanoseconds period, std::function<void()> onFire)
        : m_period(period)
        , m_onFire(std::move(onFire))
        , m_next(Clock::now())
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { fire(); });
        m_timer.start(0);
    }

    ~EventLoopRepeatingTimer() override { cancel(); }

    void cancel() override
    {
        m_cancelled = true;
        m_timer.stop();
    }

private:
    void fire()
    {
        if (m_cancelled)
            return;
        // Armed before the handler runs, so a handler that cancels stops it.
        m_next += m_period;
        const auto now = Clock::now();
        if (m_next <= now) // late by one or more periods: the next one on the schedule after now
            m_next += m_period * ((now - m_next) / m_period + 1);
        m_timer.start(std::chrono::ceil<std::chrono::milliseconds>(m_next - now));
        m_onFire();
    }

    const std::chrono::nanoseconds m_period;
    const std::function<void()> m_onFire;
    Clock::time_point m_next; // the scheduled moment of the next tick
    QTimer m_timer;
    bool m_cancelled = false;
};

} // namespace

std::unique_ptr<RepeatingTimer> EventLoopTickSource::startRepeating(double periodSeconds, std::function<void()> onFire)
{
    // A period that is not a positive number of seconds would spin; one
    // millisecond is the shortest this source runs at.
    const double seconds = std::isfinite(periodSeconds) ? std::max(periodSeconds, 0.001) : 1.0;
    const auto period = std::chrono::nanoseconds(std::llround(seconds * 1e9));
    return std::make_unique<EventLoopRepeatingTimer>(period, std::move(onFire));
}
