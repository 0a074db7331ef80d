#pragma once

#include "model/DaySchedule.h"
#include "model/SchoolLife.h"
#include "tracking/TimeRangeItem.h"
#include "tracking/TrackedDay.h"
#include "tracking/TrackerState.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

class Clock;
class ConsoleLog;
class KeepAlive;
class LiveStatus;
class LiveStatusCenter;
class NotificationCenter;
class RepeatingTimer;
class SleepInhibitor;
class TickSource;

// The services tracking switches on and off; all outlive the tracker.
struct TrackerServices
{
    Clock &clock;
    TickSource &ticks;
    LiveStatusCenter &liveStatus;
    NotificationCenter &notifications;
    SleepInhibitor &sleepInhibitor;
    KeepAlive &keepAlive;
    ConsoleLog &log;
};

// The tracking engine: follows the clock through one day and drives the live
// status, the bell notifications, the hold against sleep and the keep-alive.
// Main thread only.
class LiveTracker : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isTrackingActive READ isTrackingActive NOTIFY isTrackingActiveChanged)

public:
    explicit LiveTracker(TrackerServices services, QObject *parent = nullptr);
    ~LiveTracker() override;

    bool isTrackingActive() const { return m_isTrackingActive; }
    // Every assignment runs the change hook, also when the value is unchanged.
    void setTrackingActive(bool active);

    const TrackerState &state() const { return m_state; }
    // The tracked day's items (see trackedDay()), bell offset included.
    const QList<TimeRangeItem> &timeRangeItems() const { return m_timeRangeItems; }
    // The day being tracked with what it says about today (shortened,
    // cancelled, day off); empty while nothing was tracked yet.
    const TrackedDay &trackedDay() const { return m_trackedDay; }
    const std::optional<DaySchedule> &currentSchedule() const { return m_currentSchedule; }

    // The school-life settings the tracked day is built with. A change while
    // tracking rebuilds the day on the date tracking started on, schedules its
    // bells and reminders anew and publishes the state at once.
    const SchoolLife::Settings &schoolLife() const { return m_schoolLife; }
    void setSchoolLife(const SchoolLife::Settings &settings);

    void startTracking(const DaySchedule &schedule);
    void stopTracking();

    // Evaluates where the day stands now and publishes it.
    void updateState();

Q_SIGNALS:
    // Each published field announces every assignment.
    void isTrackingActiveChanged();
    void stateChanged();
    void timeRangeItemsChanged();
    void schoolLifeChanged();

private:
    void setState(const TrackerState &state);
    void setTimeRangeItems(const QList<TimeRangeItem> &items);
    void switchServicesOn();
    void switchServicesOff();

    // The one-second tick: queues the evaluation on the event loop.
    void startTimer();
    void stopTimer();

    void inhibitSleep();
    void releaseSleep();

    void requestNotificationPermissionAndSchedule();
    void scheduleNotifications();
    void cancelNotifications();

    // The live status mirrors the current wait, lesson or break, in the words
    // of LiveStatusWords at the evaluated instant.
    void startLiveActivity(const QString &title, const std::optional<QString> &room, const QString &type,
                           Instant startTime, Instant endTime, double progress, qint64 dayIndex);
    void updateLiveActivity(const QString &title, const std::optional<QString> &room, const QString &type,
                            Instant startTime, Instant endTime, double progress);
    void stopLiveActivity();
    std::shared_ptr<LiveStatus> activeActivity() const;
    void setActiveActivity(std::shared_ptr<LiveStatus> activity);

    // The inaudible loop that keeps the process running while tracking.
    void startSilentAudio();
    void stopSilentAudio();

    TrackerServices m_services;
    bool m_isTrackingActive = false;
    TrackerState m_state;
    QList<TimeRangeItem> m_timeRangeItems;
    TrackedDay m_trackedDay;
    SchoolLife::Settings m_schoolLife;
    Instant m_trackingStartedAt; // names the tracked date
    Instant m_evaluatedAt; // the clock reading of the latest evaluation
    std::unique_ptr<RepeatingTimer> m_backgroundTimer;
    std::optional<DaySchedule> m_currentSchedule;
    qint64 m_sleepHold; // SleepInhibitor::noHold while none is held

    // Callbacks that arrive later (ticks, the permission answer, a hold against
    // sleep lost, the live status's completions) hold this weakly and do
    // nothing once the tracker is gone.
    std::shared_ptr<LiveTracker *> m_alive;

    // The live status on record. One tracker runs in the program, so this is
    // the one value for the whole program. Dropped with the tracker (not
    // ended): whoever owns the services decides what happens to a status still
    // shown at the end.
    std::shared_ptr<LiveStatus> currentActivity;
};
