#include "platform/desktop/ThreadTickSource.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// What the timer thread and its handle share. The thread keeps its own
// reference, so a thread that had to be detached still finds it alive.
struct TickShared
{
    std::mutex mutex;
    std::condition_variable wake;
    bool cancelled = false;
};

void runTicks(const std::shared_ptr<TickShared> &shared, std::chrono::nanoseconds period,
              const std::function<void()> &onFire)
{
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    for (;;) {
        {
            std::unique_lock lock(shared->mutex);
            if (shared->wake.wait_until(lock, next, [&] { return shared->cancelled; }))
                return;
        }
        onFire();
        next += period;
        const auto now = Clock::now();
        if (next <= now) // the handler overran one or more periods
            next = now + period - (now - next) % period;
    }
}

class ThreadRepeatingTimer final : public RepeatingTimer
{
public:
    ThreadRepeatingTimer(std::chrono::nanoseconds period, std::function<void()> onFire)
        : m_shared(std::make_shared<TickShared>())
        , m_thread(runTicks, m_shared, period, std::move(onFire))
    {
    }

    ~ThreadRepeatingTimer() override { cancel(); }

    void cancel() override
    {
        {
            std::lock_guard lock(m_shared->mutex);
            m_shared->cancelled = true;
        }
        m_shared->wake.notify_all();
        if (!m_thread.joinable())
            return;
        // Cancelled from inside its own handler: the thread cannot join itself;
        // it sees the flag as soon as the handler returns and ends on its own.
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }

private:
    std::shared_ptr<TickShared> m_shared;
    std::thread m_thread;
};

} // namespace

std::unique_ptr<RepeatingTimer> ThreadTickSource::startRepeating(double periodSeconds, std::function<void()> onFire)
{
    // A period that is not a positive number of seconds would spin; one
    // millisecond is the shortest this source runs at.
    const double seconds = std::isfinite(periodSeconds) ? std::max(periodSeconds, 0.001) : 1.0;
    const auto period = std::chrono::nanoseconds(std::llround(seconds * 1e9));
    return std::make_unique<ThreadRepeatingTimer>(period, std::move(onFire));
}
