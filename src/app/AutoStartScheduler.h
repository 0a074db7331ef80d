#pragma once

#include "tracking/AutoStartDecision.h"

#include <QObject>
#include <QVariantList>

#include <functional>

class Clock;
class ConsoleLog;
class LiveTracker;
class LoginAutostart;
class ScheduleStore;
class SettingsStore;
class WakeUpTimer;

// The services the automatic start works with; all outlive it.
struct AutoStartServices
{
    SettingsStore &settings;
    Clock &clock;
    WakeUpTimer &wakeUp;
    LoginAutostart &login;
    ConsoleLog &log;
};

// Applies decideAutoStart(): keeps the setting, asks the session to start the
// app at login while it is on, starts the day's tracking when the decision
// says so (through startDay, as the start button would) and stops tracking it
// started itself once the day is over. It decides again whenever something
// the decision reads changes: the time it asked to be woken at, the week, the
// setting, tracking switched on or off. Main thread only.
//
// Nothing is stored while the setting has never been switched on.
class AutoStartScheduler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY settingsChanged)
    Q_PROPERTY(int leadMinutes READ leadMinutes WRITE setLeadMinutes NOTIFY settingsChanged)
    Q_PROPERTY(QVariantList leadChoices READ leadChoices CONSTANT)

public:
    static inline const QString enabledKey = QStringLiteral("autostart_tracking");
    static inline const QString leadKey = QStringLiteral("autostart_lead_minutes");
    // The local dates of the last start by itself and the pupil's last stop.
    static inline const QString startedOnKey = QStringLiteral("autostart_started_on");
    static inline const QString stoppedOnKey = QStringLiteral("autostart_stopped_on");

    AutoStartScheduler(AutoStartServices services, ScheduleStore &store, LiveTracker &tracker,
                       std::function<void(qint64 dayOfWeek)> startDay, QObject *parent = nullptr);
    ~AutoStartScheduler() override;

    bool enabled() const { return m_settings.enabled; }
    void setEnabled(bool enabled);
    int leadMinutes() const { return m_settings.leadMinutes; }
    void setLeadMinutes(int minutes);
    static QVariantList leadChoices();

    // Whether the tracking that runs now was started by this scheduler.
    bool trackingStartedAutomatically() const { return m_startedTracking; }

    // Looks at the clock now and acts; also arms the next wake-up.
    void decide();

Q_SIGNALS:
    void settingsChanged();
    // Tracking this scheduler started has stopped itself at the end of the day.
    void automaticDayEnded();

private:
    void onTrackingActiveChanged();
    void remember(const QString &key, QDate date);
    AutoStartMemory memory() const;

    AutoStartServices m_services;
    ScheduleStore &m_store;
    LiveTracker &m_tracker;
    std::function<void(qint64)> m_startDay;
    AutoStartSettings m_settings;
    bool m_startedTracking = false; // the running tracking is ours
    bool m_acting = false; // a start or stop of ours is under way
};
