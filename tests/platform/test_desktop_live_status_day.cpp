// A whole school day followed second by second by the tracker, with the live
// status on a stand-in notification server: how often it is replaced, and
// what it says in each part of the day.
#include "peers/StandInPeer.h"
#include "platform/desktop/FreedesktopLiveStatusCenter.h"
#include "support/EventLog.h"
#include "support/FakeClock.h"
#include "support/RecordingKeepAlive.h"
#include "support/RecordingLog.h"
#include "support/RecordingNotificationCenter.h"
#include "support/RecordingSleepInhibitor.h"
#include "support/RecordingTickSource.h"
#include "tracking/LiveTracker.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QTest>

namespace {

Instant at(int hour, int minute, double second = 0)
{
    // A Wednesday; TZ is pinned for this test.
    return Instant::fromUnixSeconds(
               double(QDateTime(QDate(2026, 12, 16), QTime(hour, minute), Qt::LocalTime).toSecsSinceEpoch()))
        .addingTimeInterval(second);
}

ScheduleItem lesson(const QString &title, const QString &room, qint64 minutes)
{
    return ScheduleItem::create(ScheduleType::Lesson, title, room, minutes, QStringLiteral("book.fill"));
}

ScheduleItem recess(qint64 minutes)
{
    return ScheduleItem::create(ScheduleType::Break, QStringLiteral("Перемена"), std::nullopt, minutes,
                                QStringLiteral("cup.and.saucer.fill"));
}

} // namespace

// The tracker with the real live status at 08:00, everything else recorded.
struct Rig
{
    EventLog events;
    FakeClock clock{at(8, 0)};
    RecordingTickSource ticks{events};
    FreedesktopLiveStatusCenter live;
    RecordingNotificationCenter notifications{events, clock};
    RecordingSleepInhibitor sleep{events};
    RecordingKeepAlive keepAlive{events};
    RecordingLog log{&events};
    LiveTracker tracker{TrackerServices{clock, ticks, live, notifications, sleep, keepAlive, log}};
};

