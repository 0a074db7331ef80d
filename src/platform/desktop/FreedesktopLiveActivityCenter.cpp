#include "platform/desktop/FreedesktopLiveActivityCenter.h"

#include "platform/Clock.h"
#include "platform/desktop/LiveStatusText.h"
#include "platform/desktop/NotificationServer.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>

#include <algorithm>

// One live status: the server's notification id once known, and what waits
// for it.
class FreedesktopLiveActivity final : public LiveActivity
{
public:
    explicit FreedesktopLiveActivity(const VantikAttributes::ContentState &content)
        : m_content(content)
    {
    }

    QString id() const override { return m_started ? QString::number(m_notificationId) : QString(); }
    VantikAttributes::ContentState content() const override { return m_content; }

    enum class Stage { Requested, Started, Failed };

    Stage stage = Stage::Requested;
    bool ended = false;
    // Told once how the start went.
    std::function<void(const QString &error)> startDone;
    // Updates and ends asked for before the start answered, run when it does.
    std::vector<std::function<void()>> waiting;
    // The newest Notify sent for it; an older one's answer never changes its id.
    quint64 newestNotify = 0;
    // What the newest Notify showed; an update that would show the same is not sent.
    std::optional<LiveStatusText::Shown> shown;

    void setContent(const VantikAttributes::ContentState &content) { m_content = content; }
    void setNotificationId(uint id)
    {
        m_notificationId = id;
        m_started = true;
    }
    uint notificationId() const { return m_notificationId; }

private:
    VantikAttributes::ContentState m_content;
    uint m_notificationId = 0;
    bool m_started = false;
};

// A start Notify (replacesId 0) and the status that will receive its id: the
// one it was sent for, or a later one that took it over.
struct FreedesktopLiveActivityCenter::Start
{
    std::shared_ptr<FreedesktopLiveActivity> receiver;
    bool takenOver = false; // the receiver's content is not what the Notify showed
};

namespace {

// The steps that were waiting for the start, in order.
void runWaiting(const std::shared_ptr<FreedesktopLiveActivity> &activity)
{
    for (const auto &next : std::exchange(activity->waiting, {}))
        next();
}

} // namespace

