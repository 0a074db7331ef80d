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
// setting, the school-life settings the tracker holds, tracking switched on or off. Main thread only.
//
// Switching on takes effect once the session has agreed to start the app at
// login: a setting that only works while the window happens to be open would
// promise more than it keeps. When the session refuses, the setting stays off
// and loginEntryError says why. Switching off takes effect at once, whatever
// the session answers.
//
// Nothing is stored while the setting has never been switched on.
class AutoStartScheduler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY settingsChanged)
    Q_PROPERTY(int leadMinutes READ leadMinutes WRITE setLeadMinutes NOTIFY settingsChanged)
    Q_PROPERTY(QVariantList leadChoices READ leadChoices CONSTANT)
    Q_PROPERTY(QString loginEntryError READ loginEntryError NOTIFY loginEntryErrorChanged)
    Q_PROPERTY(QString loginEntryNotice READ loginEntryNotice NOTIFY loginEntryNoticeChanged)

public:
    static inline const QString enabledKey = QStringLiteral("autostart_tracking");
    static inline const QString leadKey = QStringLiteral("autostart_lead_minutes");
    // The local date of the pupil's last stop.
    static inline const QString stoppedOnKey = QStringLiteral("autostart_stopped_on");

    AutoStartScheduler(AutoStartServices services, ScheduleStore &store, LiveTracker &tracker,
                       std::function<void(qint64 dayOfWeek)> startDay, QObject *parent = nullptr);
    ~AutoStartScheduler() override;

    bool enabled() const { return m_settings.enabled; }
    // Asks for the setting on or off; see the class comment for when it takes effect.
    void setEnabled(bool enabled);
    int leadMinutes() const { return m_settings.leadMinutes; }
    void setLeadMinutes(int minutes);
    static QVariantList leadChoices();
    // Why the last switch could not be carried out by the session, for the
    // pupil to read; empty when it was, or while its answer is awaited.
    QString loginEntryError() const { return m_loginEntryError; }

    // Said while the setting is on but the session no longer holds the entry
    // that starts the app at login (removed or changed from outside), so the
    // app starts only by hand; empty otherwise. Found by checkLoginEntry().
    QString loginEntryNotice() const { return m_loginEntryNotice; }
    // Looks at the session's entry now: at start and whenever Настройки opens.
    // One log line each time it is found lost.
    Q_INVOKABLE void checkLoginEntry();
    // Makes the entry again, as switching on does ("Восстановить"); when the
    // session refuses, loginEntryError says so and the entry stays lost.
    Q_INVOKABLE void restoreLoginEntry();

    // Whether the tracking that runs now was started by this scheduler.
    bool trackingStartedAutomatically() const { return m_startedTracking; }

    // Looks at the clock now and acts; also arms the next wake-up.
    void decide();

    // The app is ending (quit, logout, SIGTERM): the tracking that stops with
    // it is not the pupil's stop, so the day resumes when the app starts again
    // within it. From here on nothing is started, stopped or armed.
    void appEnding();

Q_SIGNALS:
    void settingsChanged();
    // Tracking this scheduler started has stopped itself at the end of the day.
    void automaticDayEnded();
    void loginEntryErrorChanged();
    void loginEntryNoticeChanged();

private:
    void apply(bool enabled);
    void onLoginAnswer(bool enabled, quint64 request, const QString &error);
    void setLoginEntryError(const QString &text);
    void onRestoreAnswer(quint64 request, const QString &error);
    void onTrackingActiveChanged();
    void remember(const QString &key, QDate date);
    AutoStartMemory memory() const;

    AutoStartServices m_services;
    ScheduleStore &m_store;
    LiveTracker &m_tracker;
    std::function<void(qint64)> m_startDay;
    AutoStartSettings m_settings;
    bool m_wanted = false; // what the pupil last asked for, taken effect or not
    quint64 m_loginRequests = 0; // only the answer to the newest request counts
    QString m_loginEntryError;
    QString m_loginEntryNotice;
    bool m_startedTracking = false; // the running tracking is ours
    bool m_acting = false; // a start or stop of ours is under way
    bool m_ending = false; // the app is quitting
};
