// Light or dark from the desktop's settings portal: the first answer, live
// changes, and the fallback when the portal has no preference or is absent.
#include "AppearanceMonitor.h"
#include "support/PrivateBus.h"

#include <QDBusContext>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

// A stand-in for xdg-desktop-portal's Settings interface.
class FakeSettingsPortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // How Read responds. Value replies with colorScheme; NotFound sends the portal's NotFound
    // error; Never leaves the call open, so only the caller's own time limit can end the wait.
    enum class Answer { Value, NotFound, Never };

    // Registers the object at the portal's path and claims the portal's well-known name, so a
    // monitor on another connection to the same bus finds it. A test that builds no portal gets a
    // bus where that name is absent.
    explicit FakeSettingsPortal(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
        // ExportScriptableSlots publishes only slots marked Q_SCRIPTABLE, which here is Read
        // alone.
        m_bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                             QDBusConnection::ExportScriptableSlots);
        m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    // Tests set answer and colorScheme before the monitor starts. reads counts every Read call,
    // including those answered with an error or never answered.
    Answer answer = Answer::Value;
    uint colorScheme = 0;
    int reads = 0;

    // Broadcasts SettingChanged from the portal's path with the value wrapped once in a D-Bus
    // variant. The signal names its group and key, so telling the appearance key apart from other
    // settings is left to the monitor.
    void emitChange(const QString &group, const QString &key, const QVariant &value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        m_bus.send(signal);
    }

public Q_SLOTS:
    // Read runs inside an incoming D-Bus call, which is why QDBusContext's setDelayedReply and
    // sendErrorReply apply. When either is used, the value returned here is not sent as the reply.
    Q_SCRIPTABLE QDBusVariant Read(const QString &group, const QString &key)
    {
        ++reads;
        if (answer == Answer::Never) {
            setDelayedReply(true); // and never reply
            return {};
        }
        // Any group or key other than the appearance color-scheme gets NotFound even when answer
        // is Value. A monitor asking for the wrong setting therefore lands on the error path
        // rather than reading a value.
        if (answer == Answer::NotFound || group != QStringLiteral("org.freedesktop.appearance")
            || key != QStringLiteral("color-scheme")) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        // The portal wraps the value in a variant inside the reply's variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(colorScheme)));
    }

private:
    // Kept so emitChange sends on the same connection that owns the portal's name.
    QDBusConnection m_bus;
};

// init gives each test a fresh private bus, and cleanup destroys it, so no portal name registered
// in one test is still on the bus in the next.
class TestShellAppearance : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateBus> m_bus;
    // The fallback closure reads this field each time it is called; it does not copy it. A test
    // can therefore change it partway through and alter what the next no-preference decision
    // gives, and changesFollowLive relies on that.
    QString m_fallback = AppearanceMonitor::dark;

    // Returns a closure capturing this, which the monitor calls whenever it needs a scheme the
    // portal did not supply. The monitors here are locals, so the test object outlives them.
    AppearanceMonitor::Fallback fallback()
    {
        return [this] { return m_fallback; };
    }