FreedesktopLiveActivityCenter::FreedesktopLiveActivityCenter(const Clock &clock, const QDBusConnection &bus,
                                                             QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_server(new NotificationServer(bus, this))
{
    connect(m_server, &NotificationServer::actionInvoked, this, [this](uint, const QString &key) {
        if (key == NotificationServer::defaultAction)
            Q_EMIT openRequested();
        else if (key == stopTrackingAction)
            Q_EMIT stopRequested();
        else if (key == bellRangAction)
            Q_EMIT bellRangRequested();
    });
}

FreedesktopLiveActivityCenter::~FreedesktopLiveActivityCenter() = default;

void FreedesktopLiveActivityCenter::setFollowingItemLookup(FollowingItemLookup lookup)
{
    m_followingItem = std::move(lookup);
}

bool FreedesktopLiveActivityCenter::areActivitiesEnabled() const
{
    return m_server->isAvailable();
}

std::shared_ptr<LiveActivity> FreedesktopLiveActivityCenter::request(const VantikAttributes &,
                                                                     const VantikAttributes::ContentState &content,
                                                                     std::function<void(const QString &error)> done)
{
    auto activity = std::make_shared<FreedesktopLiveActivity>(content);
    activity->startDone = std::move(done);
    std::erase_if(m_activities, [](const auto &shown) {
        return shown->ended || shown->stage == FreedesktopLiveActivity::Stage::Failed;
    });
    m_activities.push_back(activity);

    // An overdue start that nobody receives any more has most likely shown a
    // status already: this request takes it over rather than adding another.
    for (const std::shared_ptr<Start> &start : m_overdueStarts) {
        const auto &receiver = start->receiver;
        if (receiver->ended || receiver->stage != FreedesktopLiveActivity::Stage::Failed)
            continue;
        start->receiver = activity;
        start->takenOver = true;
        armStartDeadline(activity);
        return activity;
    }
    sendStart(activity);
    return activity;
}

void FreedesktopLiveActivityCenter::update(const std::shared_ptr<LiveActivity> &handle,
                                           const VantikAttributes::ContentState &content, std::function<void()> done)
{
    const auto activity = std::dynamic_pointer_cast<FreedesktopLiveActivity>(handle);
    if (!activity || activity->ended) {
        later(std::move(done));
        return;
    }
    activity->setContent(content);
    // The held steps keep the activity weakly: its start keeps it alive until
    // they run, and a center torn down first drops them all.
    auto send = [this, weak = std::weak_ptr(activity), content, done = std::move(done)]() mutable {
        const auto target = weak.lock();
        if (!target)
            return;
        if (target->stage == FreedesktopLiveActivity::Stage::Failed || target->ended) {
            later(std::move(done));
            return;
        }
        sendUpdate(target, content, std::move(done));
    };
    if (activity->stage == FreedesktopLiveActivity::Stage::Requested)
        activity->waiting.push_back(std::move(send));
    else
        send();
}

void FreedesktopLiveActivityCenter::end(const std::shared_ptr<LiveActivity> &handle,
                                        const VantikAttributes::ContentState &content, std::function<void()> done)
{
    const auto activity = std::dynamic_pointer_cast<FreedesktopLiveActivity>(handle);
    if (!activity) {
        later(std::move(done));
        return;
    }
    activity->setContent(content);
    activity->ended = true;
    if (activity->stage == FreedesktopLiveActivity::Stage::Requested) {
        activity->waiting.push_back([this, weak = std::weak_ptr(activity), done = std::move(done)]() mutable {
            if (const auto target = weak.lock())
                sendClose(target, std::move(done));
        });
    } else {
        sendClose(activity, std::move(done));
    }
}

void FreedesktopLiveActivityCenter::setCallTimeoutMs(int timeoutMs)
{
    m_server->setCallTimeoutMs(timeoutMs);
}

void FreedesktopLiveActivityCenter::closeAllBeforeQuit(std::chrono::milliseconds budget)
{
    const QDeadlineTimer deadline(budget);
    for (const auto &activity : std::exchange(m_activities, {})) {
        if (!activity->ended && activity->stage != FreedesktopLiveActivity::Stage::Failed)
            end(activity, activity->content(), [] {});
    }
    // Most of the budget waits for answers; the rest makes sure the last
    // calls have left the process.
    const auto flushReserve = std::min(budget / 5, std::chrono::milliseconds(200));
    const QDeadlineTimer waitDeadline(std::max(budget - flushReserve, std::chrono::milliseconds(0)));
    if (!isQuiet() && !waitDeadline.hasExpired()) {
        QEventLoop loop;
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
        giveUp.start(int(waitDeadline.remainingTime()));
        m_onProgress = [this, &loop] {
            if (isQuiet())
                loop.quit();
        };
        loop.exec();
        m_onProgress = nullptr;
    }
    m_server->flush(int(std::max<qint64>(deadline.remainingTime(), 1)));
}

void FreedesktopLiveActivityCenter::noteProgress()
{
    if (m_onProgress)
        m_onProgress();
}

namespace {

NotificationServer::Notification liveStatusNotification(const LiveStatusText::Shown &shown, uint replacesId)
{
    NotificationServer::Notification notification;
    notification.replacesId = replacesId;
    notification.summary = shown.summary;
    notification.body = shown.body;
    notification.expireTimeoutMs = 0; // stays until closed
    notification.actions = {NotificationServer::defaultAction,
                            QStringLiteral("Открыть"),
                            FreedesktopLiveActivityCenter::stopTrackingAction,
                            QStringLiteral("Выключить трекинг"),
                            FreedesktopLiveActivityCenter::bellRangAction,
                            QStringLiteral("Звонок прозвенел")};
    notification.hints = {
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(0))},
        {QStringLiteral("resident"), true},
        {QStringLiteral("transient"), false},
        {QStringLiteral("suppress-sound"), true},
        {QStringLiteral("value"), shown.percent},
        {QStringLiteral("desktop-entry"), NotificationServer::appId},
    };
    return notification;
}

} // namespace

void FreedesktopLiveActivityCenter::sendStart(const std::shared_ptr<FreedesktopLiveActivity> &activity)
{
    auto start = std::make_shared<Start>();
    start->receiver = activity;
    activity->newestNotify = ++m_lastNotifySerial;
    activity->shown = shownNow(activity->content());
    ++m_startsAwaited;
    m_server->notify(
        liveStatusNotification(*activity->shown, 0),
        [this, start](uint id, const QString &error, bool mayStillAnswer) {
            if (!error.isEmpty() && mayStillAnswer) {
                // Given up for now, but the server may well have shown it.
                m_overdueStarts.push_back(start);
                if (start->receiver->stage == FreedesktopLiveActivity::Stage::Requested)
                    failStart(start->receiver, error);
                return;
            }
            --m_startsAwaited;
            settleStart(start, id, error);
            noteProgress();
        },
        [this, start](uint id, const QString &error) {
            std::erase(m_overdueStarts, start);
            --m_startsAwaited;
            settleStart(start, id, error);
            noteProgress();
        });
}

