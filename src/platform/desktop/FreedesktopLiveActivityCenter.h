#pragma once

#include "platform/LiveActivityCenter.h"

#include <QDBusConnection>
#include <QObject>

class Clock;
class FreedesktopLiveActivity;
class NotificationServer;

// The live status as a resident freedesktop notification: shown without sound
// at low urgency, never expiring, replaced in place on every update and closed
// at the end. The body counts down to the end of the shown range from the
// injected clock.
//
// The server's id is known only when the first Notify answers; updates and an
// end asked for before then are held and sent in order once it is known. After
// an end no update is sent any more: a replace of a closed notification would
// show a new one that nobody closes.
class FreedesktopLiveActivityCenter final : public QObject, public LiveActivityCenter
{
    Q_OBJECT

public:
    explicit FreedesktopLiveActivityCenter(const Clock &clock, const QDBusConnection &bus = QDBusConnection::sessionBus(),
                                           QObject *parent = nullptr);
    ~FreedesktopLiveActivityCenter() override;

    bool areActivitiesEnabled() const override;
    std::shared_ptr<LiveActivity> request(const VantikAttributes &attributes,
                                          const VantikAttributes::ContentState &content,
                                          std::function<void(const QString &error)> done) override;
    void update(const std::shared_ptr<LiveActivity> &activity, const VantikAttributes::ContentState &content,
                std::function<void()> done) override;
    void end(const std::shared_ptr<LiveActivity> &activity, const VantikAttributes::ContentState &content,
             std::function<void()> done) override;

private:
    void sendContent(const std::shared_ptr<FreedesktopLiveActivity> &activity,
                     const VantikAttributes::ContentState &content, std::function<void(const QString &error)> done);
    void sendClose(const std::shared_ptr<FreedesktopLiveActivity> &activity, std::function<void()> done);
    void later(std::function<void()> done);

    const Clock &m_clock;
    NotificationServer *m_server;
};
