#pragma once

#include "platform/NotificationCenter.h"
#include "time/Instant.h"

#include <QDBusConnection>
#include <QHash>
#include <QMutex>
#include <QObject>

#include <memory>

class ConsoleLog;
class NotificationServer;
class RealTimeAlarm;

// Bell notifications on the desktop. Freedesktop servers cannot schedule, so
// the alerts wait here, keyed by identifier, each for its absolute wall-clock
// instant. One real-time kernel timer is armed for
// the earliest of them; a change of the system clock re-arms it. Alerts whose
// moment passed while the machine slept (or the process was stopped, or the
// clock was set forward) are judged right after wake-up by chooseDueAlerts():
// the latest bell still within a minute is posted, the stale rest is dropped
// with a log line each. Due alerts are posted as freedesktop notifications with the default message
// sound. An alert whose instant is not a number or lies beyond what the kernel
// timer can hold (after 2262) is never scheduled.
//
// add() and removeAllPendingNotificationRequests() may be called from any
// thread; posting happens on the thread that owns this object.
class DesktopNotificationCenter final : public QObject, public NotificationCenter
{
    Q_OBJECT

public:
    explicit DesktopNotificationCenter(ConsoleLog &log, const QDBusConnection &bus = QDBusConnection::sessionBus(),
                                       QObject *parent = nullptr);
    ~DesktopNotificationCenter() override;

    // Granted when a notification server answers; the answer is given on
    // this object's thread from its event loop, never inside this call. The
    // bus is first asked here, not when the centre is made. A question that times out is
    // asked again after 1, 2 and 4 s (at most four questions, about 20 s in
    // all) and an overdue answer to any of them still grants; no server on
    // the bus refuses at once.
    void requestAuthorization(std::function<void(bool granted, const std::optional<QString> &error)> answer) override;
    void add(const NotificationRequest &request) override;
    void removeAllPendingNotificationRequests() override;

    // How long a call to the server may take before it counts as unanswered
    // (NotificationServer::defaultCallTimeoutMs unless set).
    void setCallTimeoutMs(int timeoutMs);

    // The identifiers still waiting, earliest first.
    QStringList pendingIdentifiers() const;
    // The Unix time the kernel timer is armed for, or nothing when it is not armed.
    std::optional<double> armedUnixSeconds() const;

    static constexpr int permissionAttempts = 4;
    static constexpr int permissionFirstBackoffMs = 1000;

Q_SIGNALS:
    // The pupil clicked a bell: show the app.
    void openRequested();

private:
    struct PermissionQuestion;
    void askPermission(const std::shared_ptr<PermissionQuestion> &question);
    void givePermissionAnswer(const std::shared_ptr<PermissionQuestion> &question, const QString &error);

    struct Pending
    {
        NotificationRequest request; // due at request.at
        quint64 order = 0; // ties on the same instant keep the order of adding
    };

    void postDueAlerts();
    void armLocked();
    void post(const NotificationRequest &request);
    QList<Pending> sortedLocked() const;

    ConsoleLog &m_log; // one line per alert dropped as stale
    NotificationServer *m_server;
    RealTimeAlarm *m_alarm; // armed for the earliest pending alert

    mutable QMutex m_mutex; // guards what follows
    QHash<QString, Pending> m_pending;
    quint64 m_nextOrder = 0;
};
