// Desktop notification services that answer late, against the stand-in
// notification server on a private session bus made to answer after its
// delay. These cases wait through the server's real delay (it is the point),
// with the client's deadline set short and the delays in proportion to it;
// the day itself runs on an injected clock.
#include "peers/StandInPeer.h"
#include "platform/desktop/DesktopNotificationCenter.h"
#include "platform/desktop/FreedesktopLiveStatusCenter.h"
#include "platform/desktop/NotificationServer.h"
#include "platform/desktop/SystemClock.h"
#include "support/RecordingLog.h"
#include "tracking/TrackerRig.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <chrono>

using namespace std::chrono_literals;

namespace {

// The client's deadline in the cases about answers that miss it, a fifth of
// the shipped one, with the server's delay and the pace of the live status's
// new texts scaled alike.
constexpr int shortCallTimeoutMs = NotificationServer::defaultCallTimeoutMs / 5;

// What the permission question was answered.
struct PermissionAnswer
{
    std::atomic<bool> answered = false;
    bool granted = false;
    std::optional<QString> error;

    auto receiver()
    {
        return [this](bool g, const std::optional<QString> &e) {
            granted = g;
            error = e;
            answered = true;
        };
    }
};

// A tracker whose live status is the real resident notification; the other
// services are recorders, the ticks and the clock are the test's.
struct SlowServerRig
{
    EventLog events;
    FakeClock clock{today(8, 40)};
    RecordingTickSource ticks{events};
    std::unique_ptr<FreedesktopLiveStatusCenter> live = std::make_unique<FreedesktopLiveStatusCenter>();
    RecordingNotificationCenter notifications{events, clock};
    RecordingSleepInhibitor sleep{events};
    RecordingKeepAlive keepAlive{events};
    RecordingLog log;
    std::unique_ptr<LiveTracker> tracker
        = std::make_unique<LiveTracker>(TrackerServices{clock, ticks, *live, notifications, sleep, keepAlive, log});

    ~SlowServerRig() { quit(); }

    // One tick, a third of the client's deadline apart from the next: the
    // day's clock moves on (by a minute, the live status has new text on every
    // tick), the tick evaluates, and the event loop runs until the next one so
    // the server's answers come in.
    void runOneTick(double secondsOfTheDay)
    {
        clock.advance(secondsOfTheDay);
        ticks.fire();
        QTest::qWait(shortCallTimeoutMs / 3);
    }

    // What the app does when it quits: tracking ends, the live statuses are
    // closed within the quit budget, and everything is gone.
    void quit()
    {
        if (!tracker)
            return;
        if (tracker->isTrackingActive())
            tracker->stopTracking();
        live->closeAllBeforeQuit(1s);
        tracker.reset();
        live.reset();
    }
};

QStringList methods(const StandInPeer &server)
{
    QStringList calls;
    for (const auto &record : server.records())
        calls.append(record.value(QStringLiteral("method")).toString());
    return calls;
}

} // namespace

class TestDesktopSlowServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("KORVALO_PEERS_DIR"),
                 "run this test through tests/platform/peers/with_private_buses.py");
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    // Every Notify answered after 1 s, past the client's 0.6 s deadline, while
    // a new text is due every 0.2 s: a start whose answer comes late is still
    // the one that gets updated and closed, never a second status beside it.
    void aSlowServerIsLeftWithAtMostOneLiveStatus()
    {
        const auto server = StandInPeer::notificationServer(
            QStringLiteral("body"),
            {QStringLiteral("--reply-delay"), QString::number(shortCallTimeoutMs * 5 / 3 / 1000.0)});
        SlowServerRig rig;
        rig.live->setCallTimeoutMs(shortCallTimeoutMs);
        rig.tracker->startTracking(SchoolDay().schedule());
        int mostOpen = 0;
        for (int tick = 0; tick < 30; ++tick) {
            rig.runOneTick(60);
            mostOpen = std::max(mostOpen, int(server->openNotifications().size()));
        }
        const int openAfterRun = int(server->openNotifications().size());
        const QList<QJsonObject> notifies = server->records(QStringLiteral("Notify"));
        const auto created = std::count_if(notifies.cbegin(), notifies.cend(), [](const QJsonObject &notify) {
            return notify.value(QStringLiteral("replacesId")).toInt() == 0;
        });

        QElapsedTimer quitting;
        quitting.start();
        rig.quit();
        const qint64 quitMs = quitting.elapsed();
        // The close was sent before the center went away; the server records it when it arrives.
        [[maybe_unused]] const bool allClosed
            = QTest::qWaitFor([&] { return server->openNotifications().isEmpty(); }, 2000);
        const int openAfterQuit = int(server->openNotifications().size());
        qInfo("live statuses left by a slow server: %d open after 30 ticks (at most %d at once, %d created), "
              "%d after a quit of %lld ms",
              openAfterRun, mostOpen, int(created), openAfterQuit, quitMs);
        QCOMPARE(openAfterQuit, 0);
        QVERIFY2(openAfterRun <= 1, qPrintable(QString::number(openAfterRun)));
        QVERIFY2(quitMs < 1500, qPrintable(QString::number(quitMs)));
        // The status was shown and kept up to date, not given up for good.
        QVERIFY(rig.log.lines().contains(QStringLiteral("Started Live Activity: 1")));
        QVERIFY(server->records(QStringLiteral("Notify")).size() > 10);
    }

    // Quitting before the server answered the first Notify: the quit waits
    // (within its budget) for the id and closes that status.
    void quitBeforeTheFirstAnswerClosesTheStatus_data()
    {
        QTest::addColumn<QString>("delay");
        QTest::newRow("answer after 0.3 s") << QStringLiteral("0.3");
        QTest::newRow("answer after 0.6 s") << QStringLiteral("0.6");
    }
    void quitBeforeTheFirstAnswerClosesTheStatus()
    {
        QFETCH(QString, delay);
        const auto server
            = StandInPeer::notificationServer(QStringLiteral("body"), {QStringLiteral("--reply-delay"), delay});
        SlowServerRig rig;
        rig.tracker->startTracking(SchoolDay().schedule());
        // The start goes out once the capabilities are known (one delay).
        QTRY_COMPARE_WITH_TIMEOUT(server->records(QStringLiteral("Notify")).size(), 1, 3000);
        QCOMPARE(rig.log.lines().filter(QStringLiteral("Live Activity")), QStringList());

        QElapsedTimer quitting;
        quitting.start();
        rig.quit();
        const qint64 quitMs = quitting.elapsed();
        QVERIFY2(quitMs < 1500, qPrintable(QString::number(quitMs)));
        QTRY_VERIFY_WITH_TIMEOUT(server->openNotifications().isEmpty(), 2000);
        QCOMPARE(methods(*server),
                 (QStringList{QStringLiteral("GetCapabilities"), QStringLiteral("Notify"),
                              QStringLiteral("CloseNotification")}));
    }

    // A permission question answered late (after the deadline and the first
    // pause before asking again), or lost and asked again, still grants, and
    // the bells come.
    void permissionSurvivesASlowOrLostAnswer_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("answered after 3 s") << QStringList{QStringLiteral("--reply-delay"), QStringLiteral("3")};
        QTest::newRow("first question lost")
            << QStringList{QStringLiteral("--unanswered"), QStringLiteral("GetServerInformation:1")};
    }
    void permissionSurvivesASlowOrLostAnswer()
    {
        QFETCH(QStringList, options);
        const auto server = StandInPeer::notificationServer(QStringLiteral("body"), options);
        SystemClock realClock;
        RecordingLog log;
        DesktopNotificationCenter center(log);
        center.setCallTimeoutMs(shortCallTimeoutMs);
        PermissionAnswer answer;
        center.requestAuthorization(answer.receiver());
        QTRY_VERIFY_WITH_TIMEOUT(answer.answered, 15000);
        QVERIFY(answer.granted);
        QCOMPARE(answer.error, std::nullopt);
        // Asked again once the first question went unanswered for too long.
        QVERIFY(server->records(QStringLiteral("GetServerInformation")).size() >= 2);

        center.add(NotificationRequest{QStringLiteral("start_A"), QStringLiteral("Начался урок: Алгебра"),
                                       QStringLiteral("Длительность: 45 мин."),
                                       realClock.now().addingTimeInterval(0.05)});
        QTRY_COMPARE_WITH_TIMEOUT(server->records(QStringLiteral("Notify")).size(), 1, 5000);
    }
};

QTEST_GUILESS_MAIN(TestDesktopSlowServer)
#include "test_desktop_slow_server.moc"
