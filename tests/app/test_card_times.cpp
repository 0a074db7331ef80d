// The times on the schedule cards, the day's end and how a card is read out,
// from the screen state over a real store and tracker with the clock in the
// test's hands. TZ is Europe/Berlin, so a day can cross the change to summer time.

#include "ScreenFixture.h"

#include "app/CardTimesText.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Reads the date and wall time in the process's local zone, so the UTC instant depends on the
// offset in force that day. For example, 07:00 on 14 December is 06:00 UTC under Berlin's winter
// offset of one hour.
Instant localAt(QDate date, int hour, int minute)
{
    return Instant::fromUnixSeconds(double(QDateTime(date, QTime(hour, minute)).toSecsSinceEpoch()));
}

// Monday 14 December 2026.
const QDate monday(2026, 12, 14);

// A lesson with a fixed icon. The room is optional, and only Алгебра in schoolDay carries one, so
// the read-out rows show both shapes.
ScheduleItem lesson(const QString &title, qint64 minutes, std::optional<QString> room = std::nullopt)
{
    return ScheduleItem::create(ScheduleType::Lesson, title, room, minutes, u"book.fill"_s);
}

// Every break has the same title and no room, so the read-out tells breaks apart only by their
// minutes and their neighbours.
ScheduleItem pause(qint64 minutes)
{
    return ScheduleItem::create(ScheduleType::Break, u"Перемена"_s, std::nullopt, minutes, u"cup.and.saucer.fill"_s);
}

// Алгебра 45, a break of 10, Физика 45, a break of 15, История 45.
QList<ScheduleItem> schoolDay()
{
    // Adds up to 160 minutes (45+10+45+15+45). From 08:30 that gives the 11:10 end the rows below
    // expect.
    return {lesson(u"Алгебра"_s, 45, u"Каб. 301"_s), pause(10), lesson(u"Физика"_s, 45), pause(15),
            lesson(u"История"_s, 45)};
}

// A week whose Monday has the given items and first bell; the other days are empty.
Week weekWithMonday(const QList<ScheduleItem> &items, int hour, int minute)
{
    // All five days get the same first bell, built on Monday's date. Only index 0 gets items, so
    // every other tab is empty.
    Week week;
    for (qint64 day = 0; day <= 4; ++day)
        week.append(DaySchedule{day, localAt(monday, hour, minute), {}});
    week[0].items = items;
    return week;
}

// Each row as "range minutes", "*" after an item cancelled today.
QStringList cardTimes(const DayItemsModel &items)
{
    // The range and the minutes are joined with a space even when the range is empty. A card
    // without times therefore reads like " 45 мин", with a leading blank.
    QStringList rows;
    for (int row = 0; row < items.rowCount(); ++row) {
        const QModelIndex index = items.index(row);
        rows << (index.data(DayItemsModel::TimeRangeTextRole).toString() + u' '
                 + index.data(DayItemsModel::MinutesTextRole).toString()
                 + (index.data(DayItemsModel::CancelledTodayRole).toBool() ? u"*"_s : QString()));
    }
    return rows;
}

// One role's text per row, used where only the read-out strings matter.
QStringList column(const DayItemsModel &items, int role)
{
    QStringList rows;
    for (int row = 0; row < items.rowCount(); ++row)
        rows << items.index(row).data(role).toString();
    return rows;
}

using Arrange = std::function<void(ScreenFixture &)>;

} // namespace

// QTest data columns and QFETCH need these types registered with the metatype system; without it
// the Arrange and Instant columns would not compile.
Q_DECLARE_METATYPE(Arrange)
Q_DECLARE_METATYPE(Instant)