void FreedesktopLiveActivityCenter::settleStart(const std::shared_ptr<Start> &start, uint id, const QString &error)
{
    const auto receiver = start->receiver;
    const bool awaited = receiver->stage == FreedesktopLiveActivity::Stage::Requested;
    if (!error.isEmpty()) {
        if (awaited)
            failStart(receiver, error);
        return;
    }
    if (!awaited) {
        // Shown, but nobody will update or close it any more.
        closeId(id);
        return;
    }
    receiver->setNotificationId(id);
    receiver->stage = FreedesktopLiveActivity::Stage::Started;
    // A status taken over still shows the content of the request that made it.
    if (start->takenOver && !receiver->ended)
        sendUpdate(receiver, receiver->content(), [] {});
    if (auto done = std::exchange(receiver->startDone, {}))
        done(QString());
    runWaiting(receiver);
}

void FreedesktopLiveActivityCenter::failStart(const std::shared_ptr<FreedesktopLiveActivity> &activity,
                                              const QString &error)
{
    activity->stage = FreedesktopLiveActivity::Stage::Failed;
    if (auto done = std::exchange(activity->startDone, {}))
        done(error);
    runWaiting(activity);
}

void FreedesktopLiveActivityCenter::armStartDeadline(const std::shared_ptr<FreedesktopLiveActivity> &activity)
{
    // A request that took over an overdue start hears within the same time as
    // one that sent its own.
    const int callTimeoutMs = m_server->callTimeoutMs();
    QTimer::singleShot(callTimeoutMs, this, [this, weak = std::weak_ptr(activity), callTimeoutMs] {
        const auto activity = weak.lock();
        if (activity && activity->stage == FreedesktopLiveActivity::Stage::Requested)
            failStart(activity,
                      QStringLiteral("org.freedesktop.DBus.Error.NoReply: no answer within %1 ms").arg(callTimeoutMs));
    });
}

void FreedesktopLiveActivityCenter::sendUpdate(const std::shared_ptr<FreedesktopLiveActivity> &activity,
                                               const VantikAttributes::ContentState &content,
                                               std::function<void()> done)
{
    LiveStatusText::Shown shown = shownNow(content);
    if (activity->shown == shown) {
        later(std::move(done));
        return;
    }
    activity->shown = shown;
    const quint64 serial = activity->newestNotify = ++m_lastNotifySerial;
    const std::weak_ptr<FreedesktopLiveActivity> weak = activity;
    m_server->notify(
        liveStatusNotification(shown, activity->notificationId()),
        [this, weak, serial, done = std::move(done)](uint id, const QString &error, bool) {
            if (error.isEmpty()) {
                useAnsweredId(weak, serial, id);
            } else if (const auto target = weak.lock(); target && target->newestNotify == serial) {
                // Perhaps never shown: the next update sends its text again.
                target->shown.reset();
            }
            done();
        },
        [this, weak, serial](uint id, const QString &error) {
            if (error.isEmpty())
                useAnsweredId(weak, serial, id);
        });
}

LiveStatusText::Shown FreedesktopLiveActivityCenter::shownNow(const VantikAttributes::ContentState &content) const
{
    const auto following = m_followingItem ? m_followingItem(content.endTime) : std::nullopt;
    return LiveStatusText::shown(content, following, m_clock.now());
}

void FreedesktopLiveActivityCenter::useAnsweredId(const std::weak_ptr<FreedesktopLiveActivity> &weak,
                                                  quint64 notifySerial, uint id)
{
    const auto activity = weak.lock();
    if (activity && activity->notificationId() == id)
        return;
    // A server hands out a new id when the old notification was dismissed
    // meanwhile. It becomes the status's id only if this was the newest
    // Notify for a status still shown; otherwise nobody would close it.
    if (activity && !activity->ended && activity->stage == FreedesktopLiveActivity::Stage::Started
        && activity->newestNotify == notifySerial) {
        activity->setNotificationId(id);
        return;
    }
    closeId(id);
}

void FreedesktopLiveActivityCenter::sendClose(const std::shared_ptr<FreedesktopLiveActivity> &activity,
                                              std::function<void()> done)
{
    if (activity->stage == FreedesktopLiveActivity::Stage::Failed) {
        later(std::move(done));
        return;
    }
    closeId(activity->notificationId(), std::move(done));
}

void FreedesktopLiveActivityCenter::closeId(uint id, std::function<void()> done)
{
    ++m_closesInFlight;
    m_server->close(id, [this, done = std::move(done)](const QString &) {
        --m_closesInFlight;
        if (done)
            done();
        noteProgress();
    });
}

void FreedesktopLiveActivityCenter::later(std::function<void()> done)
{
    // Completion always comes from the event loop, never from inside the call.
    QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
}
