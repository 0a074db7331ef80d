#include "tracking/LiveTracker.h"

#include "platform/Clock.h"
#include "platform/ConsoleLog.h"
#include "platform/KeepAlive.h"
#include "platform/LiveStatusCenter.h"
#include "platform/NotificationCenter.h"
#include "platform/SleepInhibitor.h"
#include "platform/TickSource.h"
#include "tracking/DayEvaluation.h"
#include "tracking/LiveStatusWords.h"
#include "tracking/NotificationPlan.h"
#include "tracking/SilentClip.h"

#include <array>

namespace {

using AliveToken = std::weak_ptr<LiveTracker *>;

} // namespace

LiveTracker::LiveTracker(TrackerServices services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_sleepHold(SleepInhibitor::noHold)
    , m_alive(std::make_shared<LiveTracker *>(this))
{
}

LiveTracker::~LiveTracker()
{
    // Pending callbacks see the tracker gone from here on.
    m_alive.reset();
    // The timer handle cancels itself as it is released. The live status is
    // let go of, not ended: whoever owns the services decides what happens to
    // it, and to a keep-alive still running, at the end.
    currentActivity.reset();
}

// --- published fields

void LiveTracker::setTrackingActive(bool active)
{
    m_isTrackingActive = active;
    Q_EMIT isTrackingActiveChanged();
    // No comparison with the old value: assigning true again restarts every service.
    if (active)
        switchServicesOn();
    else
        switchServicesOff();
}

void LiveTracker::setState(const TrackerState &state)
{
    // Published on every evaluation, also when equal, so views redraw each tick.
    m_state = state;
    Q_EMIT stateChanged();
}

void LiveTracker::setTimeRangeItems(const QList<TimeRangeItem> &items)
{
    m_timeRangeItems = items;
    Q_EMIT timeRangeItemsChanged();
}

// --- lifecycle

void LiveTracker::setSchoolLife(const SchoolLife::Settings &settings)
{
    if (settings == m_schoolLife)
        return;
    m_schoolLife = settings;
    Q_EMIT schoolLifeChanged();
    if (!m_isTrackingActive || !m_currentSchedule)
        return;
    m_trackedDay = ::trackedDay(*m_currentSchedule, m_schoolLife, m_trackingStartedAt);
    setTimeRangeItems(m_trackedDay.items);
    requestNotificationPermissionAndSchedule();
    updateState();
}

void LiveTracker::startTracking(const DaySchedule &schedule)
{
    m_currentSchedule = schedule;
    m_trackingStartedAt = m_services.clock.now();
    m_trackedDay = ::trackedDay(schedule, m_schoolLife, m_trackingStartedAt);
    setTimeRangeItems(m_trackedDay.items);
    setTrackingActive(true);
    // The state is current at once, before the first tick arrives.
    updateState();
}

void LiveTracker::stopTracking()
{
    setTrackingActive(false);
}

void LiveTracker::switchServicesOn()
{
    startTimer();
    requestNotificationPermissionAndSchedule();
    inhibitSleep();
    startSilentAudio();
}

void LiveTracker::switchServicesOff()
{
    stopTimer();
    cancelNotifications();
    stopLiveActivity();
    releaseSleep();
    stopSilentAudio();
    setState(TrackerState(TrackerStates::Idle{}));
}

// --- evaluation

void LiveTracker::updateState()
{
    if (!m_isTrackingActive) {
        setState(TrackerState(TrackerStates::Idle{}));
        stopLiveActivity();
        return;
    }
    if (m_timeRangeItems.isEmpty()) {
        setState(TrackerState(TrackerStates::Empty{}));
        stopLiveActivity();
        return;
    }

    // One reading of the clock for every comparison of this evaluation.
    const Instant now = m_evaluatedAt = m_services.clock.now();
    const qint64 dayIndex = m_currentSchedule ? m_currentSchedule->dayOfWeek : 0;
    const DayEvaluation evaluation = evaluateDay(m_timeRangeItems, now);
    setState(evaluation.state);
    if (!evaluation.content) {
        stopLiveActivity();
        return;
    }
    const VantikAttributes::ContentState &c = *evaluation.content;
    if (activeActivity())
        updateLiveActivity(c.title, c.room, c.type, c.startTime, c.endTime, c.progress);
    else
        startLiveActivity(c.title, c.room, c.type, c.startTime, c.endTime, c.progress, dayIndex);
}

// --- the tick

void LiveTracker::startTimer()
{
    stopTimer();
    const AliveToken alive = m_alive;
    m_backgroundTimer = m_services.ticks.startRepeating(1.0, [alive] {
        // Evaluated from the event loop rather than inside the timer's own
        // firing: what the evaluation sets off (a view that stops tracking)
        // may release this very timer.
        if (const auto tracker = alive.lock())
            QMetaObject::invokeMethod(*tracker, &LiveTracker::updateState, Qt::QueuedConnection);
    });
}

void LiveTracker::stopTimer()
{
    if (m_backgroundTimer)
        m_backgroundTimer->cancel();
    m_backgroundTimer.reset();
}

// --- hold against sleep

void LiveTracker::inhibitSleep()
{
    releaseSleep();
    const AliveToken alive = m_alive;
    m_sleepHold = m_services.sleepInhibitor.inhibit(QStringLiteral("VantikTracking"), [alive] {
        // Runs on the main thread; the timer, the keep-alive and the live status go on.
        if (const auto tracker = alive.lock())
            (*tracker)->releaseSleep();
    });
}

void LiveTracker::releaseSleep()
{
    if (m_sleepHold == SleepInhibitor::noHold)
        return;
    m_services.sleepInhibitor.release(m_sleepHold);
    m_sleepHold = SleepInhibitor::noHold;
}

// --- notifications

void LiveTracker::requestNotificationPermissionAndSchedule()
{
    const AliveToken alive = m_alive;
    m_services.notifications.requestAuthorization([alive](bool granted, const std::optional<QString> &error) {
        // The answer comes later, on the main thread; the tracker may be gone
        // or tracking switched off (and on again) by then.
        const auto tracker = alive.lock();
        if (!tracker)
            return;
        LiveTracker *const self = *tracker;
        if (granted) {
            // An answer that arrives after tracking was switched off must not
            // bring back the alerts the switch-off just removed; one after a
            // restart schedules the timeline tracked now.
            if (self->m_isTrackingActive)
                self->scheduleNotifications();
        } else if (error) {
            self->m_services.log.line(QStringLiteral("Notification permission error: ") + *error);
        }
    });
}

void LiveTracker::scheduleNotifications()
{
    m_services.notifications.removeAllPendingNotificationRequests();
    const QList<NotificationRequest> plan
        = notificationPlan(m_timeRangeItems, m_services.clock.now(), m_schoolLife.lessonReminderMinutes);
    for (const NotificationRequest &request : plan)
        m_services.notifications.add(request);
}

void LiveTracker::cancelNotifications()
{
    m_services.notifications.removeAllPendingNotificationRequests();
}

// --- live status

std::shared_ptr<LiveStatus> LiveTracker::activeActivity() const
{
    return currentActivity;
}

void LiveTracker::setActiveActivity(std::shared_ptr<LiveStatus> activity)
{
    currentActivity = std::move(activity);
}

void LiveTracker::startLiveActivity(const QString &title, const std::optional<QString> &room, const QString &type,
                                    Instant startTime, Instant endTime, double progress, qint64 dayIndex)
{
    if (!m_services.liveStatus.areActivitiesEnabled())
        return;
    stopLiveActivity();

    const VantikAttributes attributes{liveStatusDayName(dayIndex)};
    const VantikAttributes::ContentState state{title, room, type, startTime, endTime, progress};
    const LiveStatusContent content = LiveStatusWords::ofTrackedDay(attributes, state, m_timeRangeItems, m_evaluatedAt);

    // The handle counts as running from the moment it is requested, so the next
    // tick updates it instead of requesting a second one. The answer may come
    // before request() returns; it is then settled below instead.
    struct Request
    {
        std::weak_ptr<LiveStatus> handle;
        bool returned = false;
        bool answered = false;
        QString error;
    };
    const auto pending = std::make_shared<Request>();
    const AliveToken alive = m_alive;
    auto settle = [alive](const std::shared_ptr<LiveStatus> &handle, const QString &error) {
        const auto tracker = alive.lock();
        if (!tracker)
            return;
        LiveTracker *const self = *tracker;
        if (error.isEmpty()) {
            self->m_services.log.line(QStringLiteral("Started Live Activity: ") + (handle ? handle->id() : QString()));
            return;
        }
        self->m_services.log.line(QStringLiteral("Failed to start Live Activity: ") + error);
        // Forgotten only if it is still the one on record, so the next tick asks again.
        if (handle && self->activeActivity() == handle)
            self->setActiveActivity(nullptr);
    };

    const std::shared_ptr<LiveStatus> handle
        = m_services.liveStatus.request(content, [pending, settle](const QString &error) {
              pending->answered = true;
              pending->error = error;
              if (pending->returned)
                  settle(pending->handle.lock(), error);
          });
    pending->handle = handle;
    pending->returned = true;
    if (!pending->answered) {
        setActiveActivity(handle);
    } else {
        if (pending->error.isEmpty())
            setActiveActivity(handle);
        settle(handle, pending->error);
    }
}

void LiveTracker::updateLiveActivity(const QString &title, const std::optional<QString> &room, const QString &type,
                                     Instant startTime, Instant endTime, double progress)
{
    const std::shared_ptr<LiveStatus> activity = activeActivity();
    if (!activity)
        return;
    const VantikAttributes attributes{activity->content().dayName};
    const VantikAttributes::ContentState state{title, room, type, startTime, endTime, progress};
    const LiveStatusContent content = LiveStatusWords::ofTrackedDay(attributes, state, m_timeRangeItems, m_evaluatedAt);
    const AliveToken alive = m_alive;
    m_services.liveStatus.update(activity, content, [alive] {
        if (const auto tracker = alive.lock())
            (*tracker)->m_services.log.line(QStringLiteral("Updated Live Activity"));
    });
}

void LiveTracker::stopLiveActivity()
{
    const std::shared_ptr<LiveStatus> activity = activeActivity();
    if (!activity)
        return;
    // Ended with the content it already shows, removed at once. It stays on
    // record until the end completes, so evaluations in between still see it
    // and a second stop starts a second end.
    const AliveToken alive = m_alive;
    const std::weak_ptr<LiveStatus> ended = activity;
    m_services.liveStatus.end(activity, activity->content(), [alive, ended] {
        const auto tracker = alive.lock();
        if (!tracker)
            return;
        LiveTracker *const self = *tracker;
        // A status started after this one (once this was forgotten) is left alone.
        const auto endedActivity = ended.lock();
        if (endedActivity && self->activeActivity() == endedActivity)
            self->setActiveActivity(nullptr);
        self->m_services.log.line(QStringLiteral("Ended Live Activity"));
    });
}

// --- keep-alive

void LiveTracker::startSilentAudio()
{
    stopSilentAudio();
    QString error;
    if (!m_services.keepAlive.start(SilentClip::build(), &error)) {
        m_services.log.line(QStringLiteral("Failed to start background audio: ") + error);
        return;
    }
    m_services.log.line(QStringLiteral("Started silent 16-bit 44.1kHz WAV background audio loop successfully"));
}

void LiveTracker::stopSilentAudio()
{
    m_services.keepAlive.stop();
}