class TestCardTimes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timesOfTheSelectedDay_data()
    {
        QTest::addColumn<QList<ScheduleItem>>("items");
        QTest::addColumn<QTime>("firstBell");
        QTest::addColumn<Instant>("now");
        QTest::addColumn<Arrange>("arrange");
        QTest::addColumn<QStringList>("expectedCards");
        QTest::addColumn<QString>("expectedEnd");
        QTest::addColumn<QString>("expectedNote");

        // 07:00 on the Monday, before the first bell, so Monday is today and no item has started.
        const Instant mondayMorning = localAt(monday, 7, 0);
        const Arrange nothing = [](ScreenFixture &) {};
        // Cumulative from 08:30: +45 gives 09:15, +10 gives 09:25, +45 gives 10:10, +15 gives
        // 10:25, +45 gives 11:10.
        const QStringList plainWeek{u"08:30–09:15 45 мин"_s, u"09:15–09:25 10 мин"_s, u"09:25–10:10 45 мин"_s,
                                    u"10:10–10:25 15 мин"_s, u"10:25–11:10 45 мин"_s};
        // Builds an arrange step that shortens lessons to 35 and breaks to 5 for the given date
        // only. This lets a row set the change for a day other than the one on screen.
        const auto shortened = [](QDate date) {
            return [date](ScreenFixture &screen) {
                screen.schoolLife.setTodayOverride(SchoolLife::TodayOverride{date, SchoolLife::ShortenedDay{35, 5}});
            };
        };
        // Looks up Алгебра's id from what the store kept, so the override names the stored item.
        // The flag chooses between pulling later items forward and keeping their times.
        const auto cancelFirst = [](bool pullForward) {
            return [pullForward](ScreenFixture &screen) {
                const QUuid algebra = screen.storedDay(0)->items.constFirst().id;
                screen.schoolLife.setTodayOverride(
                    SchoolLife::TodayOverride{monday, SchoolLife::CancelledItem{algebra, pullForward}});
            };
        };

        // The plain case: no arrange step, times from the first bell alone, and no note.
        QTest::newRow("first bell and the lengths before each item")
            << schoolDay() << QTime(8, 30) << mondayMorning << nothing << plainWeek << u"Конец в 11:10"_s << QString();
        // 11:50 + 70 min gives 13:00 and + 5 gives 13:05. This checks the hour rollover and the
        // 24-hour format.
        QTest::newRow("past the hour and past noon")
            << QList{lesson(u"Химия"_s, 70), pause(5)} << QTime(11, 50) << mondayMorning << nothing
            << QStringList{u"11:50–13:00 70 мин"_s, u"13:00–13:05 5 мин"_s} << u"Конец в 13:05"_s << QString();
        // Sunday 29 March 2026: the clocks go from 02:00 to 03:00, and a
        // lesson of 45 minutes from 01:30 ends at 03:15 by the clock.
        QTest::newRow("the day summer time starts")
            << QList{lesson(u"Алгебра"_s, 45), pause(10)} << QTime(1, 30) << localAt(QDate(2026, 3, 29), 0, 30)
            << nothing << QStringList{u"01:30–03:15 45 мин"_s, u"03:15–03:25 10 мин"_s} << u"Конец в 03:25"_s
            << QString();
        // Lessons 35 and breaks 5: 08:30–09:05, 09:05–09:10, 09:10–09:45, 09:45–09:50,
        // 09:50–10:25. The note says the times are today's, with a change.
        QTest::newRow("today's shortened lessons")
            << schoolDay() << QTime(8, 30) << mondayMorning << Arrange(shortened(monday))
            << QStringList{u"08:30–09:05 35 мин"_s, u"09:05–09:10 5 мин"_s, u"09:10–09:45 35 мин"_s,
                           u"09:45–09:50 5 мин"_s, u"09:50–10:25 35 мин"_s}
            << u"Конец в 10:25"_s << u"Время на карточках — на сегодня, с изменением"_s;
        // On Tuesday, Monday's tab shows the week: the change is Tuesday's.
        QTest::newRow("today's change on another tab")
            << schoolDay() << QTime(8, 30) << localAt(monday.addDays(1), 7, 0) << Arrange(shortened(monday.addDays(1)))
            << plainWeek << u"Конец в 11:10"_s << QString();
        // The cancelled lesson keeps its minutes and gets the star but loses its range. Each later
        // item starts 45 minutes earlier, so the end moves from 11:10 to 10:25 (160 − 45 = 115
        // minutes after 08:30).
        QTest::newRow("a cancelled item pulled forward")
            << schoolDay() << QTime(8, 30) << mondayMorning << Arrange(cancelFirst(true))
            << QStringList{u" 45 мин*"_s, u"08:30–08:40 10 мин"_s, u"08:40–09:25 45 мин"_s, u"09:25–09:40 15 мин"_s,
                           u"09:40–10:25 45 мин"_s}
            << u"Конец в 10:25"_s << u"Время на карточках — на сегодня, с изменением"_s;
        // A free period in its place: every time stays, so nothing to note.
        QTest::newRow("a cancelled item left as a free period")
            << schoolDay() << QTime(8, 30) << mondayMorning << Arrange(cancelFirst(false))
            << QStringList{u"08:30–09:15 45 мин*"_s, plainWeek.at(1), plainWeek.at(2), plainWeek.at(3), plainWeek.at(4)}
            << u"Конец в 11:10"_s << QString();
        // A −40 s offset moves every boundary by the same 40 seconds. Because the boundaries no
        // longer fall on whole minutes, the texts show seconds.
        QTest::newRow("a bell forty seconds early")
            << schoolDay() << QTime(8, 30) << mondayMorning
            << Arrange([](ScreenFixture &screen) { screen.schoolLife.setBellOffsetSeconds(-40); })
            << QStringList{u"08:29:20–09:14:20 45 мин"_s, u"09:14:20–09:24:20 10 мин"_s, u"09:24:20–10:09:20 45 мин"_s,
                           u"10:09:20–10:24:20 15 мин"_s, u"10:24:20–11:09:20 45 мин"_s}
            << u"Конец в 11:09:20"_s << u"Время на карточках — на сегодня, со сдвигом звонка"_s;
        // The offset adds to the shortened day: 08:30 + 60 s gives 08:31, and 35 minutes later
        // gives 09:06. The note names both causes.
        QTest::newRow("shortened and a late bell")
            << QList{lesson(u"Алгебра"_s, 45)} << QTime(8, 30) << mondayMorning
            << Arrange([shortened](ScreenFixture &screen) {
                   shortened(monday)(screen);
                   screen.schoolLife.setBellOffsetSeconds(60);
               })
            << QStringList{u"08:31–09:06 35 мин"_s} << u"Конец в 09:06"_s
            << u"Время на карточках — на сегодня, с изменением и сдвигом звонка"_s;
        // A day off today changes neither the times nor the note.
        QTest::newRow("a day off keeps the times")
            << schoolDay() << QTime(8, 30) << mondayMorning << Arrange([](ScreenFixture &screen) {
                   screen.schoolLife.setTodayOverride(SchoolLife::TodayOverride{monday, SchoolLife::DayOffToday{}});
               })
            << plainWeek << u"Конец в 11:10"_s << QString();
        // Off: the cards as stored, even where today's change shortens them.
        QTest::newRow("times switched off")
            << schoolDay() << QTime(8, 30) << mondayMorning << Arrange([shortened](ScreenFixture &screen) {
                   // Applied before switching off, to show the switch wins over today's
                   // shortening.
                   shortened(monday)(screen);
                   // With times off, every range, the end text and the note are all empty.
                   screen.view->setShowsCardTimes(false);
               })
            << QStringList{u" 45 мин"_s, u" 10 мин"_s, u" 45 мин"_s, u" 15 мин"_s, u" 45 мин"_s} << QString()
            << QString();
        // No items gives no cards and no end text, rather than an end at the first bell.
        QTest::newRow("an empty day") << QList<ScheduleItem>{} << QTime(8, 30) << mondayMorning << nothing
                                      << QStringList{} << QString() << QString();
    }

    // Each row builds a fresh fixture, then runs its arrange step after the view exists. The cards
    // therefore have to follow school-life and switch changes made later, not only the state at
    // construction.
    void timesOfTheSelectedDay()
    {
        QFETCH(QList<ScheduleItem>, items);
        QFETCH(QTime, firstBell);
        QFETCH(Instant, now);
        QFETCH(Arrange, arrange);
        QFETCH(QStringList, expectedCards);
        QFETCH(QString, expectedEnd);
        QFETCH(QString, expectedNote);

        // The first bell's date is Monday's; only its hour and minute come from the row.
        ScreenFixture screen(weekWithMonday(items, firstBell.hour(), firstBell.minute()), now);
        arrange(screen);
        QCOMPARE(cardTimes(*screen.view->items()), expectedCards);
        QCOMPARE(screen.view->dayEndText(), expectedEnd);
        QCOMPARE(screen.view->cardTimesNote(), expectedNote);
    }

    void readOut_data()
    {
        QTest::addColumn<QList<ScheduleItem>>("items");
        QTest::addColumn<bool>("timesShown");
        QTest::addColumn<QStringList>("expectedNames");
        QTest::addColumn<QStringList>("expectedSubjects");

        // A break names the lesson before it ("после"). The control subject keeps only the title
        // and, for a break, its minutes and neighbour, without times, room or kind.
        QTest::newRow("lessons with their breaks' neighbours")
            << schoolDay() << true
            << QStringList{u"Алгебра, 08:30–09:15, Каб. 301, 45 мин, урок"_s,
                           u"Перемена 10 мин, 09:15–09:25, после Алгебра"_s, u"Физика, 09:25–10:10, 45 мин, урок"_s,
                           u"Перемена 15 мин, 10:10–10:25, после Физика"_s, u"История, 10:25–11:10, 45 мин, урок"_s}
            << QStringList{u"Алгебра"_s, u"Перемена 10 мин, после Алгебра"_s, u"Физика"_s,
                           u"Перемена 15 мин, после Физика"_s, u"История"_s};
        // A break with no item before it names the next one instead ("перед").
        QTest::newRow("a break first, a break alone")
            << QList{pause(5), lesson(u"Алгебра"_s, 45)} << true
            << QStringList{u"Перемена 5 мин, 08:30–08:35, перед Алгебра"_s, u"Алгебра, 08:35–09:20, 45 мин, урок"_s}
            << QStringList{u"Перемена 5 мин, перед Алгебра"_s, u"Алгебра"_s};
        // A break with no neighbour at all is read by its minutes and range alone.
        QTest::newRow("the only item a break")
            << QList{pause(20)} << true << QStringList{u"Перемена 20 мин, 08:30–08:50"_s}
            << QStringList{u"Перемена 20 мин"_s};
        // With times off, both texts shrink to the title, and a break loses its minutes too.
        QTest::newRow("times switched off: the title alone")
            << QList{lesson(u"Алгебра"_s, 45, u"Каб. 301"_s), pause(10)} << false
            << QStringList{u"Алгебра"_s, u"Перемена"_s} << QStringList{u"Алгебра"_s, u"Перемена"_s};
    }

    void readOut()
    {
        QFETCH(QList<ScheduleItem>, items);
        QFETCH(bool, timesShown);
        QFETCH(QStringList, expectedNames);
        QFETCH(QStringList, expectedSubjects);

        ScreenFixture screen(weekWithMonday(items, 8, 30), localAt(monday, 7, 0));
        // Switched before reading, so both roles are checked under the row's setting.
        screen.view->setShowsCardTimes(timesShown);
        QCOMPARE(column(*screen.view->items(), DayItemsModel::AccessibleNameRole), expectedNames);
        QCOMPARE(column(*screen.view->items(), DayItemsModel::ControlSubjectRole), expectedSubjects);
    }

    // A cancelled item is said so, with or without the times.
    void cancelledTodayIsReadOut()
    {
        // The pulled-forward cancellation from above: the first card has no range.
        ScreenFixture screen(weekWithMonday(schoolDay(), 8, 30), localAt(monday, 7, 0));
        // The id must come from the stored day, since the override matches items by id.
        const QUuid algebra = screen.storedDay(0)->items.constFirst().id;
        screen.schoolLife.setTodayOverride(SchoolLife::TodayOverride{monday, SchoolLife::CancelledItem{algebra, true}});
        const QModelIndex first = screen.view->items()->index(0);
        // No range because the item was pulled out, but room, minutes and kind stay, and the
        // cancel mark comes last.
        QCOMPARE(first.data(DayItemsModel::AccessibleNameRole).toString(),
                 u"Алгебра, Каб. 301, 45 мин, урок, отменено сегодня"_s);
        screen.view->setShowsCardTimes(false);
        // With times off, the name is the title plus the mark. The control subject below never
        // carries the mark.
        QCOMPARE(first.data(DayItemsModel::AccessibleNameRole).toString(), u"Алгебра, отменено сегодня"_s);
        QCOMPARE(first.data(DayItemsModel::ControlSubjectRole).toString(), u"Алгебра"_s);
    }

    // A break is read with its neighbour: when the neighbour goes or moves,
    // the break's words follow, and a view is told so.
    void breakWordsFollowTheirNeighbours()
    {
        // Deleting Алгебра leaves the 10-minute break first, so its words turn from "после
        // Алгебра" to "перед Физика".
        ScreenFixture screen(weekWithMonday(schoolDay(), 8, 30), localAt(monday, 7, 0));
        DayItemsModel *items = screen.view->items();
        QSignalSpy changed(items, &QAbstractItemModel::dataChanged);
        screen.view->deleteItem(0);
        QCOMPARE(items->index(0).data(DayItemsModel::ControlSubjectRole).toString(),
                 u"Перемена 10 мин, перед Физика"_s);
        // Row 1 is now Физика, and moving it down puts the 15-minute break before it. Each break
        // then has only another break as its neighbour.
        screen.view->moveItemDown(1);
        QCOMPARE(column(*items, DayItemsModel::ControlSubjectRole),
                 (QStringList{u"Перемена 10 мин, перед Перемена"_s, u"Перемена 15 мин, после Перемена"_s, u"Физика"_s,
                              u"История"_s}));
        bool toldAboutNames = false;
        // Argument 2 of dataChanged is the roles list. At least one emission has to name
        // ControlSubjectRole, or a view would keep the old break words.
        for (const QList<QVariant> &signal : changed) {
            const auto roles = signal.at(2).value<QList<int>>();
            toldAboutNames = toldAboutNames || roles.contains(DayItemsModel::ControlSubjectRole);
        }
        QVERIFY(toldAboutNames);
    }

    // Absent is on; the choice is written only when the pupil flips it, and
    // a new start reads it back.
    void switchIsStoredOnlyWhenFlipped()
    {
        ScreenFixture screen(weekWithMonday(schoolDay(), 8, 30), localAt(monday, 7, 0));
        QVERIFY(screen.view->showsCardTimes());
        QVERIFY(!screen.settings.contains(ContentView::cardTimesKey));
        QSignalSpy flipped(screen.view.get(), &ContentView::showsCardTimesChanged);
        QSignalSpy times(screen.view.get(), &ContentView::dayTimesChanged);
        // Setting the value it already has writes nothing and emits nothing.
        screen.view->setShowsCardTimes(true);
        QVERIFY(!screen.settings.contains(ContentView::cardTimesKey));
        QCOMPARE(flipped.count(), 0);

        // The first real flip writes "false" and emits each signal once. The end text empties with
        // it.
        screen.view->setShowsCardTimes(false);
        QCOMPARE(screen.settings.string(ContentView::cardTimesKey), u"false"_s);
        QCOMPARE(flipped.count(), 1);
        QCOMPARE(times.count(), 1);
        QCOMPARE(screen.view->dayEndText(), QString());

        // A second view over the same services stands for a new start and must read "false" back.
        ContentView again(ContentViewServices{screen.store, screen.edits, screen.schoolLife, screen.tracker,
                                              screen.sheets, screen.draft, screen.clock, screen.haptics,
                                              screen.settings});
        QVERIFY(!again.showsCardTimes());
        QCOMPARE(again.items()->index(0).data(DayItemsModel::TimeRangeTextRole).toString(), QString());

        // Switching back on stores "true" explicitly instead of removing the key.
        screen.view->setShowsCardTimes(true);
        QCOMPARE(screen.settings.string(ContentView::cardTimesKey), u"true"_s);
        QCOMPARE(screen.view->dayEndText(), u"Конец в 11:10"_s);
    }

    // Edits of the day and the first bell move the end with them.
    void dayEndFollowsEdits()
    {
        // schoolDay from 08:00 ends 160 minutes later, at 10:40.
        ScreenFixture screen(weekWithMonday(schoolDay(), 8, 30), localAt(monday, 7, 0));
        QSignalSpy times(screen.view.get(), &ContentView::dayTimesChanged);
        screen.view->setFirstBellTime(8, 0);
        QCOMPARE(screen.view->dayEndText(), u"Конец в 10:40"_s);
        // Removing История (45 min) brings the end back to 09:55. dayTimesChanged fires once per
        // edit, so twice in all.
        screen.view->deleteItem(4);
        QCOMPARE(screen.view->dayEndText(), u"Конец в 09:55"_s);
        QCOMPARE(times.count(), 2);
        // Tuesday's tab is empty, so there is no end to show.
        screen.view->selectDay(1);
        QCOMPARE(screen.view->dayEndText(), QString());
    }

    // The text helpers called directly: a range needs both ends, and a missing one on either side
    // gives an empty string.
    void textsForGivenTimes()
    {
        const Instant start = localAt(monday, 8, 30);
        QCOMPARE(CardTimesText::range(start, start.addingTimeInterval(45 * 60)), u"08:30–09:15"_s);
        QCOMPARE(CardTimesText::range(start, std::nullopt), QString());
        QCOMPARE(CardTimesText::range(std::nullopt, start), QString());
        QCOMPARE(CardTimesText::todayNote(false, false), QString());
    }
};

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCardTimes)
#include "test_card_times.moc"
