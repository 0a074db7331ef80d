#pragma once

#include "platform/LiveActivityCenter.h"
#include "platform/desktop/LiveStatusText.h"

#include <QDBusConnection>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class Clock;
class FreedesktopLiveActivity;
class NotificationServer;

// The live status as a resident freedesktop notification: shown without sound
// at low urgency, never expiring, and closed at the end. Its texts come from
// LiveStatusText at the injected clock's time; an update replaces it in place
// only when they change (about once a minute), since every replacement is a
// D-Bus call and some servers announce a replaced notification anew.
//
// The server's id is known only when the first Notify answers; updates and an
// end asked for before then are held and sent in order once it is known. After
// an end no update is sent any more: a replace of a closed notification would
// show a new one that nobody closes.
//
// A server may answer after the caller's deadline (NotificationServer), and by
// then it has shown the notification. Such an answer is never dropped: a start
// given up at its deadline is reported as failed, but the next request takes
// that start over instead of adding a second status, and receives its id when
// it comes. An id nobody uses any more (its status ended, or failed with no
// request taking it over), and a new id answered to an update that a newer
// one has overtaken, is closed at once.
class FreedesktopLiveActivityCenter final : public QObject, public LiveActivityCenter
{
    Q_OBJECT

public:
    explicit FreedesktopLiveActivityCenter(const Clock &clock,
                                           const QDBusConnection &bus = QDBusConnection::sessionBus(),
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

    // What starts at a given instant of the tracked day, for what the live
    // status says comes next; without it nothing is named.
    using FollowingItemLookup = std::function<std::optional<LiveStatusText::FollowingItem>(Instant startTime)>;
    void setFollowingItemLookup(FollowingItemLookup lookup);

    // Before the process ends: ends every status still shown and waits, at
    // most `budget`, until the starts still unanswered have brought their ids
    // (and been closed) and the closes were answered; then makes sure what was
    // sent has left the process. A start the server answers only after the
    // budget cannot be closed.
    void closeAllBeforeQuit(std::chrono::milliseconds budget);

    // How long a call to the server may take before it counts as unanswered
    // (NotificationServer::defaultCallTimeoutMs unless set).
    void setCallTimeoutMs(int timeoutMs);

    // The key of the live status's action that stops tracking.
    static inline const QString stopTrackingAction = QStringLiteral("stop-tracking");
    // The key of the action that tells the school's bell has just rung. After
    // the stop, so servers that show only the first actions keep that one.
    static inline const QString bellRangAction = QStringLiteral("bell-rang");

Q_SIGNALS:
    // The pupil clicked the live status: show the app.
    void openRequested();
    // The pupil chose "Выключить трекинг" on the live status.
    void stopRequested();
    // The pupil chose "Звонок прозвенел" on the live status.
    void bellRangRequested();

private:
    struct Start;

    void sendStart(const std::shared_ptr<FreedesktopLiveActivity> &activity);
    void settleStart(const std::shared_ptr<Start> &start, uint id, const QString &error);
    void failStart(const std::shared_ptr<FreedesktopLiveActivity> &activity, const QString &error);
    void armStartDeadline(const std::shared_ptr<FreedesktopLiveActivity> &activity);
    void sendUpdate(const std::shared_ptr<FreedesktopLiveActivity> &activity,
                    const VantikAttributes::ContentState &content, std::function<void()> done);
    void useAnsweredId(const std::weak_ptr<FreedesktopLiveActivity> &activity, quint64 notifySerial, uint id);
    void sendClose(const std::shared_ptr<FreedesktopLiveActivity> &activity, std::function<void()> done);
    void closeId(uint id, std::function<void()> done = {});
    void later(std::function<void()> done);
    LiveStatusText::Shown shownNow(const VantikAttributes::ContentState &content) const;
    bool isQuiet() const { return m_startsAwaited == 0 && m_closesInFlight == 0; }
    void noteProgress();

    const Clock &m_clock;
    NotificationServer *m_server;
    // Starts past their deadline whose answer may still come.
    std::vector<std::shared_ptr<Start>> m_overdueStarts;
    // The statuses requested and neither ended nor failed, for the quit.
    std::vector<std::shared_ptr<FreedesktopLiveActivity>> m_activities;
    int m_startsAwaited = 0; // start Notifies not answered yet, in time or late
    int m_closesInFlight = 0; // CloseNotification calls not answered yet
    quint64 m_lastNotifySerial = 0;
    std::function<void()> m_onProgress; // set while the quit waits
    FollowingItemLookup m_followingItem;
};
