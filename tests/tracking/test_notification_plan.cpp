// The bell alerts worked out from a timeline and one instant, as data.

#include "tracking/NotificationPlan.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

constexpr double minute = 60.0;
const Instant eightThirty = Instant::fromUnixSeconds(1797575400.0); // some morning, at the first bell

ScheduleItem item(ScheduleType type, const QString &title, std::optional<QString> room, qint64 minutes)
{
    return ScheduleItem::create(type, title, std::move(room), minutes, QStringLiteral("book.fill"));
}

// Contiguous entries from the first bell, as the timeline places them.
QList<TimeRangeItem> timeline(const QList<ScheduleItem> &items)
{
    QList<TimeRangeItem> entries;
    Instant start = eightThirty;
    for (const ScheduleItem &each : items) {
        const Instant end = start.addingTimeInterval(double(each.durationMinutes) * minute);
        entries.append(TimeRangeItem{each, start, end});
        start = end;
    }
    return entries;
}

QString startId(const ScheduleItem &item)
{
    return QStringLiteral("start_") + canonicalUuidText(item.id);
}

QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

const QString endTitle = QStringLiteral("Расписание завершено!");
const QString endBody = QStringLiteral("Все уроки и перемены на сегодня закончились. Ура!");

} // namespace

class TestNotificationPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void texts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<QString>>("room");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("expectedTitle");
        QTest::addColumn<QString>("expectedBody");

        const int lesson = int(ScheduleType::Lesson);
        const int breakTime = int(ScheduleType::Break);
        QTest::newRow("lesson with room") << lesson << QStringLiteral("Химия") << std::optional(QStringLiteral("3-12"))
                                          << qint64(45) << QStringLiteral("Начался урок: \u2068Химия\u2069")
                                          << QStringLiteral("Кабинет: \u20683-12\u2069 (Длительность: 45 мин.)");
        QTest::newRow("lesson with empty room")
            << lesson << QStringLiteral("Химия") << std::optional(QString()) << qint64(45)
            << QStringLiteral("Начался урок: \u2068Химия\u2069") << QStringLiteral("Длительность: 45 мин.");
        QTest::newRow("lesson without room")
            << lesson << QStringLiteral("Химия") << std::optional<QString>() << qint64(40)
            << QStringLiteral("Начался урок: \u2068Химия\u2069") << QStringLiteral("Длительность: 40 мин.");
        QTest::newRow("lesson with blank room, kept as it is")
            << lesson << QStringLiteral(" ") << std::optional(QStringLiteral(" ")) << qint64(1)
            << QStringLiteral("Начался урок: \u2068 \u2069")
            << QStringLiteral("Кабинет: \u2068 \u2069 (Длительность: 1 мин.)");
        QTest::newRow("long lesson, no grouping")
            << lesson << QStringLiteral("Практикум") << std::optional<QString>() << qint64(12345)
            << QStringLiteral("Начался урок: \u2068Практикум\u2069") << QStringLiteral("Длительность: 12345 мин.");
        QTest::newRow("break ignores title and room")
            << breakTime << QStringLiteral("Большая перемена") << std::optional(QStringLiteral("Столовая"))
            << qint64(20) << QStringLiteral("Началась перемена!") << QStringLiteral("Время отдыхать: 20 мин.");
        QTest::newRow("break of a negative length")
            << breakTime << QString() << std::optional<QString>() << qint64(-5) << QStringLiteral("Началась перемена!")
            << QStringLiteral("Время отдыхать: -5 мин.");
    }

    void texts()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(std::optional<QString>, room);
        QFETCH(qint64, minutes);
        QFETCH(QString, expectedTitle);
        QFETCH(QString, expectedBody);

        const ScheduleItem only = item(ScheduleType(type), title, room, minutes);
        const Instant start = eightThirty;
        const QList<TimeRangeItem> entries{{only, start, start.addingTimeInterval(600)}};
        const QList<NotificationRequest> plan = notificationPlan(entries, start.addingTimeInterval(-90.5));

        QCOMPARE(plan.size(), 2);
        QCOMPARE(plan[0], (NotificationRequest{startId(only), expectedTitle, expectedBody, start}));
        QCOMPARE(plan[1],
                 (NotificationRequest{QStringLiteral("end_all"), endTitle, endBody, start.addingTimeInterval(600)}));
    }

    // Which alerts remain as the day goes on, and their intervals from "now".
    void schedule_data()
    {
        QTest::addColumn<double>("secondsFromFirstBell");
        QTest::addColumn<QString>("expectedIds"); // one letter per alert, E for the end of the day
        QTest::addColumn<QList<double>>("expectedIntervals");

        // Entries: A 08:30-09:15, B 09:15-09:25, C 09:25-09:25 (zero), D 09:25-10:10.
        QTest::newRow("before the first bell")
            << -3600.0 << QStringLiteral("ABCDE")
            << QList<double>{3600, 3600 + 45 * minute, 3600 + 55 * minute, 3600 + 55 * minute, 3600 + 100 * minute};
        QTest::newRow("a fraction before the first bell")
            << -0.25 << QStringLiteral("ABCDE")
            << QList<double>{0.25, 0.25 + 45 * minute, 0.25 + 55 * minute, 0.25 + 55 * minute, 0.25 + 100 * minute};
        QTest::newRow("exactly at the first bell: A starts now, no alert for it")
            << 0.0 << QStringLiteral("BCDE") << QList<double>{45 * minute, 55 * minute, 55 * minute, 100 * minute};
        QTest::newRow("inside A") << 600.0 << QStringLiteral("BCDE")
                                  << QList<double>{35 * minute, 45 * minute, 45 * minute, 90 * minute};
        QTest::newRow("exactly when C and D start") << 55 * minute << QStringLiteral("E") << QList<double>{45 * minute};
        QTest::newRow("one second before the end") << 100 * minute - 1 << QStringLiteral("E") << QList<double>{1};
        QTest::newRow("exactly at the end: nothing") << 100 * minute << QStringLiteral("") << QList<double>{};
        QTest::newRow("after the end: nothing") << 100 * minute + 3600 << QStringLiteral("") << QList<double>{};
    }

    void schedule()
    {
        QFETCH(double, secondsFromFirstBell);
        QFETCH(QString, expectedIds);
        QFETCH(QList<double>, expectedIntervals);

        const ScheduleItem a = item(ScheduleType::Lesson, QStringLiteral("A"), QStringLiteral("1"), 45);
        const ScheduleItem b = item(ScheduleType::Break, QStringLiteral("B"), std::nullopt, 10);
        const ScheduleItem c = item(ScheduleType::Lesson, QStringLiteral("C"), std::nullopt, 0);
        const ScheduleItem d = item(ScheduleType::Lesson, QStringLiteral("D"), std::nullopt, 45);
        const QHash<QString, QString> identifiers{{QStringLiteral("A"), startId(a)},
                                                  {QStringLiteral("B"), startId(b)},
                                                  {QStringLiteral("C"), startId(c)},
                                                  {QStringLiteral("D"), startId(d)},
                                                  {QStringLiteral("E"), QStringLiteral("end_all")}};

        const Instant now = eightThirty.addingTimeInterval(secondsFromFirstBell);
        const QList<NotificationRequest> plan = notificationPlan(timeline({a, b, c, d}), now);

        QStringList ids;
        QList<double> intervals;
        for (const NotificationRequest &request : plan) {
            ids.append(request.identifier);
            intervals.append(request.at - now);
        }
        QStringList expected;
        for (const QChar letter : expectedIds)
            expected.append(identifiers.value(QString(letter)));
        QCOMPARE(ids, expected);
        QCOMPARE(intervals, expectedIntervals);
    }

    void identifiersAreCanonicalAndDistinct()
    {
        ScheduleItem first = item(ScheduleType::Lesson, QStringLiteral("Урок"), std::nullopt, 45);
        first.id = QUuid(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
        const ScheduleItem twin = item(ScheduleType::Lesson, QStringLiteral("Урок"), std::nullopt, 45);

        const QList<NotificationRequest> plan
            = notificationPlan(timeline({first, twin}), eightThirty.addingTimeInterval(-1));

        QCOMPARE(plan.size(), 3);
        QCOMPARE(plan[0].identifier, QStringLiteral("start_0F8FAD5B-D9CB-469F-A165-70867728950E"));
        QVERIFY(plan[1].identifier != plan[0].identifier);
        QCOMPARE(plan[1].identifier, startId(twin));
        QCOMPARE(plan[2].identifier, QStringLiteral("end_all"));
    }

    // Each alert is due at the very instant its entry starts (or the day ends),
    // also across a change of the clocks: an alert placed by wall time, or by
    // an interval counted from a wall time, would come an hour off there.
    void instantsAcrossAChangeOfTheClocks_data()
    {
        QTest::addColumn<QDateTime>("firstBell");
        QTest::addColumn<QDateTime>("now");

        const QTimeZone berlin("Europe/Berlin");
        // Clocks go forward at 02:00 on 29 March and back at 03:00 on 25 October 2026.
        QTest::newRow("spring forward inside the day") << QDateTime(QDate(2026, 3, 29), QTime(1, 30), berlin)
                                                       << QDateTime(QDate(2026, 3, 29), QTime(0, 5), berlin);
        QTest::newRow("fall back inside the day") << QDateTime(QDate(2026, 10, 25), QTime(1, 30), berlin)
                                                  << QDateTime(QDate(2026, 10, 25), QTime(0, 5), berlin);
        QTest::newRow("an ordinary day") << QDateTime(QDate(2026, 3, 30), QTime(1, 30), berlin)
                                         << QDateTime(QDate(2026, 3, 30), QTime(0, 5), berlin);
    }

    void instantsAcrossAChangeOfTheClocks()
    {
        QFETCH(QDateTime, firstBell);
        QFETCH(QDateTime, now);
        QVERIFY(firstBell.isValid() && now.isValid());
        const auto instantOf
            = [](const QDateTime &wall) { return Instant::fromUnixSeconds(double(wall.toMSecsSinceEpoch()) / 1000.0); };

        // Three lessons of an hour, one after the other in absolute time.
        QList<TimeRangeItem> entries;
        Instant start = instantOf(firstBell);
        for (const char *title : {"A", "B", "C"}) {
            const ScheduleItem each = item(ScheduleType::Lesson, QString::fromUtf8(title), std::nullopt, 60);
            entries.append(TimeRangeItem{each, start, start.addingTimeInterval(3600)});
            start = start.addingTimeInterval(3600);
        }

        const QList<NotificationRequest> plan = notificationPlan(entries, instantOf(now), 5);
        QList<double> expected; // Unix seconds
        QList<double> actual;
        for (const TimeRangeItem &entry : entries)
            expected << entry.startTime.addingTimeInterval(-300).unixSeconds() << entry.startTime.unixSeconds();
        expected << entries.constLast().endTime.unixSeconds();
        for (const NotificationRequest &request : plan)
            actual << request.at.unixSeconds();
        QCOMPARE(actual, expected);
    }

    void emptyTimelineHasNoAlerts() { QVERIFY(notificationPlan({}, eightThirty).isEmpty()); }

    // The heads-up before each lesson, placed just before that lesson's start
    // alert. Entries: Физика 08:30-09:15 (room 400), a break 09:15-09:25, Химия
    // 09:25-10:10 (no room), a free period left by a cancelled lesson
    // 10:10-10:55, История 10:55-11:40 (an empty room).
    void lessonReminders_data()
    {
        QTest::addColumn<int>("reminderMinutes");
        QTest::addColumn<double>("secondsFromFirstBell");
        QTest::addColumn<QStringList>("expected"); // "identifier prefix, item, seconds from now"

        QTest::newRow("off: only the bells")
            << 0 << -600.0
            << lines({"start Физика 600", "start break 3300", "start Химия 3900", "start История 9300", "end 12000"});
        QTest::newRow("2 minutes before every lesson, not the break nor the free period")
            << 2 << -600.0
            << lines({"soon Физика 480", "start Физика 600", "start break 3300", "soon Химия 3780", "start Химия 3900",
                      "soon История 9180", "start История 9300", "end 12000"});
        QTest::newRow("5 minutes") << 5 << -600.0
                                   << lines({"soon Физика 300", "start Физика 600", "start break 3300",
                                             "soon Химия 3600", "start Химия 3900", "soon История 9000",
                                             "start История 9300", "end 12000"});
        QTest::newRow("tracking started after the first lesson's heads-up")
            << 2 << -60.0
            << lines({"start Физика 60", "start break 2760", "soon Химия 3240", "start Химия 3360", "soon История 8640",
                      "start История 8760", "end 11460"});
        QTest::newRow("exactly at a heads-up: it is due, not planned")
            << 3 << -180.0
            << lines({"start Физика 180", "start break 2880", "soon Химия 3300", "start Химия 3480",
                      "soon История 8700", "start История 8880", "end 11580"});
        QTest::newRow("during a lesson: the next ones")
            << 1 << 1200.0
            << lines({"start break 1500", "soon Химия 2040", "start Химия 2100", "soon История 7440",
                      "start История 7500", "end 10200"});
    }

    void lessonReminders()
    {
        QFETCH(int, reminderMinutes);
        QFETCH(double, secondsFromFirstBell);
        QFETCH(QStringList, expected);

        QList<TimeRangeItem> entries = timeline({
            item(ScheduleType::Lesson, QStringLiteral("Физика"), QStringLiteral("400"), 45),
            item(ScheduleType::Break, QStringLiteral("break"), std::nullopt, 10),
            item(ScheduleType::Lesson, QStringLiteral("Химия"), std::nullopt, 45),
            item(ScheduleType::Lesson, QStringLiteral("Окно"), std::nullopt, 45),
            item(ScheduleType::Lesson, QStringLiteral("История"), QString(), 45),
        });
        entries[3].cancelled = true;

        const Instant now = eightThirty.addingTimeInterval(secondsFromFirstBell);
        const QList<NotificationRequest> plan = notificationPlan(entries, now, reminderMinutes);
        QStringList actual;
        for (const NotificationRequest &request : plan) {
            if (request.identifier == QStringLiteral("end_all")) {
                actual << QStringLiteral("end %1").arg(request.at - now);
                continue;
            }
            const QString prefix = request.identifier.section(u'_', 0, 0);
            const auto entry = std::find_if(entries.cbegin(), entries.cend(), [&](const TimeRangeItem &e) {
                return request.identifier == prefix + u'_' + canonicalUuidText(e.item.id);
            });
            QVERIFY2(entry != entries.cend(), qPrintable(request.identifier));
            actual << QStringLiteral("%1 %2 %3").arg(prefix, entry->item.title).arg(request.at - now);
        }
        QCOMPARE(actual, expected);
    }

    void reminderTexts_data()
    {
        QTest::addColumn<int>("reminderMinutes");
        QTest::addColumn<std::optional<QString>>("room");
        QTest::addColumn<QString>("expectedTitle");
        QTest::addColumn<QString>("expectedBody");

        // The room as the pupil typed it, as on the lock screen: not "Каб. Каб. 400".
        QTest::newRow("with a room") << 2 << std::optional(QStringLiteral("Каб. 400"))
                                     << QStringLiteral("Через 2 мин: \u2068Физика\u2069")
                                     << QStringLiteral("\u2068Каб. 400\u2069");
        QTest::newRow("without a room: no body")
            << 5 << std::optional<QString>() << QStringLiteral("Через 5 мин: \u2068Физика\u2069") << QString();
        QTest::newRow("an empty room reads as none")
            << 1 << std::optional(QString()) << QStringLiteral("Через 1 мин: \u2068Физика\u2069") << QString();
    }

    void reminderTexts()
    {
        QFETCH(int, reminderMinutes);
        QFETCH(std::optional<QString>, room);
        QFETCH(QString, expectedTitle);
        QFETCH(QString, expectedBody);

        const ScheduleItem physics = item(ScheduleType::Lesson, QStringLiteral("Физика"), room, 45);
        const QList<NotificationRequest> plan
            = notificationPlan(timeline({physics}), eightThirty.addingTimeInterval(-3600), reminderMinutes);
        QCOMPARE(plan.size(), 3);
        QCOMPARE(plan[0].identifier, QStringLiteral("soon_") + canonicalUuidText(physics.id));
        QCOMPARE(plan[0].title, expectedTitle);
        QCOMPARE(plan[0].body, expectedBody);
        QCOMPARE(plan[0].at, eightThirty.addingTimeInterval(-60.0 * reminderMinutes));
        // Only the heads-up is a reminder; the start and the day's end are bells.
        QCOMPARE(plan[0].kind, AlertKind::Reminder);
        QCOMPARE(plan[1].kind, AlertKind::Bell);
        QCOMPARE(plan[2].kind, AlertKind::Bell);
    }
};

QTEST_GUILESS_MAIN(TestNotificationPlan)
#include "test_notification_plan.moc"