private Q_SLOTS:
    void init()
    {
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY(m_bus->isRunning());
        // Data rows overwrite m_fallback, so every test starts again from dark.
        m_fallback = AppearanceMonitor::dark;
    }

    void cleanup() { m_bus.reset(); }

    // 1 and 2 beat the fallback, and 0 defers to it whichever it is. An out-of-range value such as
    // 7 also ends on the fallback: with fallback light, the result is light.
    void portalValueDecides_data()
    {
        QTest::addColumn<uint>("portalValue");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("expected");
        QTest::newRow("prefers dark") << 1u << QStringLiteral("light") << QStringLiteral("dark");
        QTest::newRow("prefers light") << 2u << QStringLiteral("dark") << QStringLiteral("light");
        QTest::newRow("no preference: palette dark") << 0u << QStringLiteral("dark") << QStringLiteral("dark");
        QTest::newRow("no preference: palette light") << 0u << QStringLiteral("light") << QStringLiteral("light");
        QTest::newRow("unknown value") << 7u << QStringLiteral("light") << QStringLiteral("light");
    }

    void portalValueDecides()
    {
        QFETCH(uint, portalValue);
        QFETCH(QString, fallback);
        QFETCH(QString, expected);
        m_fallback = fallback;
        FakeSettingsPortal portal(m_bus->connect());
        portal.colorScheme = portalValue;

        // Portal and monitor sit on separate connections to the same bus, so the monitor's Read
        // travels over the bus as it would to a real portal.
        AppearanceMonitor monitor(m_bus->connect(), this->fallback());
        QCOMPARE(monitor.colorScheme(), fallback); // before the portal answers
        // The spy is attached before start(), so settled is recorded whenever it is emitted.
        QSignalSpy settled(&monitor, &AppearanceMonitor::settled);
        QVERIFY(monitor.start());
        QVERIFY(settled.wait(5000));
        // One Read only: the monitor asks once and does not read again after settling.
        QCOMPARE(portal.reads, 1);
        QCOMPARE(monitor.colorScheme(), expected);
    }

    // Starts from light (2), then sends SettingChanged signals. The changed spy shows that each
    // real change emits once and unrelated settings emit nothing.
    void changesFollowLive()
    {
        FakeSettingsPortal portal(m_bus->connect());
        portal.colorScheme = 2;
        AppearanceMonitor monitor(m_bus->connect(), fallback());
        QSignalSpy settled(&monitor, &AppearanceMonitor::settled);
        QSignalSpy changed(&monitor, &AppearanceMonitor::colorSchemeChanged);
        monitor.start();
        QVERIFY(settled.wait(5000));
        // The first answer is itself a change from the dark fallback to light, so
        // colorSchemeChanged has fired once by the time settled arrives.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.takeFirst().at(0).toString(), QStringLiteral("light"));

        portal.emitChange(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1u);
        QVERIFY(changed.wait(5000));
        QCOMPARE(changed.takeFirst().at(0).toString(), QStringLiteral("dark"));

        // Another setting changing says nothing about the appearance; the next
        // real change shows the first one was ignored.
        portal.emitChange(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 2u);
        // The same key under a different group must be ignored as well; the group counts, not just
        // the key.
        portal.emitChange(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), 2u);
        // The fallback is switched before the no-preference value arrives. Without it, 0 would
        // resolve to dark, the scheme already shown, and the wait below would expect a switch that
        // does not happen.
        m_fallback = AppearanceMonitor::light;
        portal.emitChange(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 0u);
        QVERIFY(changed.wait(5000));
        // One signal across all three emissions proves the accent-color and other-group signals
        // emitted nothing.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.takeFirst().at(0).toString(), QStringLiteral("light"));
        QCOMPARE(monitor.colorScheme(), QStringLiteral("light"));
    }

    void withoutAnAnswerTheFallbackStays_data()
    {
        QTest::addColumn<bool>("portalPresent");
        QTest::addColumn<int>("answer");
        // Rows: no portal on the bus at all, an error reply, or a call left unanswered so that
        // only the monitor's 300 bound ends it.
        QTest::newRow("no portal on the bus") << false << int(FakeSettingsPortal::Answer::Value);
        QTest::newRow("setting not found") << true << int(FakeSettingsPortal::Answer::NotFound);
        QTest::newRow("portal never answers") << true << int(FakeSettingsPortal::Answer::Never);
    }

    void withoutAnAnswerTheFallbackStays()
    {
        QFETCH(bool, portalPresent);
        QFETCH(int, answer);
        std::unique_ptr<FakeSettingsPortal> portal;
        if (portalPresent) {
            portal = std::make_unique<FakeSettingsPortal>(m_bus->connect());
            portal->answer = FakeSettingsPortal::Answer(answer);
            portal->colorScheme = 2;
        }
        // A short bound: the portal that never answers must not hold the app.
        AppearanceMonitor monitor(m_bus->connect(), fallback(), 300);
        QSignalSpy settled(&monitor, &AppearanceMonitor::settled);
        QSignalSpy changed(&monitor, &AppearanceMonitor::colorSchemeChanged);
        // start() still succeeds with a live bus even when no answer ever comes; the false result
        // is seen only when there is no bus.
        QVERIFY(monitor.start());
        QVERIFY(settled.wait(5000));
        // Dark is the init fallback. The portal's 2 never reaches the monitor, and because the
        // scheme never moves, no change is emitted.
        QCOMPARE(monitor.colorScheme(), QStringLiteral("dark"));
        QCOMPARE(changed.size(), 0);
    }

    // A connection to an unreachable address stays disconnected. start() reports failure at once
    // and the fallback stands, with no settled to wait for.
    void withoutABusTheFallbackDecides()
    {
        m_fallback = AppearanceMonitor::light;
        const QDBusConnection none
            = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no-bus"));
        AppearanceMonitor monitor(none, fallback());
        QVERIFY(!monitor.start());
        QCOMPARE(monitor.colorScheme(), QStringLiteral("light"));
        // Removes the named connection from Qt's registry, so a later connectToBus under "no-bus"
        // makes a fresh attempt.
        QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
    }
};

QTEST_GUILESS_MAIN(TestShellAppearance)
#include "test_shell_appearance.moc"
