/*
 * Fake repeating timers. Each Timer is shared between the source's list and the Handle returned to
 * the caller. Cancelling or destroying the handle clears `running`, so fire() skips that timer.
 * Cancelled timers stay in the list, so startedTimers() counts them too.
 */
#include "RecordingTickSource.h"

#include <utility>

class RecordingTickSource::Handle final : public RepeatingTimer
{
public:
    Handle(EventLog &events, std::shared_ptr<Timer> timer)
        : m_events(events)
        , m_timer(std::move(timer))
    {
    }
    ~Handle() override { cancel(); }
    void cancel() override
    {
        // Only the first cancel logs; later ones, including the one from the destructor, see
        // `running` already false.
        if (!std::exchange(m_timer->running, false))
            return;
        m_events.record(QStringLiteral("ticks: cancel"));
    }

private:
    EventLog &m_events;
    std::shared_ptr<Timer> m_timer;
};

std::unique_ptr<RepeatingTimer> RecordingTickSource::startRepeating(double periodSeconds, std::function<void()> onFire)
{
    m_events.record(QStringLiteral("ticks: start every %1 s").arg(periodSeconds));
    auto timer = std::make_shared<Timer>();
    timer->onFire = std::move(onFire);
    m_timers.append(timer);
    return std::make_unique<Handle>(m_events, timer);
}

QList<std::function<void()>> RecordingTickSource::runningHandlers() const
{
    // Copied before anything runs, so a handler that starts a timer during fire() does not get it
    // fired in that same call.
    QList<std::function<void()>> handlers;
    for (const auto &timer : m_timers) {
        if (timer->running)
            handlers.append(timer->onFire);
    }
    return handlers;
}

void RecordingTickSource::fire()
{
    for (const auto &handler : runningHandlers())
        handler();
}

int RecordingTickSource::runningTimers() const
{
    int running = 0;
    for (const auto &timer : m_timers)
        running += timer->running ? 1 : 0;
    return running;
}
