#pragma once

#include "platform/LiveStatusCenter.h"

#include <QDBusConnection>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class FreedesktopLiveStatus;
class NotificationServer;

// The live status as a resident freedesktop notification: shown without sound
// at low urgency, never expiring, and closed at the end. It shows the title,
// body and percent it is handed; an update replaces it in place only when
// they change (about once a minute), since every replacement is a D-Bus call
// and some servers announce a replaced notification anew.
//
// Nothing is asked of the bus before the first use (areActivitiesEnabled() or
// a request), so a start-up that does not track costs no bus round trip.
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
class FreedesktopLiveStatusCenter final : public QObject, public LiveStatusCenter
{
    Q_OBJECT

public:
    explicit FreedesktopLiveStatusCenter(const QDBusConnection &bus = QDBusConnection::sessionBus(),
                                         QObject *parent = nullptr);
    ~FreedesktopLiveStatusCenter() override;

    bool areActivitiesEnabled() const override;
    std::shared_ptr<LiveStatus> request(const LiveStatusContent &content,
                                        std::function<void(const QString &error)> done) override;
    void update(const std::shared_ptr<LiveStatus> &status, const LiveStatusContent &content,
                std::function<void()> done) override;
    void end(const std::shared_ptr<LiveStatus> &status, const LiveStatusContent &content,
             std::function<void()> done) override;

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

    void sendStart(const std::shared_ptr<FreedesktopLiveStatus> &status);
    void settleStart(const std::shared_ptr<Start> &start, uint id, const QString &error);
    void failStart(const std::shared_ptr<FreedesktopLiveStatus> &status, const QString &error);
    void armStartDeadline(const std::shared_ptr<FreedesktopLiveStatus> &status);
    void sendUpdate(const std::shared_ptr<FreedesktopLiveStatus> &status, const LiveStatusContent &content,
                    std::function<void()> done);
    void useAnsweredId(const std::weak_ptr<FreedesktopLiveStatus> &status, quint64 notifySerial, uint id);
    void sendClose(const std::shared_ptr<FreedesktopLiveStatus> &status, std::function<void()> done);
    void closeId(uint id, std::function<void()> done = {});
    void later(std::function<void()> done);
    // The server's client, made (and the bus first asked) on first use.
    NotificationServer &server() const;
    bool isQuiet() const { return m_startsAwaited == 0 && m_closesInFlight == 0; }
    void noteProgress();

    QDBusConnection m_bus;
    mutable NotificationServer *m_server = nullptr;
    // Starts past their deadline whose answer may still come.
    std::vector<std::shared_ptr<Start>> m_overdueStarts;
    // The statuses requested and neither ended nor failed, for the quit.
    std::vector<std::shared_ptr<FreedesktopLiveStatus>> m_statuses;
    int m_startsAwaited = 0; // start Notifies not answered yet, in time or late
    int m_closesInFlight = 0; // CloseNotification calls not answered yet
    quint64 m_lastNotifySerial = 0;
    std::function<void()> m_onProgress; // set while the quit waits
};
