// The school life as QML uses it, over a real screen (store, tracker and
// recorders) with the clock and the wake-ups in the test's hands. TZ is UTC.

#include "ScreenFixture.h"

#include "app/DaysOffListModel.h"
#include "app/DisplayText.h"
#include "app/OverlayContent.h"
#include "app/SchoolLifeController.h"
#include "app/SchoolLifeText.h"
#include "model/SchoolLifeStore.h"
#include "support/RecordingWakeUpTimer.h"
#include "tracking/NotificationPlan.h"
#include "tracking/Timeline.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Monday 14 December 2026: Алгебра 08:30–09:15 (301), a break to 09:25,
// Физика 09:25–10:10 (400). The other days are empty.
Week schoolWeek()
{
    // All five weekdays exist with an 08:30 first bell, but only Monday gets items; day index 0 is
    // Monday.
    Week week;
    for (qint64 day = 0; day <= 4; ++day)
        week.append(DaySchedule{day, ScreenFixture::monday(8, 30), {}});
    // Monday's bells follow from the durations: Алгебра 08:30 to 09:15, the break to 09:25, Физика
    // 09:25 to 10:10. The start times compared below are 08:30, 09:15 and 09:25.
    week[0].items = {ScheduleItem::create(ScheduleType::Lesson, QStringLiteral("Алгебра"), QStringLiteral("301"), 45,
                                          QStringLiteral("book.fill")),
                     ScheduleItem::create(ScheduleType::Break, QStringLiteral("Перемена"), std::nullopt, 10,
                                          QStringLiteral("cup.and.saucer.fill")),
                     ScheduleItem::create(ScheduleType::Lesson, QStringLiteral("Физика"), QStringLiteral("400"), 45,
                                          QStringLiteral("atom"))};
    return week;
}

// The seconds go past the minute that ScreenFixture::monday takes, which the calibration taps
// need.
Instant mondayAt(int hour, int minute, int second = 0)
{
    return ScreenFixture::monday(hour, minute).addingTimeInterval(second);
}

// Builds the controller over the fixture's own school life, store, tracker and clock, with a
// wake-up timer that the test fires by hand.
struct Rig
{
    // 07:00 by default, before Monday's first bell.
    explicit Rig(Instant now = mondayAt(7, 0))
        : screen(schoolWeek(), now)
    {
        // Declared after screen and wakeUp, the controller is built once both exist and, as the
        // last member, is destroyed before them.
        controller = std::make_unique<SchoolLifeController>(screen.schoolLife, screen.store, screen.tracker,
                                                            screen.clock, wakeUp);
        // Refreshes the editor's day times on every todayChanged, so startTimes reads times that
        // include today's change.
        QObject::connect(controller.get(), &SchoolLifeController::todayChanged, screen.view.get(),
                         &ContentView::refreshDayTimes);
    }

    // One entry per row of the editor's selected day: the start time text, with * appended when
    // the item is cancelled today, so a cancelled item with no time reads just *.
    QStringList startTimes() const
    {
        QStringList times;
        const DayItemsModel *items = screen.view->items();
        for (int row = 0; row < items->rowCount(); ++row) {
            const QModelIndex index = items->index(row);
            times << items->data(index, DayItemsModel::StartTimeTextRole).toString()
                    + (items->data(index, DayItemsModel::CancelledTodayRole).toBool() ? QStringLiteral("*")
                                                                                      : QString());
        }
        return times;
    }

    QString itemId(int row) const
    {
        return screen.view->items()->data(screen.view->items()->index(row), DayItemsModel::ItemIdRole).toString();
    }

    // Acts as the real timer would: moves the clock to the instant the controller asked for, then
    // fires.
    void wakeUpWhenAsked()
    {
        // A failed QVERIFY returns only from this helper, skipping the dereference below; the test
        // is already marked failed.
        QVERIFY(wakeUp.armedFor());
        screen.clock.set(*wakeUp.armedFor());
        wakeUp.fire();
    }

    ScreenFixture screen;
    RecordingWakeUpTimer wakeUp;
    std::unique_ptr<SchoolLifeController> controller;
};

} // namespace

using namespace Qt::StringLiterals;

