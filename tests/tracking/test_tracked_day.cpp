// The day as tracked with the school-life settings, under the zone named by
// TZ: CTest registers this test once per zone. Times are written relative to
// the local first bell of the row's date, worked out by QDateTime, so every row
// holds in every zone; the clock-change row crosses Berlin's spring gap.

#include "model/Calendar.h"
#include "tracking/NotificationPlan.h"
#include "tracking/Timeline.h"
#include "tracking/TrackedDay.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtTest>

using namespace SchoolLife;

// Lets Settings be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(SchoolLife::Settings)

namespace {

// Fixed ids let rows cancel a chosen item, and let reminders be matched back to their item by id.
const QUuid algebraId = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-000000000001}"));
const QUuid firstBreakId = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-000000000002}"));
const QUuid physicsId = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-000000000003}"));
const QUuid secondBreakId = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-000000000004}"));
const QUuid historyId = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-000000000005}"));

// The date most rows are tracked on; the rows for changes and days off place their dates relative
// to it.
const QDate monday(2026, 12, 14);
const QDate berlinSpringChange(2026, 3, 29); // 02:00 CET becomes 03:00 CEST

ScheduleItem item(QUuid id, ScheduleType type, const QString &title, std::optional<QString> room, qint64 minutes)
{
    // Built directly, not through a factory, so the item carries the fixed id given here.
    return ScheduleItem{id, type, title, std::move(room), minutes, QStringLiteral("book.fill")};
}

// Алгебра 45, Перемена 10, Физика 45, Перемена 15, История 45.
DaySchedule week(QTime firstBell)
{
    // The 2001 date only carries the wall time of the first bell. The tracked items land on the
    // date each row's now falls on.
    const Instant bell
        = Instant::fromUnixSeconds(double(QDateTime(QDate(2001, 1, 1), firstBell, Qt::LocalTime).toSecsSinceEpoch()));
    return DaySchedule{0,
                       bell,
                       {item(algebraId, ScheduleType::Lesson, QStringLiteral("Алгебра"), QStringLiteral("301"), 45),
                        item(firstBreakId, ScheduleType::Break, QStringLiteral("Перемена"), std::nullopt, 10),
                        item(physicsId, ScheduleType::Lesson, QStringLiteral("Физика"), QStringLiteral("400"), 45),
                        item(secondBreakId, ScheduleType::Break, QStringLiteral("Перемена"), std::nullopt, 15),
                        item(historyId, ScheduleType::Lesson, QStringLiteral("История"), std::nullopt, 45)}};
}

Instant localInstant(QDate date, QTime time)
{
    // Resolves the wall time with QDateTime in the TZ zone, the same way the anchor of each row is
    // found.
    return Instant::fromUnixSeconds(double(QDateTime(date, time, Qt::LocalTime).toSecsSinceEpoch()));
}

// Signed minutes and seconds from the anchor: "-0:40", "45:00".
QString relative(Instant instant, Instant anchor)
{
    // The cast drops any fraction toward zero. The sign is written separately, so -40 s prints
    // "-0:40" rather than "0:-40".
    const qint64 seconds = qint64(instant - anchor);
    const qint64 magnitude = std::abs(seconds);
    return QStringLiteral("%1%2:%3")
        .arg(seconds < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 60)
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

// "start-end Title", a cancelled free period marked with "*".
QStringList describe(const QList<TimeRangeItem> &items, Instant anchor)
{
    QStringList lines;
    for (const TimeRangeItem &entry : items)
        lines << relative(entry.startTime, anchor) + u'-' + relative(entry.endTime, anchor) + u' ' + entry.item.title
                + (entry.cancelled ? QStringLiteral("*") : QString());
    return lines;
}

// Flags are joined in a fixed order: shortened, each cancelled title, dayOff, then the holiday
// with its name. The result is empty when nothing applies.
QString flags(const TrackedDay &day)
{
    QStringList parts;
    if (day.shortened)
        parts << QStringLiteral("shortened");
    for (const QString &title : day.cancelledTitles)
        parts << QStringLiteral("cancelled ") + title;
    if (day.dayOffToday)
        parts << QStringLiteral("dayOff");
    if (day.holiday)
        parts << QStringLiteral("holiday ") + day.holidayName;
    return parts.join(QStringLiteral(", "));
}

Settings withOffset(int seconds)
{
    Settings settings;
    settings.bellOffsetSeconds = seconds;
    return settings;
}

// The change is tied to one date, and the rows below check that it holds only on that date.
Settings withChange(QDate date, std::variant<ShortenedDay, CancelledItem, DayOffToday> change, int offset = 0)
{
    Settings settings;
    settings.bellOffsetSeconds = offset;
    settings.todayOverride = TodayOverride{date, change};
    return settings;
}

Settings withDaysOff(QList<DaysOffRange> ranges)
{
    Settings settings;
    settings.daysOff = std::move(ranges);
    return settings;
}

QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// The 08:30 week unchanged, in minutes from the first bell: 45, 10, 45, 15 and 45 long.
const QStringList asStored = lines({"0:00-45:00 Алгебра", "45:00-55:00 Перемена", "55:00-100:00 Физика",
                                    "100:00-115:00 Перемена", "115:00-160:00 История"});

} // namespace

