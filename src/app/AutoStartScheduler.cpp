/*
 * Starts and stops a day's tracking by itself, at times worked out by decideAutoStart, and keeps
 * the system's start-at-login entry in step with the setting. decide() gathers the schedules, the
 * clock, the settings, the day the pupil last stopped tracking by hand and the state of the
 * running tracking. It then acts on the step it gets back and arms the wake-up timer for the next
 * decision. Turning the setting on waits for the login entry to be added before the setting is
 * stored, and a counter makes only the newest login answer count. The m_acting and m_ending flags
 * keep the scheduler's own starts and stops, and the app's shutdown, from being read as the
 * pupil's.
 */
#include "app/AutoStartScheduler.h"

#include "model/Calendar.h"
#include "model/ScheduleStore.h"
#include "model/SchoolLifeJson.h"
#include "platform/Clock.h"
#include "platform/ConsoleLog.h"
#include "platform/LoginAutostart.h"
#include "platform/SettingsStore.h"
#include "platform/WakeUpTimer.h"
#include "tracking/LiveTracker.h"

#include <QPointer>

namespace {

// A missing value, or one that is not an ISO date, gives no date, so it reads as nothing
// remembered.
std::optional<QDate> storedDate(const SettingsStore &settings, const QString &key)
{
    const std::optional<QString> text = settings.string(key);
    if (!text)
        return std::nullopt;
    const QDate date = QDate::fromString(*text, Qt::ISODate);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

} // namespace

AutoStartScheduler::AutoStartScheduler(AutoStartServices services, ScheduleStore &store, LiveTracker &tracker,
                                       std::function<void(qint64 dayOfWeek)> startDay, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_store(store)
    , m_tracker(tracker)
    , m_startDay(std::move(startDay))
{
    // Only the exact text "true" turns the setting on; a missing or any other text leaves it off.
    m_settings.enabled = m_services.settings.string(enabledKey) == QStringLiteral("true");
    // m_wanted follows what the switch asks for, and it can run ahead of m_settings.enabled while
    // a login request is pending.
    m_wanted = m_settings.enabled;
    if (const std::optional<QString> lead = m_services.settings.string(leadKey)) {
        // Read as every whole-number setting is (white space around it ignored).
        const std::optional<qint64> minutes = SchoolLifeJson::decodeInteger(*lead);
        // A stored lead that is not a whole number falls back to the default, and any number goes
        // through validLead.
        m_settings.leadMinutes
            = minutes ? AutoStartSettings::validLead(*minutes) : AutoStartSettings::defaultLeadMinutes;
    }
    connect(&m_store, &ScheduleStore::schedulesChanged, this, &AutoStartScheduler::decide);
    connect(&m_tracker, &LiveTracker::isTrackingActiveChanged, this, &AutoStartScheduler::onTrackingActiveChanged);
    // The bell offset, today's change and the days off move or cancel the start.
    connect(&m_tracker, &LiveTracker::schoolLifeChanged, this, &AutoStartScheduler::decide);
    // Checked at construction, so a removed or altered login entry shows its notice from the
    // start.
    checkLoginEntry();
}

AutoStartScheduler::~AutoStartScheduler()
{
    // The wake-up callback captures this, so cancelling it here keeps it from running after
    // destruction.
    m_services.wakeUp.cancel();
}

QVariantList AutoStartScheduler::leadChoices()
{
    QVariantList choices;
    for (const int minutes : AutoStartSettings::leadChoices)
        choices.append(minutes);
    return choices;
}

void AutoStartScheduler::setEnabled(bool enabled)
{
    // Compared with m_wanted rather than the stored setting, so repeating the pending choice sends
    // no second request.
    if (enabled == m_wanted)
        return;
    m_wanted = enabled;
    // Each request gets a new number; an answer that carries an older number is logged but
    // otherwise ignored.
    const quint64 request = ++m_loginRequests;
    setLoginEntryError(QString());
    // Turning off takes effect at once, before the system answers; turning on waits for a
    // successful answer in onLoginAnswer.
    if (!enabled)
        apply(false);
    // The answer may come from another process after this object is gone.
    m_services.login.setStartAtLogin(enabled, [self = QPointer(this), enabled, request](const QString &error) {
        if (self)
            self->onLoginAnswer(enabled, request, error);
    });
}

void AutoStartScheduler::onLoginAnswer(bool enabled, quint64 request, const QString &error)
{
    // Every failure is logged, even one from a request that a newer one has replaced.
    if (!error.isEmpty())
        m_services.log.line((enabled ? QStringLiteral("Failed to start at login: ")
                                     : QStringLiteral("Failed to stop starting at login: "))
                            + error);
    if (request != m_loginRequests)
        return; // the pupil has switched again since; that request decides
    if (!enabled) {
        if (!error.isEmpty())
            setLoginEntryError(QStringLiteral("Не удалось убрать приложение из автозапуска системы: оно будет "
                                              "запускаться при входе, но трекинг сам не включится."));
        return;
    }
    if (error.isEmpty()) {
        apply(true);
        return;
    }
    // The failed turning-on is undone in m_wanted so that the next tap counts as a change again;
    // the stored setting never became true.
    m_wanted = false;
    setLoginEntryError(QStringLiteral(
        "Не удалось добавить приложение в автозапуск системы, поэтому автоматический запуск не включён."));
    // A switch that moved on its own when tapped is told to go back.
    Q_EMIT settingsChanged();
}

void AutoStartScheduler::apply(bool enabled)
{
    // The setting changes only when it differs. Each change writes "true" or "false", checks the
    // login entry again and works out the next step.
    if (enabled == m_settings.enabled)
        return;
    m_settings.enabled = enabled;
    m_services.settings.setString(enabledKey, enabled ? QStringLiteral("true") : QStringLiteral("false"));
    Q_EMIT settingsChanged();
    checkLoginEntry();
    decide();
}

void AutoStartScheduler::checkLoginEntry()
{
    QString notice;
    QString logLine;
    if (m_settings.enabled) {
        switch (m_services.login.entryState()) {
        case LoginAutostart::EntryState::Missing:
            notice = QStringLiteral("Запись автозапуска удалена — трекинг не запустится сам");
            logLine = QStringLiteral("Login entry missing: tracking will not start at login");
            break;
        case LoginAutostart::EntryState::NotOurs:
            notice = QStringLiteral("Запись автозапуска изменена не приложением — трекинг может не запуститься сам");
            logLine = QStringLiteral("Login entry changed from outside: tracking may not start at login");
            break;
        case LoginAutostart::EntryState::Ours:
        case LoginAutostart::EntryState::Unknown: break;
        }
    }
    // The notice is logged and announced only when it changes. With the setting off it is always
    // empty, which clears any earlier notice.
    if (notice == m_loginEntryNotice)
        return;
    if (!logLine.isEmpty())
        m_services.log.line(logLine);
    m_loginEntryNotice = notice;
    Q_EMIT loginEntryNoticeChanged();
}

void AutoStartScheduler::restoreLoginEntry()
{
    if (!m_settings.enabled)
        return;
    // Restoring shares the request counter with setEnabled, so switching after this call makes its
    // answer stale.
    const quint64 request = ++m_loginRequests;
    setLoginEntryError(QString());
    m_services.login.setStartAtLogin(true, [self = QPointer(this), request](const QString &error) {
        if (self)
            self->onRestoreAnswer(request, error);
    });
}

void AutoStartScheduler::onRestoreAnswer(quint64 request, const QString &error)
{
    if (!error.isEmpty())
        m_services.log.line(QStringLiteral("Failed to start at login: ") + error);
    if (request != m_loginRequests)
        return; // the pupil has switched since; that request decides
    if (!error.isEmpty())
        setLoginEntryError(QStringLiteral("Не удалось восстановить запись автозапуска: трекинг не запустится сам."));
    // The entry is checked again after any answer, so the notice follows the entry's state as it
    // is now.
    checkLoginEntry();
}

void AutoStartScheduler::setLoginEntryError(const QString &text)
{
    if (text == m_loginEntryError)
        return;
    m_loginEntryError = text;
    Q_EMIT loginEntryErrorChanged();
}

void AutoStartScheduler::setLeadMinutes(int minutes)
{
    // The value passes through validLead first, so two inputs that map to the same lead count as
    // no change.
    const int lead = AutoStartSettings::validLead(minutes);
    if (lead == m_settings.leadMinutes)
        return;
    m_settings.leadMinutes = lead;
    m_services.settings.setString(leadKey, QString::number(lead));
    Q_EMIT settingsChanged();
    decide();
}

AutoStartMemory AutoStartScheduler::memory() const
{
    return AutoStartMemory{storedDate(m_services.settings, stoppedOnKey)};
}

void AutoStartScheduler::remember(const QString &key, QDate date)
{
    m_services.settings.setString(key, date.toString(Qt::ISODate));
}

void AutoStartScheduler::decide()
{
    // While the scheduler starts or stops tracking itself, the tracker's signals lead back here;
    // returning stops a nested decision. After appEnding, nothing is started or scheduled.
    if (m_acting || m_ending)
        return;
    RunningTracking running;
    running.active = m_tracker.isTrackingActive();
    // running also carries whether the scheduler started the tracking, and when its last item
    // ends, taken from the tracker's last time range.
    running.startedAutomatically = m_startedTracking;
    if (!m_tracker.timeRangeItems().isEmpty())
        running.lastItemEnd = m_tracker.timeRangeItems().constLast().endTime;

    const Instant now = m_services.clock.now();
    const AutoStartStep step
        = decideAutoStart(m_store.schedules(), now, m_settings, memory(), running, m_tracker.schoolLife());

    switch (step.action) {
    case AutoStartStep::Action::Start:
        m_acting = true;
        m_startDay(step.dayOfWeek);
        // m_startedTracking records whether the tracker really is active after the call, not
        // merely that a start was asked for.
        m_startedTracking = m_tracker.isTrackingActive();
        m_acting = false;
        // Each action is followed by a fresh decision on the new state, so this returns only once
        // a step is None.
        return decide(); // for the wake-up that fits tracking now running
    case AutoStartStep::Action::Stop:
        m_acting = true;
        m_tracker.stopTracking();
        m_startedTracking = false;
        m_acting = false;
        Q_EMIT automaticDayEnded();
        return decide();
    case AutoStartStep::Action::None: break;
    }

    // With no later time to decide, any armed wake-up is cancelled so that a stale one cannot
    // fire.
    if (step.decideAgainAt)
        m_services.wakeUp.wakeAt(*step.decideAgainAt, [this] { decide(); });
    else
        m_services.wakeUp.cancel();
}

void AutoStartScheduler::appEnding()
{
    // m_ending keeps decide and onTrackingActiveChanged from acting on the tracking that stops as
    // the app quits.
    m_ending = true;
    m_services.wakeUp.cancel();
}

void AutoStartScheduler::onTrackingActiveChanged()
{
    if (m_acting || m_ending)
        return;
    if (m_tracker.isTrackingActive()) {
        m_startedTracking = false; // started by hand
    } else {
        // Stopped by the pupil (the app's own end comes through appEnding,
        // the end of an automatic day through decide): not again by itself
        // today. Only remembered
        // while the setting is on, so an app that never used it stores nothing.
        m_startedTracking = false;
        if (m_settings.enabled) {
            // When localDate gives no date, nothing is remembered.
            if (const std::optional<QDate> today = Calendar::localDate(m_services.clock.now()))
                remember(stoppedOnKey, *today);
        }
    }
    // Decides again at once, so the stop just remembered, or the hand start, counts in the next
    // step.
    decide();
}