class TestDesktopLiveStatusDay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("KORVALO_PEERS_DIR"),
                 "run this test through tests/platform/peers/with_private_buses.py");
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void aDayFollowedEverySecond()
    {
        const auto server = StandInPeer::notificationServer(QStringLiteral("body"));
        Rig rig;
        auto &[events, clock, ticks, live, notifications, sleep, keepAlive, log, tracker] = rig;

        // 08:30 Алгебра 45 · 09:15 break 10 · 09:25 Физика 45 · 10:10 break 15 · 10:25 История 40 · 11:05 end.
        const DaySchedule day{3,
                              Instant::fromUnixSeconds(
                                  double(QDateTime(QDate(2001, 1, 1), QTime(8, 30), Qt::LocalTime).toSecsSinceEpoch())),
                              {lesson(QStringLiteral("Алгебра"), QStringLiteral("Каб. 301"), 45), recess(10),
                               lesson(QStringLiteral("Физика"), QStringLiteral("Каб. 400"), 45), recess(15),
                               lesson(QStringLiteral("История"), QString(), 40)}};
        tracker.startTracking(day);

        // Every second from 08:00 to 11:06, a quarter second past the second,
        // each with the event loop run as the app's would be.
        QList<int> notifiesPerMinute;
        qsizetype seen = 0;
        for (double second = 0.25; second < 186 * 60; second += 1.0) {
            clock.set(at(8, 0, second));
            tracker.updateState();
            QCoreApplication::processEvents();
            if (int(second) % 60 == 59) {
                // The server answers in order: after this answer it has every
                // Notify sent before it.
                QDBusMessage ping = QDBusMessage::createMethodCall(
                    QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
                    QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetServerInformation"));
                QCOMPARE(QDBusConnection::sessionBus().call(ping).type(), QDBusMessage::ReplyMessage);
                const qsizetype total = server->records(QStringLiteral("Notify")).size();
                notifiesPerMinute.append(int(total - seen));
                seen = total;
            }
        }
        QTRY_VERIFY(server->openNotifications().isEmpty()); // closed once the day is over

        // Outside the last minute of an item at most one replacement a minute;
        // in a last minute six (the minute itself and each ten seconds).
        const QList<int> lastMinutes{74, 84, 129, 144, 184}; // minutes after 08:00 ending an item
        for (int minute = 0; minute < notifiesPerMinute.size(); ++minute) {
            const int allowed = lastMinutes.contains(minute) ? 6 : 1;
            QVERIFY2(
                notifiesPerMinute[minute] <= allowed,
                qPrintable(QStringLiteral("minute %1: %2 replacements").arg(minute).arg(notifiesPerMinute[minute])));
        }

        const auto notifies = server->records(QStringLiteral("Notify"));
        // Before the bell one text; then each item's minutes and its last
        // minute's tens (45+5, 10+5, 45+5, 15+5, 40+5).
        QCOMPARE(notifies.size(), 1 + (45 + 5) + (10 + 5) + (45 + 5) + (15 + 5) + (40 + 5));

        QStringList bodies;
        for (const auto &notify : notifies)
            bodies.append(notify.value(QStringLiteral("body")).toString());
        const QString fsi = QStringLiteral("\u2068");
        const QString pdi = QStringLiteral("\u2069");
        QCOMPARE(bodies.first(),
                 QStringLiteral("Первый урок в 08:30 · ") + fsi + QStringLiteral("Алгебра") + pdi + QStringLiteral(", ")
                     + fsi + QStringLiteral("Каб. 301") + pdi);
        QCOMPARE(bodies[1], QStringLiteral("Урок до 09:15 · ещё 45 мин · ") + fsi + QStringLiteral("Каб. 301") + pdi);
        QVERIFY(bodies.contains(QStringLiteral("Перемена до 09:25 · ещё 10 мин · далее ") + fsi
                                + QStringLiteral("Физика") + pdi + QStringLiteral(", ") + fsi
                                + QStringLiteral("Каб. 400") + pdi));
        QVERIFY(bodies.contains(QStringLiteral("Перемена до 10:25 · ещё 1 мин · далее ") + fsi
                                + QStringLiteral("История") + pdi));
        QCOMPARE(bodies.last(), QStringLiteral("Урок до 11:05 · ещё 10 с"));
        // One notification all day, replaced in place.
        for (qsizetype i = 1; i < notifies.size(); ++i)
            QCOMPARE(notifies[i].value(QStringLiteral("replacesId")).toInt(), 1);
    }

    // The tracked day, not the stored week, is what the live status tells:
    // the school's bell a minute early and Физика cancelled for today.
    void theTrackedDayIsWhatItTells()
    {
        const auto server = StandInPeer::notificationServer(QStringLiteral("body"));
        Rig rig;
        auto &[events, clock, ticks, live, notifications, sleep, keepAlive, log, tracker] = rig;

        const ScheduleItem physics = lesson(QStringLiteral("Физика"), QStringLiteral("Каб. 400"), 45);
        const DaySchedule day{3,
                              Instant::fromUnixSeconds(
                                  double(QDateTime(QDate(2001, 1, 1), QTime(8, 30), Qt::LocalTime).toSecsSinceEpoch())),
                              {lesson(QStringLiteral("Алгебра"), QStringLiteral("Каб. 301"), 45), recess(10), physics,
                               recess(15), lesson(QStringLiteral("История"), QString(), 40)}};
        SchoolLife::Settings settings;
        settings.bellOffsetSeconds = -60;
        settings.todayOverride = SchoolLife::TodayOverride{QDate(2026, 12, 16), SchoolLife::CancelledItem{physics.id}};
        tracker.setSchoolLife(settings);
        tracker.startTracking(day);

        QStringList bodies;
        // Each moment's text differs from the one before: one Notify each.
        qsizetype sent = 0;
        for (const Instant moment : {at(8, 0), at(8, 40), at(9, 20), at(9, 30)}) {
            clock.set(moment);
            tracker.updateState();
            ++sent;
            QTRY_COMPARE(server->records(QStringLiteral("Notify")).size(), sent);
            bodies.append(
                server->records(QStringLiteral("Notify")).constLast().value(QStringLiteral("body")).toString());
        }
        const QString fsi = QStringLiteral("\u2068");
        const QString pdi = QStringLiteral("\u2069");
        QCOMPARE(bodies,
                 (QStringList{
                     QStringLiteral("Первый урок в 08:29 · ") + fsi + QStringLiteral("Алгебра") + pdi
                         + QStringLiteral(", ") + fsi + QStringLiteral("Каб. 301") + pdi,
                     QStringLiteral("Урок до 09:14 · ещё 34 мин · ") + fsi + QStringLiteral("Каб. 301") + pdi,
                     QStringLiteral("Перемена до 09:24 · ещё 4 мин · далее ") + fsi + QStringLiteral("Окно") + pdi,
                     QStringLiteral("Перемена до 10:09 · ещё 39 мин · далее ") + fsi + QStringLiteral("Перемена") + pdi,
                 }));
        tracker.stopTracking();
        QTRY_VERIFY(server->openNotifications().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDesktopLiveStatusDay)
#include "test_desktop_live_status_day.moc"
