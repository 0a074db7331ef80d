#include "platform/desktop/FreedesktopLiveStatusCenter.h"

#include "platform/desktop/NotificationServer.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>

#include <algorithm>

// One live status: the server's notification id once known, and what waits
// for it.
class FreedesktopLiveStatus final : public LiveStatus
{
public:
    explicit FreedesktopLiveStatus(const LiveStatusContent &content)
        : m_content(content)
    {
    }

    QString id() const override { return m_started ? QString::number(m_notificationId) : QString(); }
    LiveStatusContent content() const override { return m_content; }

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
    std::optional<LiveStatusContent> shown;

    void setContent(const LiveStatusContent &content) { m_content = content; }
    void setNotificationId(uint id)
    {
        m_notificationId = id;
        m_started = true;
    }
    uint notificationId() const { return m_notificationId; }

private:
    LiveStatusContent m_content;
    uint m_notificationId = 0;
    bool m_started = false;
};

// A start Notify (replacesId 0) and the status that will receive its id: the
// one it was sent for, or a later one that took it over.
struct FreedesktopLiveStatusCenter::Start
{
    std::shared_ptr<FreedesktopLiveStatus> receiver;
    bool takenOver = false; // the receiver's content is not what the Notify showed
};

namespace {

// The steps that were waiting for the start, in order.
void runWaiting(const std::shared_ptr<FreedesktopLiveStatus> &status)
{
    for (const auto &next : std::exchange(status->waiting, {}))
        next();
}

} // namespace

FreedesktopLiveStatusCenter::FreedesktopLiveStatusCenter(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
}

FreedesktopLiveStatusCenter::~FreedesktopLiveStatusCenter() = default;

NotificationServer &FreedesktopLiveStatusCenter::server() const
{
    if (m_server)
        return *m_server;
    // Made from const members too (areActivitiesEnabled()): the client is a
    // cache of the bus's state, not part of what the centre shows.
    auto *self = const_cast<FreedesktopLiveStatusCenter *>(this);
    m_server = new NotificationServer(m_bus, self);
    connect(m_server, &NotificationServer::actionInvoked, self, [self](uint, const QString &key) {
        if (key == NotificationServer::defaultAction)
            Q_EMIT self->openRequested();
        else if (key == stopTrackingAction)
            Q_EMIT self->stopRequested();
        else if (key == bellRangAction)
            Q_EMIT self->bellRangRequested();
    });
    return *m_server;
}

bool FreedesktopLiveStatusCenter::areActivitiesEnabled() const
{
    return server().isAvailable();
}

std::shared_ptr<LiveStatus> FreedesktopLiveStatusCenter::request(const LiveStatusContent &content,
                                                                 std::function<void(const QString &error)> done)
{
    auto status = std::make_shared<FreedesktopLiveStatus>(content);
    status->startDone = std::move(done);
    std::erase_if(m_statuses, [](const auto &shown) {
        return shown->ended || shown->stage == FreedesktopLiveStatus::Stage::Failed;
    });
    m_statuses.push_back(status);

    // An overdue start that nobody receives any more has most likely shown a
    // status already: this request takes it over rather than adding another.
    for (const std::shared_ptr<Start> &start : m_overdueStarts) {
        const auto &receiver = start->receiver;
        if (receiver->ended || receiver->stage != FreedesktopLiveStatus::Stage::Failed)
            continue;
        start->receiver = status;
        start->takenOver = true;
        armStartDeadline(status);
        return status;
    }
    sendStart(status);
    return status;
}

void FreedesktopLiveStatusCenter::update(const std::shared_ptr<LiveStatus> &handle, const LiveStatusContent &content,
                                         std::function<void()> done)
{
    const auto status = std::dynamic_pointer_cast<FreedesktopLiveStatus>(handle);
    if (!status || status->ended) {
        later(std::move(done));
        return;
    }
    status->setContent(content);
    // The held steps keep the status weakly: its start keeps it alive until
    // they run, and a center torn down first drops them all.
    auto send = [this, weak = std::weak_ptr(status), content, done = std::move(done)]() mutable {
        const auto target = weak.lock();
        if (!target)
            return;
        if (target->stage == FreedesktopLiveStatus::Stage::Failed || target->ended) {
            later(std::move(done));
            return;
        }
        sendUpdate(target, content, std::move(done));
    };
    if (status->stage == FreedesktopLiveStatus::Stage::Requested)
        status->waiting.push_back(std::move(send));
    else
        send();
}

void FreedesktopLiveStatusCenter::end(const std::shared_ptr<LiveStatus> &handle, const LiveStatusContent &content,
                                      std::function<void()> done)
{
    const auto status = std::dynamic_pointer_cast<FreedesktopLiveStatus>(handle);
    if (!status) {
        later(std::move(done));
        return;
    }
    status->setContent(content);
    status->ended = true;
    if (status->stage == FreedesktopLiveStatus::Stage::Requested) {
        status->waiting.push_back([this, weak = std::weak_ptr(status), done = std::move(done)]() mutable {
            if (const auto target = weak.lock())
                sendClose(target, std::move(done));
        });
    } else {
        sendClose(status, std::move(done));
    }
}

void FreedesktopLiveStatusCenter::setCallTimeoutMs(int timeoutMs)
{
    server().setCallTimeoutMs(timeoutMs);
}

