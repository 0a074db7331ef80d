#pragma once

#include "platform/WakeUpTimer.h"

#include <QObject>

#include <limits>
#include <optional>

class QSocketNotifier;

// One kernel timer on the real-time clock, armed for an absolute instant:
// unlike a QTimer (which counts the monotonic clock, stopped while the
// machine sleeps) it fires right after a resume that passed its instant, and
// it fires early when the system clock is set, so the owner can look again.
// An instant that is not a number or lies beyond what the kernel can hold
// (after 2262) is never armed. armAt(), disarm() and armedUnixSeconds() may
// be called from any thread; the rest belongs to the thread that owns it.
class RealTimeAlarm final : public QObject, public WakeUpTimer
{
    Q_OBJECT

public:
    // The kernel keeps timer instants as signed 64-bit nanoseconds: nothing
    // after this second (in the year 2262) can be armed.
    static constexpr double latestArmableUnixSeconds = double(std::numeric_limits<qint64>::max() / 1000000000LL);

    explicit RealTimeAlarm(QObject *parent = nullptr);
    ~RealTimeAlarm() override;

    // Arms for the instant (replacing what was armed); false when it cannot
    // be armed, which leaves the alarm disarmed.
    bool armAt(Instant at);
    void disarm();
    // The Unix time the kernel timer is armed for, or nothing when it is not armed.
    std::optional<double> armedUnixSeconds() const;

    // WakeUpTimer: runs onWake once, when the instant has come. A clock change
    // before then re-arms for the same instant.
    void wakeAt(Instant at, std::function<void()> onWake) override;
    void cancel() override;

Q_SIGNALS:
    // The armed instant came, or the system clock was set (the alarm is then
    // disarmed: whoever listens decides anew).
    void fired();

private:
    void onReadable();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    std::optional<Instant> m_wakeAt;
    std::function<void()> m_onWake;
};
