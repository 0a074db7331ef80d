// Holds against sleep as logind inhibitor locks, against a stand-in login
// manager on a private system bus.
#include "peers/StandInPeer.h"
#include "platform/desktop/LogindSleepInhibitor.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QTest>

namespace {

QList<int> releasedLocks(const StandInPeer &logind)
{
    QList<int> locks;
    for (const auto &record : logind.records(QStringLiteral("Released")))
        locks.append(record.value(QStringLiteral("lock")).toInt());
    return locks;
}

} // namespace

class TestDesktopLogind : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("KORVALO_PEERS_DIR"),
                 "run this test through tests/platform/peers/with_private_buses.py");
        // Logind is reached on the system bus, which the wrapper script replaces with a private
        // one.
        QVERIFY(QDBusConnection::systemBus().isConnected());
    }

    void holdsASleepBlockUntilTheTaskEnds()
    {
        StandInPeer logind;
        QVERIFY2(logind.start(QStringLiteral("login_manager.py")), qPrintable(logind.error()));
        LogindSleepInhibitor tasks;
        bool expired = false;

        // The expiry callback is expected not to run on an ordinary release; expired is checked
        // after release.
        const auto task = tasks.inhibit(QStringLiteral("VantikTracking"), [&] { expired = true; });
        QVERIFY(task != SleepInhibitor::noHold);

        const auto inhibits = logind.records(QStringLiteral("Inhibit"));
        QCOMPARE(inhibits.size(), 1);
        const QJsonObject expected{
            {QStringLiteral("method"), QStringLiteral("Inhibit")},
            {QStringLiteral("signature"), QStringLiteral("ssss")},
            {QStringLiteral("what"), QStringLiteral("sleep")},
            {QStringLiteral("who"), QStringLiteral("Korvalo")},
            {QStringLiteral("why"), QStringLiteral("VantikTracking: tracking the school day")},
            {QStringLiteral("mode"), QStringLiteral("block")},
            {QStringLiteral("lock"), 1},
        };
        QCOMPARE(inhibits[0], expected);

        // Held while the task runs: the stand-in has not seen its pipe close.
        QTest::qWait(100);
        QCOMPARE(releasedLocks(logind), QList<int>());

        tasks.release(task);
        QTRY_COMPARE(releasedLocks(logind), QList<int>{1});
        QVERIFY(!expired);
        QCOMPARE(tasks.heldCount(), 0);

        tasks.release(task); // a second end of the same task is harmless
        // Releasing noHold is also a no-op.
        tasks.release(SleepInhibitor::noHold);
    }

    void eachTaskHoldsItsOwnLockAndTheRestGoWithTheService()
    {
        StandInPeer logind;
        QVERIFY2(logind.start(QStringLiteral("login_manager.py")), qPrintable(logind.error()));
        auto tasks = std::make_unique<LogindSleepInhibitor>();
        const auto first = tasks->inhibit(QStringLiteral("VantikTracking"), {});
        const auto second = tasks->inhibit(QStringLiteral("VantikTracking"), {});
        QVERIFY(first != SleepInhibitor::noHold);
        QVERIFY(second != SleepInhibitor::noHold);
        QVERIFY(first != second);

        tasks->release(first);
        QTRY_COMPARE(releasedLocks(logind), QList<int>{1});
        tasks.reset();
        QTRY_COMPARE(releasedLocks(logind), (QList<int>{1, 2}));
    }

    void refusalOrAbsenceGivesTheInvalidIdentifierFast_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("logind refuses") << QStringLiteral("refuse");
        QTest::newRow("logind never answers") << QStringLiteral("hang");
        QTest::newRow("no logind on the bus") << QStringLiteral("absent");
        QTest::newRow("no system bus") << QStringLiteral("no bus");
    }
    // Each situation must end with noHold, and must do so within the inhibit timeout, not the
    // bus's default one.
    void refusalOrAbsenceGivesTheInvalidIdentifierFast()
    {
        QFETCH(QString, situation);
        StandInPeer logind;
        if (situation == QStringLiteral("refuse") || situation == QStringLiteral("hang"))
            QVERIFY2(logind.start(QStringLiteral("login_manager.py"), {QStringLiteral("--") + situation}),
                     qPrintable(logind.error()));
        const QString noBusName = QStringLiteral("korvalo-no-system-bus");
        // Connecting to a socket that does not exist gives a disconnected connection under its own
        // name. That name is removed at the end of the row, so later rows start without it.
        const QDBusConnection bus = situation == QStringLiteral("no bus")
            ? QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/korvalo-bus"), noBusName)
            : QDBusConnection::systemBus();

        LogindSleepInhibitor tasks(bus);
        QElapsedTimer elapsed;
        elapsed.start();
        const auto task = tasks.inhibit(QStringLiteral("VantikTracking"), {});
        QCOMPARE(task, SleepInhibitor::noHold);
        // Bounded by the short timeout, with some slack for a loaded machine.
        QVERIFY2(elapsed.elapsed() < LogindSleepInhibitor::inhibitTimeoutMs + 150,
                 qPrintable(QString::number(elapsed.elapsed())));
        tasks.release(task);
        QCOMPARE(tasks.heldCount(), 0);
        if (situation == QStringLiteral("refuse") || situation == QStringLiteral("hang"))
            QCOMPARE(logind.records(QStringLiteral("Inhibit")).size(), 1);
        QDBusConnection::disconnectFromBus(noBusName);
    }
};

QTEST_GUILESS_MAIN(TestDesktopLogind)
#include "test_desktop_logind.moc"
