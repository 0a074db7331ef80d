#include "platform/desktop/FreedesktopLiveActivityCenter.h"

#include "platform/Clock.h"
#include "platform/desktop/LiveStatusText.h"
#include "platform/desktop/NotificationServer.h"

#include <QVariant>

// One live status: the server's notification id once known, and what waits
// for it.
class FreedesktopLiveActivity final : public LiveActivity
{
public:
    explicit FreedesktopLiveActivity(const VantikAttributes::ContentState &content) : m_content(content) {}

    QString id() const override { return m_started ? QString::number(m_notificationId) : QString(); }
    VantikAttributes::ContentState content() const override { return m_content; }

    enum class Stage { Requested, Started, Failed };

    Stage stage = Stage::Requested;
    bool ended = false;
    // Updates and ends asked for before the start answered, run when it does.
    std::vector<std::function<void()>> waiting;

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

FreedesktopLiveActivityCenter::FreedesktopLiveActivityCenter(const Clock &clock, const QDBusConnection &bus,
                                                             QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_server(new NotificationServer(bus, this))
{
}

FreedesktopLiveActivityCenter::~FreedesktopLiveActivityCenter() = default;

bool FreedesktopLiveActivityCenter::areActivitiesEnabled() const
{
    return m_server->isAvailable();
}

std::shared_ptr<LiveActivity> FreedesktopLiveActivityCenter::request(const VantikAttributes &,
                                                                     const VantikAttributes::ContentState &content,
                                                                     std::function<void(const QString &error)> done)
{
    auto activity = std::make_shared<FreedesktopLiveActivity>(content);
    sendContent(activity, content, [activity, done = std::move(done)](const QString &error) {
        activity->stage = error.isEmpty() ? FreedesktopLiveActivity::Stage::Started
                                          : FreedesktopLiveActivity::Stage::Failed;
        done(error);
        for (const auto &next : std::exchange(activity->waiting, {}))
            next();
    });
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
    // The held steps keep the activity weakly: the start's own reply keeps it
    // alive until they run, and a center torn down first drops them all.
    auto send = [this, weak = std::weak_ptr(activity), content, done = std::move(done)]() mutable {
        const auto target = weak.lock();
        if (!target)
            return;
        if (target->stage == FreedesktopLiveActivity::Stage::Failed || target->ended) {
            later(std::move(done));
            return;
        }
        sendContent(target, content, [done = std::move(done)](const QString &) { done(); });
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

void FreedesktopLiveActivityCenter::sendContent(const std::shared_ptr<FreedesktopLiveActivity> &activity,
                                                const VantikAttributes::ContentState &content,
                                                std::function<void(const QString &error)> done)
{
    NotificationServer::Notification notification;
    notification.replacesId = activity->notificationId();
    notification.summary = LiveStatusText::summary(content);
    notification.body = LiveStatusText::body(content, m_clock.now());
    notification.expireTimeoutMs = 0; // stays until closed
    notification.hints = {
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(0))},
        {QStringLiteral("resident"), true},
        {QStringLiteral("transient"), false},
        {QStringLiteral("suppress-sound"), true},
        {QStringLiteral("value"), LiveStatusText::percent(content.progress)},
        {QStringLiteral("desktop-entry"), NotificationServer::appId},
    };
    m_server->notify(notification, [activity, done = std::move(done)](uint id, const QString &error) {
        // A server may hand out a new id when the old one was dismissed meanwhile.
        if (error.isEmpty())
            activity->setNotificationId(id);
        done(error);
    });
}

void FreedesktopLiveActivityCenter::sendClose(const std::shared_ptr<FreedesktopLiveActivity> &activity,
                                              std::function<void()> done)
{
    if (activity->stage == FreedesktopLiveActivity::Stage::Failed) {
        later(std::move(done));
        return;
    }
    m_server->close(activity->notificationId(), [done = std::move(done)](const QString &) { done(); });
}

void FreedesktopLiveActivityCenter::later(std::function<void()> done)
{
    // Completion always comes from the event loop, never from inside the call.
    QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
}