class TestSchoolLifeController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Offsets are in seconds, negative meaning the bell rings early; both settings are written to
    // the store as text.
    void bellOffsetAndReminder()
    {
        Rig rig;
        QSignalSpy changed(rig.controller.get(), &SchoolLifeController::settingsChanged);
        QCOMPARE(rig.controller->bellOffsetText(), QStringLiteral("звонок вовремя"));

        // 40 s early moves every start back: 08:30 becomes 08:29:20, and the times are shown with
        // seconds.
        rig.controller->setBellOffsetSeconds(-40);
        QCOMPARE(rig.controller->bellOffsetText(), QStringLiteral("звонок на 40 с раньше"));
        QCOMPARE(rig.screen.settings.string(SchoolLifeStore::bellOffsetKey), QStringLiteral("-40"));
        QCOMPARE(rig.startTimes(),
                 (QStringList{QStringLiteral("08:29:20"), QStringLiteral("09:14:20"), QStringLiteral("09:24:20")}));
        rig.controller->setBellOffsetSeconds(75);
        QCOMPARE(rig.controller->bellOffsetText(), QStringLiteral("звонок на 75 с позже"));
        // 301 s is past the 300 s that calibration also holds to, so the setter ignores it and 75
        // stays.
        rig.controller->setBellOffsetSeconds(301);
        QCOMPARE(rig.controller->bellOffsetSeconds(), 75);

        rig.controller->setLessonReminderMinutes(2);
        // 4 is refused, so 2 stays both in the controller and in the store.
        rig.controller->setLessonReminderMinutes(4);
        QCOMPARE(rig.controller->lessonReminderMinutes(), 2);
        QCOMPARE(rig.screen.settings.string(SchoolLifeStore::reminderKey), QStringLiteral("2"));
        // Only accepted changes emit: -40, 75 and the reminder of 2; the refused 301 and 4 emit
        // nothing.
        QCOMPARE(changed.count(), 3);
        // A choice of 0 minutes is the switched-off reminder.
        QCOMPARE(SchoolLifeController::reminderChoiceText(0), QStringLiteral("Выключено"));
        QCOMPARE(SchoolLifeController::reminderChoiceText(5), QStringLiteral("За 5 мин"));
    }

    void daysOff_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("field"); // where the error shows
        QTest::newRow("a range") << QStringLiteral("2026-12-29") << QStringLiteral("2027-01-08") << QString()
                                 << QString();
        QTest::newRow("one day") << QStringLiteral("2026-12-29") << QStringLiteral("2026-12-29") << QString()
                                 << QString();
        QTest::newRow("as the screens write dates")
            << QStringLiteral("29.12.2026") << QStringLiteral(" 8.1.2027 ") << QString() << QString();
        // An empty end means a one-day range that ends on its start.
        QTest::newRow("no end: the one day") << QStringLiteral("29.12.2026") << QString() << QString() << QString();
        // A reversed range is blamed on the end field.
        QTest::newRow("ends before it starts") << QStringLiteral("2027-01-08") << QStringLiteral("2026-12-29")
                                               << QStringLiteral("Конец раньше начала") << QStringLiteral("end");
        // A date that does not exist is refused like text that is no date at all.
        QTest::newRow("no such date") << QStringLiteral("2027-02-30") << QStringLiteral("2027-03-01")
                                      << QStringLiteral("Неверная дата") << QStringLiteral("start");
        QTest::newRow("not a date") << QStringLiteral("завтра") << QStringLiteral("2027-03-01")
                                    << QStringLiteral("Неверная дата") << QStringLiteral("start");
        // A missing start is reported as a bad date in the start field.
        QTest::newRow("no start") << QString() << QStringLiteral("01.03.2027") << QStringLiteral("Неверная дата")
                                  << QStringLiteral("start");
        QTest::newRow("the end not a date") << QStringLiteral("01.03.2027") << QStringLiteral("31.02.2027")
                                            << QStringLiteral("Неверная дата") << QStringLiteral("end");
    }

    void daysOff()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, error);
        QFETCH(QString, field);
        Rig rig;
        // The field lookup agrees with the error addDaysOff gives for the same input, and both are
        // empty when the range is accepted.
        QCOMPARE(rig.controller->daysOffProblemField(start, end), field);
        QCOMPARE(rig.controller->addDaysOff(start, end, QStringLiteral(" Зимние каникулы ")), error);
        // A refused range adds nothing and leaves the days-off key unwritten.
        QCOMPARE(rig.controller->daysOff().size(), error.isEmpty() ? 1 : 0);
        QCOMPARE(rig.screen.settings.contains(SchoolLifeStore::daysOffKey), error.isEmpty());
        if (!error.isEmpty())
            return;
        const QVariantMap range = rig.controller->daysOff().constFirst().toMap();
        // Stored as ISO dates whichever way they were typed.
        static const QHash<QString, QString> stored{{u"29.12.2026"_s, u"2026-12-29"_s},
                                                    {u" 8.1.2027 "_s, u"2027-01-08"_s}};
        // Typed forms map to their ISO form through the table; ISO input is not in it and maps to
        // itself as the default.
        QCOMPARE(range.value(QStringLiteral("start")).toString(), stored.value(start, start));
        // With no end the stored end is the start, in ISO.
        QCOMPARE(range.value(QStringLiteral("end")).toString(), stored.value(end.isEmpty() ? start : end, end));
        // The name is stored trimmed.
        QCOMPARE(range.value(QStringLiteral("name")).toString(), QStringLiteral("Зимние каникулы"));
        // With one range, index 1 is out of range and ignored.
        rig.controller->removeDaysOff(1);
        QCOMPARE(rig.controller->daysOff().size(), 1);
        rig.controller->removeDaysOff(0);
        QVERIFY(rig.controller->daysOff().isEmpty());
    }

    // The list model Настройки draws follows the days off: one range added
    // or removed is that row coming or going (a view keeps its place), any
    // other change a reset; a very long name is cut for display.
    void daysOffListFollowsTheStore()
    {
        Rig rig;
        DaysOffListModel *list = rig.controller->daysOffList();
        QSignalSpy inserted(list, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(list, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(list, &QAbstractItemModel::modelReset);
        const auto text
            = [list](int row) { return list->data(list->index(row), DaysOffListModel::TextRole).toString(); };

        // A one-day range with no name, added first.
        QCOMPARE(rig.controller->addDaysOff(QStringLiteral("2027-03-08"), QStringLiteral("2027-03-08"), QString()),
                 QString());
        QCOMPARE(rig.controller->addDaysOff(QStringLiteral("2026-12-29"), QStringLiteral("2027-01-08"),
                                            QStringLiteral("Зимние")),
                 QString());
        QCOMPARE(list->count(), 2);
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(inserted.last().at(1).toInt(), 0); // in order of the start: before 8 March
        // A range shows both dates joined by a dash, and the name after a dot.
        QCOMPARE(text(0), QStringLiteral("29.12.2026 — 08.01.2027 · Зимние"));
        // One day and no name: the single date alone.
        QCOMPARE(text(1), QStringLiteral("08.03.2027"));

        // Removing one range is a single rowsRemoved at its row and no reset.
        rig.controller->removeDaysOff(0);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.last().at(1).toInt(), 0);
        QCOMPARE(text(0), QStringLiteral("08.03.2027"));
        QCOMPARE(reset.count(), 0);

        const QString longName(100000, QLatin1Char('x'));
        // Replacing the whole list, here with two ranges at once, is not one row coming or going,
        // so the model resets.
        rig.screen.schoolLife.setDaysOff(
            {{QDate(2027, 5, 1), QDate(2027, 5, 1), longName}, {QDate(2027, 5, 9), QDate(2027, 5, 9), QString()}});
        QCOMPARE(reset.count(), 1);
        QCOMPARE(list->count(), 2);
        // The name of 100000 characters is cut, so the whole row stays near
        // DisplayText::maximumLength and ends in an ellipsis.
        QVERIFY(text(0).size() <= DisplayText::maximumLength + 20);
        QVERIFY(text(0).endsWith(QChar(0x2026)));
        // A row past the end yields an invalid QVariant.
        QVERIFY(!list->data(list->index(2), DaysOffListModel::TextRole).isValid());
    }

    // What the pupil reads of skipped entries.
    void skippedDaysOffText_data()
    {
        // The entries that could not be read, the path of the saved copy (empty when none was
        // saved), and the sentence the pupil reads.
        QTest::addColumn<QStringList>("skipped");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("text");
        // Nothing skipped gives no text at all.
        QTest::newRow("none") << QStringList() << QString() << QString();
        QTest::newRow("one, kept") << QStringList{QStringLiteral("2027-13-01")}
                                   << QStringLiteral("/home/pupil/days-off-20261212T224200Z.json")
                                   << QStringLiteral("Пропущено записей: 1 (не удалось прочитать: «2027-13-01»). Весь "
                                                     "прежний список сохранён в файле "
                                                     "/home/pupil/days-off-20261212T224200Z.json");
        // Of five entries, the first three are named: the 50 b's are cut to 39 plus an ellipsis
        // and the newline is shown as a space; the other two are only counted.
        QTest::newRow("five, cut, not kept")
            << QStringList{QStringLiteral("a"), QString(50, QLatin1Char('b')), QStringLiteral("c\nd"),
                           QStringLiteral("e"), QStringLiteral("f")}
            << QString()
            << QStringLiteral("Пропущено записей: 5 (не удалось прочитать: «a», «") + QString(39, QLatin1Char('b'))
                + QStringLiteral("…», «c d» и ещё 2). Копию прежнего списка сохранить не удалось.");
    }

    void skippedDaysOffText()
    {
        QFETCH(QStringList, skipped);
        QFETCH(QString, copy);
        QFETCH(QString, text);
        QCOMPARE(SchoolLifeText::skippedDaysOff(skipped, copy), text);
    }

    // Stored days off with an unreadable entry: the others are shown, and
    // what was skipped is named.
    void skippedDaysOffAreNamed()
    {
        Rig rig;
        // Writes the stored list behind the controller's back: one valid date and one with month
        // 13.
        rig.screen.settings.setData(SchoolLifeStore::daysOffKey, QByteArray(R"(["2027-02-23","2027-13-01"])"));
        QSignalSpy changed(rig.controller.get(), &SchoolLifeController::settingsChanged);
        // Reloading picks up the outside write and emits settingsChanged once.
        rig.screen.schoolLife.reloadIfChangedOutside();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(rig.controller->daysOffList()->count(), 1);
        QCOMPARE(rig.controller->daysOffSkippedText(),
                 QStringLiteral("Пропущено записей: 1 (не удалось прочитать: «2027-13-01»). Копию прежнего списка "
                                "сохранить не удалось."));
        // Without a copy the stored list is not written over by an added day.
        QCOMPARE(rig.controller->addDaysOff(QStringLiteral("2027-03-08"), QStringLiteral("2027-03-08"), QString()),
                 QStringLiteral("Список не сохранён: не удалось сохранить копию прежнего списка"));
        // The stored bytes still hold the unreadable entry, so nothing of it is lost.
        QCOMPARE(rig.screen.settings.data(SchoolLifeStore::daysOffKey), QByteArray(R"(["2027-02-23","2027-13-01"])"));
        QCOMPARE(rig.controller->daysOffList()->count(), 1);
    }

    // Holidays: today says so in the editor, and on the overlay when tracking
    // is started by hand, which still works.
    void holidaysToday()
    {
        // Monday 08:00, half an hour before the first bell.
        Rig rig(mondayAt(8, 0));
        // A range around that Monday, so today falls in the holidays.
        rig.controller->addDaysOff(QStringLiteral("2026-12-12"), QStringLiteral("2026-12-20"), QString());
        QCOMPARE(rig.controller->todayNotes(), QStringList{QStringLiteral("Сегодня каникулы")});
        // Holidays do not stop tracking that is started by hand.
        rig.screen.view->startDayTracking();
        QVERIFY(rig.screen.view->isTrackingActive());
        QCOMPARE(rig.screen.view->overlay()->dayNotes(), QStringList{QStringLiteral("Сегодня каникулы")});
        // Before the first bell the overlay is in its pre-school mode.
        QCOMPARE(rig.screen.view->overlay()->mode(), QStringLiteral("preSchool"));
    }

    // Today's change: the editor's times, the notes, and undoing it.
    void todayOnly()
    {
        Rig rig(mondayAt(8, 0));
        QSignalSpy today(rig.controller.get(), &SchoolLifeController::todayChanged);
        // Monday is index 0.
        QCOMPARE(rig.controller->todayDayIndex(), 0);
        // Refused and returns false: lessons of 45 minutes, the week's own length, with -1 for the
        // break.
        QVERIFY(!rig.controller->setShortenedToday(45, -1));
        // A 61-minute break is refused too.
        QVERIFY(!rig.controller->setShortenedToday(35, 61));
        // Lessons of 35 and breaks of 5 give 08:30 + 35 = 09:05 for the break and 09:05 + 5 =
        // 09:10 for Физика.
        QVERIFY(rig.controller->setShortenedToday(35, 5));
        QCOMPARE(rig.controller->todayOverrideKind(), QStringLiteral("shortened"));
        QCOMPARE(rig.controller->shortenedLessonMinutes(), 35);
        QCOMPARE(rig.controller->shortenedBreakMinutes(), 5);
        QCOMPARE(rig.controller->todayNotes(), QStringList{QStringLiteral("Сегодня: сокращённые уроки")});
        QCOMPARE(rig.startTimes(),
                 (QStringList{QStringLiteral("08:30"), QStringLiteral("09:05"), QStringLiteral("09:10")}));
        // The change is stored with the day it belongs to; todayEndsAtMidnight shows it no longer
        // applies the next day.
        QCOMPARE(rig.screen.settings.data(SchoolLifeStore::todayOverrideKey),
                 QByteArray(R"({"breakMinutes":5,"change":"shortened","date":"2026-12-14","lessonMinutes":35})"));

        // An id that matches no item of today is refused.
        QVERIFY(!rig.controller->cancelItemToday(QUuid::createUuid().toString(), false));
        // Cancelling replaces the shortening, since today holds one change at a time; that is why
        // shortenedLessonMinutes drops to 0.
        QVERIFY(rig.controller->cancelItemToday(rig.itemId(0), true));
        QCOMPARE(rig.controller->todayOverrideKind(), QStringLiteral("cancelled"));
        QCOMPARE(rig.controller->cancelledItemId(), rig.itemId(0));
        QVERIFY(rig.controller->cancelPullsForward());
        QCOMPARE(rig.controller->shortenedLessonMinutes(), 0);
        QCOMPARE(rig.controller->todayNotes(), QStringList{QStringLiteral("Отменено: Алгебра")});
        // Pulled forward, the cancelled Алгебра loses its time and reads *, the break starts at
        // 08:30 and Физика 10 minutes later.
        QCOMPARE(rig.startTimes(),
                 (QStringList{QStringLiteral("*"), QStringLiteral("08:30"), QStringLiteral("08:40")}));
        // Cancelling the same item again without pulling forward is accepted and replaces the
        // previous cancel.
        QVERIFY(rig.controller->cancelItemToday(rig.itemId(0), false));
        // Not pulled forward, Алгебра keeps 08:30 marked as cancelled and the others keep the
        // week's times.
        QCOMPARE(rig.startTimes(),
                 (QStringList{QStringLiteral("08:30*"), QStringLiteral("09:15"), QStringLiteral("09:25")}));

        rig.controller->setDayOffToday();
        QCOMPARE(rig.controller->todayOverrideKind(), QStringLiteral("dayOff"));
        QCOMPARE(rig.controller->todayNotes(), QStringList{QStringLiteral("Сегодня выходной")});

        // Clearing brings back the week's times and leaves no note.
        rig.controller->clearTodayOverride();
        QCOMPARE(rig.controller->todayOverrideKind(), QString());
        QVERIFY(rig.controller->todayNotes().isEmpty());
        QCOMPARE(rig.startTimes(),
                 (QStringList{QStringLiteral("08:30"), QStringLiteral("09:15"), QStringLiteral("09:25")}));
        // Five changes were made above (shortened, two cancels, day off, clear); only a lower
        // bound on emissions is checked.
        QVERIFY(today.count() >= 5);
    }

    // On Tuesday, Monday's tab shows the week's times with the bell offset:
    // today's change and the holidays belong to today's weekday.
    void otherDaysShowTheWeek()
    {
        // Tuesday 08:00, one day after Monday.
        Rig rig(mondayAt(8, 0).addingTimeInterval(86400));
        // The editor still shows Monday's tab.
        QCOMPARE(rig.screen.view->selectedDayIndex(), 0);
        QVERIFY(rig.controller->setShortenedToday(30, 5));
        rig.controller->addDaysOff(QStringLiteral("2026-12-14"), QStringLiteral("2026-12-15"), QString());
        rig.controller->setBellOffsetSeconds(60);
        // Only the offset applies to Monday: 08:30 + 60 s = 08:31, and so on, with neither the
        // shortening nor the holidays.
        QCOMPARE(rig.startTimes(),
                 (QStringList{QStringLiteral("08:31"), QStringLiteral("09:16"), QStringLiteral("09:26")}));
        // Today's notes list the holidays before the change.
        QCOMPARE(rig.controller->todayDayIndex(), 1);
        QCOMPARE(rig.controller->todayNotes(),
                 (QStringList{QStringLiteral("Сегодня каникулы"), QStringLiteral("Сегодня: сокращённые уроки")}));
    }

    // The change is gone after local midnight without anyone touching it:
    // the controller wakes there and the editor's times follow.
    void todayEndsAtMidnight()
    {
        // Monday 22:00, two hours before local midnight; as TZ is UTC, that midnight is one day
        // after mondayAt(0, 0).
        Rig rig(mondayAt(22, 0));
        // -1 keeps the 10-minute break: 08:30, then 08:30 + 30 = 09:00, then 09:00 + 10 = 09:10.
        rig.controller->setShortenedToday(30, -1);
        QCOMPARE(rig.startTimes(),
                 (QStringList{QStringLiteral("08:30"), QStringLiteral("09:00"), QStringLiteral("09:10")}));
        // The controller has a wake-up armed for the next midnight.
        QCOMPARE(rig.wakeUp.armedFor(), std::optional(mondayAt(0, 0).addingTimeInterval(86400)));
        QSignalSpy today(rig.controller.get(), &SchoolLifeController::todayChanged);

        // Firing at midnight makes it Tuesday: todayChanged is emitted once, Monday's change no
        // longer applies, and the times go back to the week's.
        rig.wakeUpWhenAsked();
        QCOMPARE(today.count(), 1);
        QCOMPARE(rig.controller->todayDayIndex(), 1);
        QCOMPARE(rig.controller->todayOverrideKind(), QString());
        QCOMPARE(rig.startTimes(),
                 (QStringList{QStringLiteral("08:30"), QStringLiteral("09:15"), QStringLiteral("09:25")}));
        // The next wake-up is the following midnight.
        QCOMPARE(rig.wakeUp.armedFor(), std::optional(mondayAt(0, 0).addingTimeInterval(2 * 86400)));
    }

    // "Звонок прозвенел" and "Отменить".
    void calibration_data()
    {
        // offsetBefore is set first; tappedAt is when Звонок прозвенел is tapped.
        QTest::addColumn<int>("offsetBefore");
        QTest::addColumn<Instant>("tappedAt");
        QTest::addColumn<int>("offsetAfter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("undoable");

        QTest::newRow("first bell 40 s early")
            << 0 << mondayAt(8, 29, 20) << -40 << QStringLiteral("Звонок сдвинут: звонок на 40 с раньше") << true;
        // The break's bell rings as Алгебра ends at 09:15, so a tap at 09:15:25 gives +25.
        QTest::newRow("the break's bell 25 s late")
            << 0 << mondayAt(9, 15, 25) << 25 << QStringLiteral("Звонок сдвинут: звонок на 25 с позже") << true;
        // With 280 s the first bell is expected at 08:34:40; the tap at 08:35:40 asks for 340 s,
        // held at 300.
        QTest::newRow("held at the limit") << 280 << mondayAt(8, 35, 40) << 300
                                           << QStringLiteral("Сдвиг не больше 5 минут: звонок на 300 с позже") << true;
        // With -40 the bells are expected at 08:29:20 and 09:14:20; 08:50 is over 5 minutes from
        // both, so the offset stays and there is nothing to undo.
        QTest::newRow("no bell within 5 minutes")
            << -40 << mondayAt(8, 50) << -40 << QStringLiteral("Ближайший звонок дальше 5 минут — сдвиг не изменён")
            << false;
    }

    void calibration()
    {
        QFETCH(int, offsetBefore);
        QFETCH(Instant, tappedAt);
        QFETCH(int, offsetAfter);
        QFETCH(QString, text);
        QFETCH(bool, undoable);

        Rig rig(mondayAt(8, 0));
        rig.controller->setBellOffsetSeconds(offsetBefore);
        // Calibration needs a tracked day; a tap before tracking leaves no text.
        QVERIFY(!rig.controller->canCalibrate());
        rig.controller->bellRang(); // not tracking: nothing to hear
        QVERIFY(rig.controller->calibrationText().isEmpty());

        rig.screen.view->startDayTracking();
        QVERIFY(rig.controller->canCalibrate());
        rig.screen.clock.set(tappedAt);
        rig.controller->bellRang();
        QCOMPARE(rig.controller->bellOffsetSeconds(), offsetAfter);
        QCOMPARE(rig.controller->calibrationText(), text);
        QCOMPARE(rig.controller->canUndoCalibration(), undoable);
        // The tracked day moved with it.
        QCOMPARE(rig.screen.tracker.timeRangeItems().constFirst().startTime,
                 mondayAt(8, 30).addingTimeInterval(offsetAfter));

        // Undo puts back the offset from before the tap and hides the text.
        if (undoable) {
            rig.controller->undoCalibration();
            QCOMPARE(rig.controller->bellOffsetSeconds(), offsetBefore);
            QVERIFY(!rig.controller->canUndoCalibration());
            QVERIFY(rig.controller->calibrationText().isEmpty());
        }
    }

    // "Отменить" goes a few seconds after the tap, with the text.
    void undoWindowEnds()
    {
        Rig rig(mondayAt(8, 0));
        rig.screen.view->startDayTracking();
        rig.screen.clock.set(mondayAt(8, 30, 40));
        rig.controller->bellRang();
        // The tap at 08:30:40 gives an offset of 40 and arms a wake-up 8 s later, when Отменить
        // goes away.
        QCOMPARE(rig.wakeUp.armedFor(), std::optional(mondayAt(8, 30, 48)));
        QSignalSpy calibration(rig.controller.get(), &SchoolLifeController::calibrationChanged);
        rig.wakeUpWhenAsked();
        QVERIFY(!rig.controller->canUndoCalibration());
        QVERIFY(rig.controller->calibrationText().isEmpty());
        // The expiry emits calibrationChanged once.
        QCOMPARE(calibration.count(), 1);
        rig.controller->undoCalibration(); // too late: changes nothing
        QCOMPARE(rig.controller->bellOffsetSeconds(), 40);
        // With the undo window gone, the next wake-up is midnight.
        QCOMPARE(rig.wakeUp.armedFor(), std::optional(mondayAt(0, 0).addingTimeInterval(86400)));
    }

    // Every setting at its default: nothing is written, the bells are those
    // of the stored week through the unchanged code paths, and every text the
    // overlay and the editor show is what they showed before.
    void defaultsChangeNothing()
    {
        // Monday 08:20, ten minutes before the first bell.
        Rig rig(mondayAt(8, 20));
        const QByteArray weekBytes = *rig.screen.settings.data(ScheduleStore::saveKey);
        // The write count and the week's bytes are kept to prove that nothing below writes to the
        // settings.
        const int writes = rig.screen.settings.writeCount();
        // Clearing when nothing is set writes nothing and leaves no note.
        rig.controller->clearTodayOverride();
        QVERIFY(rig.controller->todayNotes().isEmpty());
        QCOMPARE(rig.controller->todayOverrideKind(), QString());

        rig.screen.view->startDayTracking();
        rig.screen.notifications.answerAll(true);
        // Delivers queued meta-calls, so work posted through queued connections is done before the
        // comparisons.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        const DaySchedule monday = *rig.screen.storedDay(0);
        // The pending notifications equal the plan computed straight from the stored Monday, with
        // no offset or reminder in between.
        QCOMPARE(rig.screen.notifications.pending(),
                 notificationPlan(calculateTimeRanges(monday, mondayAt(8, 20)), mondayAt(8, 20)));
        // The overlay shows exactly what overlayContent makes of the tracker's state.
        QCOMPARE(rig.screen.view->overlay()->content(),
                 overlayContent(rig.screen.tracker.state(), ContentView::days(), 0));

        QCOMPARE(rig.screen.settings.writeCount(), writes);
        QCOMPARE(*rig.screen.settings.data(ScheduleStore::saveKey), weekBytes);
        // None of the four school-life keys was written.
        for (const QString &key : {SchoolLifeStore::bellOffsetKey, SchoolLifeStore::reminderKey,
                                   SchoolLifeStore::todayOverrideKey, SchoolLifeStore::daysOffKey})
            QVERIFY2(!rig.screen.settings.contains(key), qPrintable(key));
    }
};

QTEST_GUILESS_MAIN(TestSchoolLifeController)
#include "test_school_life_controller.moc"
