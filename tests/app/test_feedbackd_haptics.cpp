/*
 * Runs FeedbackdHaptics against a Python script on a private dbus-daemon session bus. initTestCase
 * starts the bus and opens a named connection to it. startStandIn launches the script with that
 * bus address and waits for its ready line. Each later line the script prints is collected in
 * m_calls and compared with the expected calls. The other two tests check that, with no service on
 * the bus or with no bus at all, the calls produce no warning.
 */
#include "platform/desktop/FeedbackdHaptics.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// FeedbackdHaptics against a stand-in feedback daemon on a private session bus
// that this test starts itself, so no desktop service is ever touched.
class TestFeedbackdHaptics : public QObject
{
    Q_OBJECT

private:
    QProcess m_busDaemon;
    QString m_busAddress;
    QProcess m_standIn;
    QStringList m_calls;

    // Looked up by the name given in initTestCase, so every use shares the one connection opened
    // there.
    QDBusConnection bus() const { return QDBusConnection(u"feedback-test"_s); }

    void startStandIn()
    {
        m_calls.clear();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_busAddress);
        m_standIn.setProcessEnvironment(env);
        m_standIn.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The script path comes from the KORVALO_FEEDBACK_STANDIN definition. Its stderr is
        // forwarded so its errors show in the test log.
        m_standIn.start(u"/usr/bin/python3"_s, {QStringLiteral(KORVALO_FEEDBACK_STANDIN)});
        QVERIFY(m_standIn.waitForStarted());
        // Calls are sent only after the script has printed ready, so none go out before it can
        // receive them.
        QTRY_VERIFY_WITH_TIMEOUT(readStandIn().contains(u"ready"_s), 10000);
    }

    // Appends any complete lines to m_calls and returns the whole collected list, so the ready
    // line is always its first entry.
    QStringList readStandIn()
    {
        while (m_standIn.canReadLine())
            m_calls << QString::fromUtf8(m_standIn.readLine()).trimmed();
        return m_calls;
    }

    void stopStandIn()
    {
        // Returns at once when the script is not running, since
        // withoutADaemonNothingHappensQuietly and cleanupTestCase call it after it may already
        // have been stopped.
        if (m_standIn.state() == QProcess::NotRunning)
            return;
        m_standIn.terminate();
        QVERIFY(m_standIn.waitForFinished(5000));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // --print-address=1 writes the bus address to stdout, and --nofork keeps the daemon as
        // this child process so terminate stops it.
        m_busDaemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        QVERIFY(m_busDaemon.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_busDaemon.canReadLine(), 10000);
        m_busAddress = QString::fromUtf8(m_busDaemon.readLine()).trimmed();
        QVERIFY(!m_busAddress.isEmpty());
        QVERIFY(QDBusConnection::connectToBus(m_busAddress, u"feedback-test"_s).isConnected());
    }

    void cleanupTestCase()
    {
        stopStandIn();
        QDBusConnection::disconnectFromBus(u"feedback-test"_s);
        m_busDaemon.terminate();
        m_busDaemon.waitForFinished(5000);
    }

    void eachFeedbackIsOneCallAsSent()
    {
        startStandIn();
        FeedbackdHaptics haptics(u"korvalo"_s, bus());
        haptics.impactOccurred(Haptics::ImpactStyle::Light);
        haptics.impactOccurred(Haptics::ImpactStyle::Medium);
        haptics.notificationOccurred(Haptics::NotificationType::Success);

        // Light, Medium and Success map to button-pressed, button-released and timeout-completed.
        // Each call carries the app id, a quiet profile hint and a timeout of -1.
        const QStringList expected{
            u"ready"_s,
            u"TriggerFeedback ssa{sv}i korvalo button-pressed profile=quiet -1"_s,
            u"TriggerFeedback ssa{sv}i korvalo button-released profile=quiet -1"_s,
            u"TriggerFeedback ssa{sv}i korvalo timeout-completed profile=quiet -1"_s,
        };
        QTRY_COMPARE_WITH_TIMEOUT(readStandIn().size(), expected.size(), 10000);
        QCOMPARE(m_calls, expected);
        stopStandIn();
    }

    // A desktop without the daemon: the taps go on, nothing is said about it.
    void withoutADaemonNothingHappensQuietly()
    {
        stopStandIn();
        // Waits until the service name has left the bus, so the calls below really find no daemon.
        QTRY_VERIFY_WITH_TIMEOUT(!bus().interface()->isServiceRegistered(FeedbackdHaptics::serviceName), 10000);
        // From here on, any warning fails the test.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        FeedbackdHaptics haptics(u"korvalo"_s, bus());
        haptics.impactOccurred(Haptics::ImpactStyle::Light);
        haptics.notificationOccurred(Haptics::NotificationType::Success);
        // A round trip on the same connection: any reply to the calls above
        // (an error, had one been asked for) arrives before this answer does.
        QVERIFY(bus().interface()->isServiceRegistered(u"org.freedesktop.DBus"_s));
        // Delivers any queued replies, so a warning raised while handling them would be caught
        // before the test ends.
        QCoreApplication::processEvents();
    }

    void withoutABusNothingHappensQuietly()
    {
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        // A path that does not exist leaves this connection unconnected; it is passed to
        // FeedbackdHaptics as it is.
        const QDBusConnection none = QDBusConnection::connectToBus(u"unix:path=/nonexistent/bus"_s, u"no-bus"_s);
        QVERIFY(!none.isConnected());
        FeedbackdHaptics haptics(u"korvalo"_s, none);
        haptics.impactOccurred(Haptics::ImpactStyle::Medium);
        QDBusConnection::disconnectFromBus(u"no-bus"_s);
    }
};

QTEST_GUILESS_MAIN(TestFeedbackdHaptics)
#include "test_feedbackd_haptics.moc"