void FreedesktopLiveStatusCenter::closeAllBeforeQuit(std::chrono::milliseconds budget)
{
    const QDeadlineTimer deadline(budget);
    for (const auto &status : std::exchange(m_statuses, {})) {
        if (!status->ended && status->stage != FreedesktopLiveStatus::Stage::Failed)
            end(status, status->content(), [] {});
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
    if (m_server)
        m_server->flush(int(std::max<qint64>(deadline.remainingTime(), 1)));
}

void FreedesktopLiveStatusCenter::noteProgress()
{
    if (m_onProgress)
        m_onProgress();
}

namespace {

NotificationServer::Notification liveStatusNotification(const LiveStatusContent &shown, uint replacesId)
{
    NotificationServer::Notification notification;
    notification.replacesId = replacesId;
    notification.summary = shown.title;
    notification.body = shown.body;
    notification.expireTimeoutMs = 0; // stays until closed
    notification.actions = {NotificationServer::defaultAction,
                            QStringLiteral("Открыть"),
                            FreedesktopLiveStatusCenter::stopTrackingAction,
                            QStringLiteral("Выключить трекинг"),
                            FreedesktopLiveStatusCenter::bellRangAction,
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

// Whether two contents make the same notification: the day name and the
// range are not shown, and a content that differs only there is not sent.
bool showTheSame(const LiveStatusContent &a, const LiveStatusContent &b)
{
    return a.title == b.title && a.body == b.body && a.percent == b.percent;
}

} // namespace

void FreedesktopLiveStatusCenter::sendStart(const std::shared_ptr<FreedesktopLiveStatus> &status)
{
    auto start = std::make_shared<Start>();
    start->receiver = status;
    status->newestNotify = ++m_lastNotifySerial;
    status->shown = status->content();
    ++m_startsAwaited;
    server().notify(
        liveStatusNotification(*status->shown, 0),
        [this, start](uint id, const QString &error, bool mayStillAnswer) {
            if (!error.isEmpty() && mayStillAnswer) {
                // Given up for now, but the server may well have shown it.
                m_overdueStarts.push_back(start);
                if (start->receiver->stage == FreedesktopLiveStatus::Stage::Requested)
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

void FreedesktopLiveStatusCenter::settleStart(const std::shared_ptr<Start> &start, uint id, const QString &error)
{
    const auto receiver = start->receiver;
    const bool awaited = receiver->stage == FreedesktopLiveStatus::Stage::Requested;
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
    receiver->stage = FreedesktopLiveStatus::Stage::Started;
    // A status taken over still shows the content of the request that made it.
    if (start->takenOver && !receiver->ended)
        sendUpdate(receiver, receiver->content(), [] {});
    if (auto done = std::exchange(receiver->startDone, {}))
        done(QString());
    runWaiting(receiver);
}

void FreedesktopLiveStatusCenter::failStart(const std::shared_ptr<FreedesktopLiveStatus> &status, const QString &error)
{
    status->stage = FreedesktopLiveStatus::Stage::Failed;
    if (auto done = std::exchange(status->startDone, {}))
        done(error);
    runWaiting(status);
}

void FreedesktopLiveStatusCenter::armStartDeadline(const std::shared_ptr<FreedesktopLiveStatus> &status)
{
    // A request that took over an overdue start hears within the same time as
    // one that sent its own.
    const int callTimeoutMs = server().callTimeoutMs();
    QTimer::singleShot(callTimeoutMs, this, [this, weak = std::weak_ptr(status), callTimeoutMs] {
        const auto status = weak.lock();
        if (status && status->stage == FreedesktopLiveStatus::Stage::Requested)
            failStart(status,
                      QStringLiteral("org.freedesktop.DBus.Error.NoReply: no answer within %1 ms").arg(callTimeoutMs));
    });
}

void FreedesktopLiveStatusCenter::sendUpdate(const std::shared_ptr<FreedesktopLiveStatus> &status,
                                             const LiveStatusContent &content, std::function<void()> done)
{
    if (status->shown && showTheSame(*status->shown, content)) {
        later(std::move(done));
        return;
    }
    status->shown = content;
    const quint64 serial = status->newestNotify = ++m_lastNotifySerial;
    const std::weak_ptr<FreedesktopLiveStatus> weak = status;
    server().notify(
        liveStatusNotification(content, status->notificationId()),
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

void FreedesktopLiveStatusCenter::useAnsweredId(const std::weak_ptr<FreedesktopLiveStatus> &weak, quint64 notifySerial,
                                                uint id)
{
    const auto status = weak.lock();
    if (status && status->notificationId() == id)
        return;
    // A server hands out a new id when the old notification was dismissed
    // meanwhile. It becomes the status's id only if this was the newest
    // Notify for a status still shown; otherwise nobody would close it.
    if (status && !status->ended && status->stage == FreedesktopLiveStatus::Stage::Started
        && status->newestNotify == notifySerial) {
        status->setNotificationId(id);
        return;
    }
    closeId(id);
}

void FreedesktopLiveStatusCenter::sendClose(const std::shared_ptr<FreedesktopLiveStatus> &status,
                                            std::function<void()> done)
{
    if (status->stage == FreedesktopLiveStatus::Stage::Failed) {
        later(std::move(done));
        return;
    }
    closeId(status->notificationId(), std::move(done));
}

void FreedesktopLiveStatusCenter::closeId(uint id, std::function<void()> done)
{
    ++m_closesInFlight;
    server().close(id, [this, done = std::move(done)](const QString &) {
        --m_closesInFlight;
        if (done)
            done();
        noteProgress();
    });
}

void FreedesktopLiveStatusCenter::later(std::function<void()> done)
{
    // Completion always comes from the event loop, never from inside the call.
    QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
}
