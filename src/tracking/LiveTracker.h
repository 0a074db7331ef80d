#pragma once

#include "model/DaySchedule.h"
#include "tracking/TimeRangeItem.h"
#include "tracking/TrackerState.h"

#include <QList>
#include <QObject>

#include <optional>

class AudioService;
class BackgroundTaskService;
class Clock;
class ConsoleLog;
class LiveActivityCenter;
class NotificationCenter;
class TickSource;

// The services tracking switches on and off; all outlive the tracker.
struct TrackerServices
{
    Clock &clock;
    TickSource &ticks;
    LiveActivityCenter &liveActivities;
    NotificationCenter &notifications;
    BackgroundTaskService &backgroundTasks;
    AudioService &audio;
    ConsoleLog &log;
};

// The tracking engine: follows the clock through one day and drives the live
// status, the bell notifications, the background task and the keep-alive audio.
// Main thread only, except where noted.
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
    const QList<TimeRangeItem> &timeRangeItems() const { return m_timeRangeItems; }
    const std::optional<DaySchedule> &currentSchedule() const { return m_currentSchedule; }

    void startTracking(const DaySchedule &schedule);
    void stopTracking();

    // Evaluates where the day stands now and publishes it.
    void updateState();

Q_SIGNALS:
    // Each published field announces every assignment.
    void isTrackingActiveChanged();
    void stateChanged();
    void timeRangeItemsChanged();

private:
    TrackerServices m_services;
    bool m_isTrackingActive = false;
    TrackerState m_state;
    QList<TimeRangeItem> m_timeRangeItems;
    std::optional<DaySchedule> m_currentSchedule;
};
