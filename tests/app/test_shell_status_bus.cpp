// The running app's status on a private session bus: read as a panel applet
// reads it (Properties.Get from another connection) and followed through
// PropertiesChanged as the injected clock moves through a lesson.
#include "StatusOnBus.h"
#include "model/Calendar.h"
#include "model/ScheduleJson.h"
#include "model/ScheduleStore.h"
#include "model/SchoolLifeStore.h"
#include "support/FakeClock.h"
#include "support/MemorySettingsStore.h"
#include "support/PrivateBus.h"
#include "support/RecordingLog.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

namespace {

// Builds an instant at the given UTC hour and minute on one fixed day, so the clock and the first
// bell fall on the same day; mondayAt(9, 3) is 09:03 UTC that day.
Instant mondayAt(int hour, int minute)
{
    return Instant::fromUnixSeconds(
        double(QDateTime(QDate(2026, 12, 14), QTime(hour, minute), QTimeZone::utc()).toSecsSinceEpoch()));
}

} // namespace

// Collects the PropertiesChanged signals another connection receives.
class ChangeListener : public QObject
{
    Q_OBJECT
public:
    // One map per PropertiesChanged signal for the status interface, holding only the properties
    // that signal carried; the test reads both the count and the contents.
    QList<QVariantMap> changes;
public Q_SLOTS:
    // The parameters match PropertiesChanged (interface, changed map, invalidated names), and the
    // invalidated list is ignored. Signals for other interfaces are dropped, so the size of
    // changes counts status announcements only.
    void onChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
    {
        if (interface == StatusOnBus::interfaceName)
            changes.append(changed);
    }
};

class TestShellStatusBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void panelFollowsTheStatus()
    {
        PrivateBus bus;
        QVERIFY(bus.isRunning());
        QDBusConnection app = bus.connect();
        // The well-known name is registered before publishing so that the second connection can
        // address the app by name on the same private bus.
        QVERIFY(app.registerService(QStringLiteral("io.github.korvalo.Korvalo")));

        MemorySettingsStore settings;
        RecordingLog log;
        FakeClock clock(mondayAt(8, 0));
        ScheduleStore store(settings, log, clock, QString());
        // Day 0 has its first bell at 08:30 and one 45-minute lesson, so it runs from 08:30 to
        // 09:15. At the clock's 08:00 it is 30 minutes away and the status is preschool.
        DaySchedule monday{0,
                           *Calendar::todayAt(mondayAt(12, 0), 8, 30),
                           {ScheduleItem::create(ScheduleType::Lesson, QStringLiteral("Физика"),
                                                 QStringLiteral("Каб. 400"), 45, QStringLiteral("book.fill"))}};
        store.updateSchedule(0, monday);

        SchoolLifeStore schoolLife(settings, log, clock, QString());
        // The status shares the clock with both stores, so after clock.set a refresh reports the
        // new time.
        StatusOnBus status(app, store, schoolLife, clock);
        QVERIFY(status.publish());

        // A second connection plays the panel, so every Get and every signal passes through the
        // bus daemon rather than staying inside one connection.
        QDBusConnection panel = bus.connect();
        const auto get = [&panel](const QString &property) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("io.github.korvalo.Korvalo"), StatusOnBus::objectPath,
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            call << StatusOnBus::interfaceName << property;
            // The app answers from this thread: wait with the event loop running.
            const QDBusReply<QDBusVariant> reply = panel.call(call, QDBus::BlockWithGui);
            // Returning the error text instead of failing makes a failed Get show up in QCOMPARE's
            // mismatch message.
            return reply.isValid() ? reply.value().variant().toString()
                                   : QStringLiteral("error: ") + reply.error().message();
        };
        QCOMPARE(get(QStringLiteral("Text")), QStringLiteral("До начала: Физика · ещё 30 мин · Каб. 400"));
        QCOMPARE(get(QStringLiteral("Kind")), QStringLiteral("preschool"));

        ChangeListener listener;
        QVERIFY(panel.connect(QStringLiteral("io.github.korvalo.Korvalo"), StatusOnBus::objectPath,
                              QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                              &listener, SLOT(onChanged(QString, QVariantMap, QStringList))));
        // Let the match rule reach the bus before anything changes.
        QCOMPARE(get(QStringLiteral("Kind")), QStringLiteral("preschool"));

        // At 09:03 the lesson that ends at 09:15 has 12 minutes left and Kind becomes active.
        clock.set(mondayAt(9, 3));
        status.refresh();
        // QTRY_COMPARE keeps the event loop running until the signal reaches the other connection,
        // and fails on timeout.
        QTRY_COMPARE(listener.changes.size(), 1);
        QCOMPARE(listener.changes[0].value(QStringLiteral("Text")).toString(),
                 QStringLiteral("Физика · ещё 12 мин · Каб. 400"));
        QCOMPARE(listener.changes[0].value(QStringLiteral("Kind")).toString(), QStringLiteral("active"));
        QVERIFY(listener.changes[0]
                    .value(QStringLiteral("Waybar"))
                    .toString()
                    .contains(QStringLiteral("\"class\":\"active\"")));
        // A Get after the signal checks that the value read and the value announced agree.
        QCOMPARE(get(QStringLiteral("Text")), QStringLiteral("Физика · ещё 12 мин · Каб. 400"));

        // Nothing changed, nothing announced; a changed week is announced at once.
        status.refresh();
        // The refresh just before this must emit nothing, so the second signal can only come from
        // this schedule update. No refresh follows updateSchedule, which shows the status follows
        // the store on its own.
        monday.items[0].title = QStringLiteral("Химия");
        store.updateSchedule(0, monday);
        QTRY_COMPARE(listener.changes.size(), 2);
        QCOMPARE(listener.changes[1].value(QStringLiteral("Text")).toString(),
                 QStringLiteral("Химия · ещё 12 мин · Каб. 400"));
        // Kind is still active, so it is left out of the map: only changed properties are sent.
        QVERIFY(!listener.changes[1].contains(QStringLiteral("Kind")));

        // So is a changed school life: the bell set two minutes late.
        schoolLife.setBellOffsetSeconds(120);
        // A 120-second bell offset moves the lesson's end to 09:17, leaving 14 minutes at 09:03.
        QTRY_COMPARE(listener.changes.size(), 3);
        QCOMPARE(listener.changes[2].value(QStringLiteral("Text")).toString(),
                 QStringLiteral("Химия · ещё 14 мин · Каб. 400"));
    }
};

QTEST_GUILESS_MAIN(TestShellStatusBus)
#include "test_shell_status_bus.moc"