class TestTrackedDay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!qgetenv("TZ").isEmpty(), "run through CTest, which sets TZ");
        QCOMPARE(QTimeZone::systemTimeZoneId(), qgetenv("TZ"));
    }

    void changesTheDay_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("firstBell");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("expectedFlags");
        // The "soon_" heads-ups 2 minutes ahead, seen an hour before the first bell.
        QTest::addColumn<QStringList>("reminders");

        const QTime bell(8, 30);
        // Only lessons get a reminder, each 2 minutes before its start: Алгебра at -2:00, Физика
        // at 55 - 2 = 53:00, История at 115 - 2 = 113:00. The breaks get none.
        const QStringList remindersAsStored = lines({"-2:00 Алгебра", "53:00 Физика", "113:00 История"});
        QTest::newRow("defaults") << Settings{} << monday << bell << asStored << QString() << remindersAsStored;
        // The offset moves every boundary by the same 40 s, so Алгебра starts 40 s before 08:30
        // and ends at 44:20.
        QTest::newRow("bell 40 s early") << withOffset(-40) << monday << bell
                                         << lines({"-0:40-44:20 Алгебра", "44:20-54:20 Перемена", "54:20-99:20 Физика",
                                                   "99:20-114:20 Перемена", "114:20-159:20 История"})
                                         << QString() << lines({"-2:40 Алгебра", "52:20 Физика", "112:20 История"});
        QTest::newRow("bell 5 min late") << withOffset(300) << monday << bell
                                         << lines({"5:00-50:00 Алгебра", "50:00-60:00 Перемена", "60:00-105:00 Физика",
                                                   "105:00-120:00 Перемена", "120:00-165:00 История"})
                                         << QString() << lines({"3:00 Алгебра", "58:00 Физика", "118:00 История"});
        // Lessons become 40 minutes while the breaks keep 10 and 15, giving boundaries at 40, 50,
        // 90, 105 and 145.
        QTest::newRow("shortened to 40, breaks as they are")
            << withChange(monday, ShortenedDay{40, std::nullopt}) << monday << bell
            << lines({"0:00-40:00 Алгебра", "40:00-50:00 Перемена", "50:00-90:00 Физика", "90:00-105:00 Перемена",
                      "105:00-145:00 История"})
            << QStringLiteral("shortened") << lines({"-2:00 Алгебра", "48:00 Физика", "103:00 История"});
        // Lessons of 30 and breaks of 5, then every boundary 40 s early, reminders included.
        QTest::newRow("shortened to 30, breaks of 5, bell 40 s early")
            << withChange(monday, ShortenedDay{30, 5}, -40) << monday << bell
            << lines({"-0:40-29:20 Алгебра", "29:20-34:20 Перемена", "34:20-64:20 Физика", "64:20-69:20 Перемена",
                      "69:20-99:20 История"})
            << QStringLiteral("shortened") << lines({"-2:40 Алгебра", "32:20 Физика", "67:20 История"});
        // The cancelled lesson keeps its slot as "Окно", flagged as cancelled, and gets no
        // reminder. The other bells stay where they were.
        QTest::newRow("Физика cancelled: a free period, later bells keep their times")
            << withChange(monday, CancelledItem{physicsId, false}) << monday << bell
            << lines({"0:00-45:00 Алгебра", "45:00-55:00 Перемена", "55:00-100:00 Окно*", "100:00-115:00 Перемена",
                      "115:00-160:00 История"})
            << QStringLiteral("cancelled Физика") << lines({"-2:00 Алгебра", "113:00 История"});
        // Removing Физика moves the second break and История 45 minutes earlier, so История starts
        // at 115 - 45 = 70.
        QTest::newRow("Физика cancelled, the rest pulled forward")
            << withChange(monday, CancelledItem{physicsId, true}) << monday << bell
            << lines({"0:00-45:00 Алгебра", "45:00-55:00 Перемена", "55:00-70:00 Перемена", "70:00-115:00 История"})
            << QStringLiteral("cancelled Физика") << lines({"-2:00 Алгебра", "68:00 История"});
        // With Алгебра removed, the day opens with the break at the first bell, and Физика starts
        // 10 minutes in.
        QTest::newRow("the first lesson cancelled, the rest pulled forward")
            << withChange(monday, CancelledItem{algebraId, true}) << monday << bell
            << lines({"0:00-10:00 Перемена", "10:00-55:00 Физика", "55:00-70:00 Перемена", "70:00-115:00 История"})
            << QStringLiteral("cancelled Алгебра") << lines({"8:00 Физика", "68:00 История"});
        QTest::newRow("an id the day does not hold changes nothing")
            << withChange(monday, CancelledItem{QUuid::createUuid(), true}) << monday << bell << asStored << QString()
            << remindersAsStored;
        QTest::newRow("yesterday's change is gone") << withChange(monday.addDays(-1), ShortenedDay{30, 5}) << monday
                                                    << bell << asStored << QString() << remindersAsStored;
        QTest::newRow("tomorrow's change does not hold yet") << withChange(monday.addDays(1), DayOffToday{}) << monday
                                                             << bell << asStored << QString() << remindersAsStored;
        // The dayOff flag is set, but the items and their reminders stay as stored.
        QTest::newRow("a day off today keeps the items for tracking by hand")
            << withChange(monday, DayOffToday{}) << monday << bell << asStored << QStringLiteral("dayOff")
            << remindersAsStored;
        // The first range ends before Monday; the second starts on it, and its name reaches the
        // flag. A holiday leaves the items untouched.
        QTest::newRow("within the holidays")
            << withDaysOff({{QDate(2026, 12, 1), QDate(2026, 12, 2), QString()},
                            {QDate(2026, 12, 14), QDate(2027, 1, 8), QStringLiteral("Зимние каникулы")}})
            << monday << bell << asStored << QStringLiteral("holiday Зимние каникулы") << remindersAsStored;
        // A range that ended the day before no longer applies.
        QTest::newRow("holidays that ended yesterday")
            << withDaysOff({{QDate(2026, 12, 1), monday.addDays(-1), QStringLiteral("Осенние")}}) << monday << bell
            << asStored << QString() << remindersAsStored;
        QTest::newRow("holidays from tomorrow") << withDaysOff({{monday.addDays(1), monday.addDays(1), QString()}})
                                                << monday << bell << asStored << QString() << remindersAsStored;
        // Durations and the offset are elapsed seconds: across Berlin's gap the
        // wall clock jumps, the relative times do not.
        QTest::newRow("clock-change night, bell 40 s early")
            << withOffset(-40) << berlinSpringChange << QTime(1, 30)
            << lines({"-0:40-44:20 Алгебра", "44:20-54:20 Перемена", "54:20-99:20 Физика", "99:20-114:20 Перемена",
                      "114:20-159:20 История"})
            << QString() << lines({"-2:40 Алгебра", "52:20 Физика", "112:20 История"});
    }

    void changesTheDay()
    {
        QFETCH(Settings, settings);
        QFETCH(QDate, date);
        QFETCH(QTime, firstBell);
        QFETCH(QStringList, expected);
        QFETCH(QString, expectedFlags);
        QFETCH(QStringList, reminders);

        // All expected strings are relative to the first bell on the row's date. now is one hour
        // of elapsed time earlier, so every reminder is still ahead.
        const Instant anchor = localInstant(date, firstBell);
        const Instant now = anchor.addingTimeInterval(-3600);
        const TrackedDay day = trackedDay(week(firstBell), settings, now);
        QCOMPARE(describe(day.items, anchor), expected);
        QCOMPARE(flags(day), expectedFlags);

        QStringList soon;
        // 2 is the reminder lead passed to notificationPlan. Requests whose identifier does not
        // begin with "soon_" are skipped.
        for (const NotificationRequest &request : notificationPlan(day.items, now, 2)) {
            if (!request.identifier.startsWith(QStringLiteral("soon_")))
                continue;
            const auto entry = std::find_if(day.items.cbegin(), day.items.cend(), [&](const TimeRangeItem &e) {
                // A "soon_" identifier is that prefix followed by the item's canonical id text,
                // and the lookup maps it back to the item to get its title.
                return request.identifier == QStringLiteral("soon_") + canonicalUuidText(e.item.id);
            });
            // Every "soon_" request must belong to one of the tracked items.
            QVERIFY(entry != day.items.cend());
            soon << relative(request.at, anchor) + u' ' + entry->item.title;
        }
        QCOMPARE(soon, reminders);
    }

    // With every setting at its default the items are calculateTimeRanges()
    // exactly: the same instants to the fraction, the same items.
    void defaultsAreTheStoredTimeline()
    {
        DaySchedule day = week(QTime(8, 30));
        // Fractions on both the first bell (0.75 s) and now (0.375 s) check that trackedDay with
        // default settings keeps the stored instants rather than rounding them.
        day.firstBellTime = day.firstBellTime.addingTimeInterval(0.75);
        const Instant now = localInstant(monday, QTime(9, 0)).addingTimeInterval(0.375);
        const QList<TimeRangeItem> stored = calculateTimeRanges(day, now);
        const TrackedDay tracked = trackedDay(day, Settings{}, now);
        QCOMPARE(tracked.items.size(), stored.size());
        for (qsizetype i = 0; i < stored.size(); ++i) {
            QCOMPARE(tracked.items[i].item, stored[i].item);
            QCOMPARE(tracked.items[i].startTime.secondsSinceReferenceDate,
                     stored[i].startTime.secondsSinceReferenceDate);
            QCOMPARE(tracked.items[i].endTime.secondsSinceReferenceDate, stored[i].endTime.secondsSinceReferenceDate);
            QVERIFY(!tracked.items[i].cancelled);
        }
        QVERIFY(!tracked.isDayOff());
        QVERIFY(!tracked.shortened);
        QVERIFY(tracked.cancelledTitles.isEmpty());
    }

    // The change holds up to the last second of its date and is gone at the
    // local midnight that ends it.
    void changeExpiresAtLocalMidnight_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::newRow("an ordinary Monday") << monday;
        // The day before Berlin's spring change, so the midnight that ends it opens the change
        // date.
        QTest::newRow("the clock-change night") << berlinSpringChange.addDays(-1);
    }

    void changeExpiresAtLocalMidnight()
    {
        QFETCH(QDate, date);
        const Settings settings = withChange(date, ShortenedDay{35, std::nullopt});
        const DaySchedule day = week(QTime(8, 30));
        // Calendar::startOfDay returns an optional: the local midnight that starts the next date.
        const Instant midnight = *Calendar::startOfDay(date.addDays(1));

        // One second before that midnight the change still holds, and the first lesson lasts 35
        // minutes.
        const TrackedDay lastSecond = trackedDay(day, settings, midnight.addingTimeInterval(-1));
        QVERIFY(lastSecond.shortened);
        QCOMPARE(lastSecond.items.constFirst().endTime - lastSecond.items.constFirst().startTime, 35 * 60.0);

        // At midnight itself the change is gone, and the items move to the next date with their
        // stored lengths.
        const TrackedDay nextDay = trackedDay(day, settings, midnight);
        QVERIFY(!nextDay.shortened);
        QCOMPARE(nextDay.items.constFirst().endTime - nextDay.items.constFirst().startTime, 45 * 60.0);
        QCOMPARE(*Calendar::localDate(nextDay.items.constFirst().startTime), date.addDays(1));
    }
};

QTEST_GUILESS_MAIN(TestTrackedDay)
#include "test_tracked_day.moc"
