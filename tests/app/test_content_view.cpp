/*
 * Drives ContentView and its companions (the sheet flags, the lesson and break draft, the palette
 * and the tracking overlay) through a ScreenFixture, checking both the resulting state and the
 * ordered transcript of events each command leaves. A transcript holds store writes, state
 * announcements, settings writes and haptics, so the order inside every expected list is part of
 * what is checked. Most cases build a screen, clear its event log, run one command and compare
 * screenEvents() with the expected list. Data-driven cases carry Command lambdas through QTest
 * columns. AbcScreen seeds Monday with three known lessons so that positions, order and ids can be
 * traced.
 */
#include "ScreenFixture.h"

#include "app/TrackingOverlayModel.h"
#include "model/Calendar.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

// Registered so that std::optional<QString> can sit in a QTest data column, as the storedRoom
// column of createLesson_data needs.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Each call builds a fresh item through ScheduleItem::create with the book.fill icon; with the
// defaults it is a 45-minute lesson with no room.
ScheduleItem lesson(const QString &title, qint64 minutes = 45, std::optional<QString> room = std::nullopt)
{
    return ScheduleItem::create(ScheduleType::Lesson, title, room, minutes, u"book.fill"_s);
}

// A default week whose Monday holds A, B, C.
struct AbcScreen : ScreenFixture
{
    // Copies the stored Monday, replaces only its items and writes it back, so the first bell and
    // day index stay as stored. The event log is then cleared, so a case's transcript holds only
    // what its own command produced.
    AbcScreen()
    {
        DaySchedule monday = *storedDay(0);
        monday.items = {a, b, c};
        store.updateSchedule(0, monday);
        events.clear();
    }
    // Default member initializers run before the constructor body, so a, b and c already exist
    // when the body puts them into Monday.
    ScheduleItem a = lesson(u"A"_s), b = lesson(u"B"_s), c = lesson(u"C"_s);
};

// Holds entries for day indices 0, 2, 3 and 4 only, with no Tuesday (index 1), all sharing the
// default first bell and only Monday holding a lesson; aDayTheStoredWeekLacks selects the missing
// day.
Week weekWithoutTuesday()
{
    const Instant bell = Calendar::defaultFirstBell().value();
    return {DaySchedule{0, bell, {lesson(u"Math"_s)}}, DaySchedule{2, bell, {}}, DaySchedule{3, bell, {}},
            DaySchedule{4, bell, {}}};
}

using Command = std::function<void(ScreenFixture &)>;

} // namespace

// Lets a std::function taking the fixture travel through QTest columns, so each data row can carry
// the command it runs.
Q_DECLARE_METATYPE(Command)

class TestContentView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What a screen reader says for a tab or an icon tile lines up with what
    // is shown: one spelt-out name per day and per icon, none repeated.
    void spokenNamesMatchWhatIsShown()
    {
        // One spoken name per tab, and the first and last spoken names belong to the first and
        // last tabs.
        QCOMPARE(ContentView::dayNames().size(), ContentView::days().size());
        QCOMPARE(ContentView::dayNames().constFirst(), u"Понедельник"_s);
        QCOMPARE(ContentView::dayNames().constLast(), u"Пятница"_s);
        const QStringList icons = ContentView::lessonIconNames();
        QCOMPARE(icons.size(), ContentView::lessonIcons().size());
        // The spoken name is looked up by the position of book.fill in lessonIcons, so both lists
        // must keep the same order for this to hold.
        QCOMPARE(icons.at(ContentView::lessonIcons().indexOf(u"book.fill"_s)), u"Книга"_s);
        // A QSet drops duplicates, so equal sizes means no two icons share a spoken name.
        QCOMPARE(QSet<QString>(icons.begin(), icons.end()).size(), icons.size());
    }

    // "A sheet is up" changes only when the first sheet (or the time picker)
    // opens or the last one closes, whichever they are.
    void showingSheetFollowsEverySheet()
    {
        ScreenFixture screen;
        SheetFlags &flags = screen.sheets;
        QSignalSpy changed(&flags, &SheetFlags::showingSheetChanged);
        // Pointers to the six bool setters, called through flags.*sheet, so one loop checks every
        // sheet and the time picker alike.
        void (SheetFlags::*const sheets[])(bool) = {
            &SheetFlags::setShowingAddLessonSheet, &SheetFlags::setShowingAddBreakSheet,
            &SheetFlags::setShowingInfoSheet,      &SheetFlags::setShowingSettingsSheet,
            &SheetFlags::setShowingCopyDaySheet,   &SheetFlags::setShowingTimePicker,
        };
        // For each sheet, opening emits once, opening again emits nothing (the count stays 1), and
        // closing emits the second change: showingSheetChanged fires only when the combined value
        // flips.
        for (const auto sheet : sheets) {
            changed.clear();
            (flags.*sheet)(true);
            QCOMPARE(screen.sheets.showingSheet(), true);
            (flags.*sheet)(true);
            QCOMPARE(changed.size(), 1);
            (flags.*sheet)(false);
            QCOMPARE(screen.sheets.showingSheet(), false);
            QCOMPARE(changed.size(), 2);
        }
        // Overlapping sheets: closing the first while the info sheet is still up keeps
        // showingSheet true with no signal; only closing the last one emits.
        changed.clear();
        screen.sheets.setShowingAddLessonSheet(true);
        screen.sheets.setShowingInfoSheet(true);
        screen.sheets.setShowingAddLessonSheet(false);
        QCOMPARE(screen.sheets.showingSheet(), true);
        QCOMPARE(changed.size(), 1);
        screen.sheets.setShowingInfoSheet(false);
        QCOMPARE(changed.size(), 2);
    }

    void startsOnMondayWithEverythingClosed()
    {
        // A Saturday: the day of the week plays no part in the first selection.
        ScreenFixture screen(std::nullopt, ScreenFixture::monday().addingTimeInterval(5 * 86400));
        ContentView &view = *screen.view;
        QCOMPARE(view.selectedDayIndex(), 0);
        QCOMPARE(view.days().at(view.selectedDayIndex()), u"Пн"_s);
        QCOMPARE(screen.sheets.showingAddLessonSheet(), false);
        QCOMPARE(screen.sheets.showingAddBreakSheet(), false);
        QCOMPARE(screen.sheets.showingInfoSheet(), false);
        QCOMPARE(screen.sheets.showingSettingsSheet(), false);
        QCOMPARE(screen.draft.newLessonTitle(), QString());
        QCOMPARE(screen.draft.newLessonRoom(), QString());
        // These draft defaults (45-minute lesson, book.fill, 10-minute break) are the values the
        // open commands restore in openCommandsResetOnlyTheirOwnValues.
        QCOMPARE(screen.draft.newLessonDuration(), 45);
        QCOMPARE(screen.draft.newLessonIcon(), u"book.fill"_s);
        QCOMPARE(screen.draft.newBreakDuration(), 10);
        QCOMPARE(view.days(), (QStringList{u"Пн"_s, u"Вт"_s, u"Ср"_s, u"Чт"_s, u"Пт"_s}));
        // The icon picker offers 14 names, from book.fill to brain.head.profile.
        QCOMPARE(view.lessonIcons().size(), 14);
        QCOMPARE(view.lessonIcons().constFirst(), u"book.fill"_s);
        QCOMPARE(view.lessonIcons().constLast(), u"brain.head.profile"_s);
        QCOMPARE(view.hasItems(), false);
        // The default first bell is 08:30; the tracking and first-bell cases measure their offsets
        // from it.
        QCOMPARE(view.firstBellText(), u"08:30"_s);
        QCOMPARE(view.firstBellHour(), 8);
        QCOMPARE(view.firstBellMinute(), 30);
        QCOMPARE(view.isTrackingActive(), false);
        QCOMPARE(screen.palette.appThemeColor(), u"blue"_s);
        QCOMPARE(screen.palette.colorSchemeText(), u"light"_s);
        QCOMPARE(view.animation().value(u"kind"_s).toString(), u"none"_s);
        QCOMPARE(view.overlay()->mode(), u"idle"_s);
        QCOMPARE(view.overlay()->dayLabel(), u"Пн — Расписание"_s);
        QCOMPARE(view.items()->rowCount(), 0);
        // The default week was created and saved once; nothing else was written.
        QCOMPARE(screen.settings.writeCount(), 1);
    }

    void movesAndDeletes_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("expectedOrder");
        QTest::addColumn<QStringList>("expectedEvents");

        // Both transcripts replace the whole day in the store, then announce one card change, then
        // write weekly_schedule_v1. A move ends with a light haptic, a delete with a medium one.
        const QStringList moved{u"store: replace day"_s, u"state: card moved"_s, u"settings: set weekly_schedule_v1"_s,
                                u"haptic: light"_s};
        const QStringList deleted{u"store: replace day"_s, u"state: card removed"_s,
                                  u"settings: set weekly_schedule_v1"_s, u"haptic: medium"_s};
        // moveItemUp(2) swaps C with the item above it, giving ACB; moveItemDown(0) swaps A with
        // B, giving BAC; deleteItem(1) drops B.
        QTest::newRow("up 2") << Command([](ScreenFixture &s) { s.view->moveItemUp(2); }) << u"ACB"_s << moved;
        QTest::newRow("down 0") << Command([](ScreenFixture &s) { s.view->moveItemDown(0); }) << u"BAC"_s << moved;
        QTest::newRow("delete 1") << Command([](ScreenFixture &s) { s.view->deleteItem(1); }) << u"AC"_s << deleted;
        // Moves at either edge, and any index outside 0..2, leave ABC and produce no event at all,
        // not even a haptic.
        QTest::newRow("up 0: nothing") << Command([](ScreenFixture &s) { s.view->moveItemUp(0); }) << u"ABC"_s
                                       << QStringList();
        QTest::newRow("down at the last: nothing")
            << Command([](ScreenFixture &s) { s.view->moveItemDown(2); }) << u"ABC"_s << QStringList();
        QTest::newRow("up past the end: nothing")
            << Command([](ScreenFixture &s) { s.view->moveItemUp(3); }) << u"ABC"_s << QStringList();
        QTest::newRow("down before the start: nothing")
            << Command([](ScreenFixture &s) { s.view->moveItemDown(-1); }) << u"ABC"_s << QStringList();
        QTest::newRow("delete past the end: nothing")
            << Command([](ScreenFixture &s) { s.view->deleteItem(3); }) << u"ABC"_s << QStringList();
        QTest::newRow("delete before the start: nothing")
            << Command([](ScreenFixture &s) { s.view->deleteItem(-1); }) << u"ABC"_s << QStringList();
    }
    void movesAndDeletes()
    {
        QFETCH(Command, command);
        QFETCH(QString, expectedOrder);
        QFETCH(QStringList, expectedEvents);

        AbcScreen screen;
        const QList<ScheduleItem> original{screen.a, screen.b, screen.c};
        // The command runs on a fresh AbcScreen whose event log is already empty.
        command(screen);

        QVERIFY(compareTranscripts(screen.screenEvents(), expectedEvents));
        // The whole day reached the store; every remaining item kept its id and fields.
        QList<ScheduleItem> expected;
        // Each letter picks an original item by its offset from 'A': for "ACB", 'C' - 'A' = 2
        // selects screen.c in the second place.
        for (const QChar letter : expectedOrder)
            expected << original.at(letter.unicode() - u'A');
        // The stored day, the item model and currentDaySchedule must all hold the same list in the
        // same order.
        QCOMPARE(screen.storedDay(0)->items, expected);
        QCOMPARE(screen.view->items()->items(), expected);
        QCOMPARE(screen.view->currentDaySchedule().items, expected);
    }

    void singleItemDay()
    {
        ScreenFixture screen;
        DaySchedule monday = *screen.storedDay(0);
        monday.items = {lesson(u"Only"_s)};
        screen.store.updateSchedule(0, monday);
        QCOMPARE(screen.view->hasItems(), true);
        screen.events.clear();

        // With one item, moving up or down has nowhere to go and leaves no event.
        screen.view->moveItemUp(0);
        screen.view->moveItemDown(0);
        QVERIFY(compareTranscripts(screen.screenEvents(), {}));

        // Deleting the last item announces a card reset and hasItems false, not a single card
        // removal.
        screen.view->deleteItem(0);
        QVERIFY(compareTranscripts(screen.screenEvents(),
                                   {u"store: replace day"_s, u"state: cards reset"_s, u"state: hasItems false"_s,
                                    u"settings: set weekly_schedule_v1"_s, u"haptic: medium"_s}));
        QCOMPARE(screen.view->hasItems(), false);
        QVERIFY(screen.storedDay(0)->items.isEmpty());
    }

    void firstBellKeepsTheDateAndTakesThePickedTime()
    {
        ScreenFixture screen;
        const Instant before = screen.storedDay(0)->firstBellTime;
        // Only the hour and minute change: 09:05 minus the stored 08:30 is 35 minutes, 2100
        // seconds, so the date part stays.
        screen.view->setFirstBellTime(9, 5);
        const Instant after = screen.storedDay(0)->firstBellTime;
        QCOMPARE(Calendar::hourMinute(after), (Calendar::HourMinute{9, 5}));
        QCOMPARE(after - before, 35.0 * 60); // same date as the stored 08:30
        QCOMPARE(screen.view->firstBellText(), u"09:05"_s);
        QVERIFY(compareTranscripts(screen.screenEvents(),
                                   {u"store: replace day"_s, u"state: firstBell 09:05"_s,
                                    u"settings: set weekly_schedule_v1"_s, u"haptic: light"_s}));

        // Every change the picker reports is stored and felt, also an unchanged one.
        screen.events.clear();
        // Setting the same time again still replaces the day, writes the settings and plays the
        // haptic, but no firstBell announcement follows, since the shown text does not change.
        screen.view->setFirstBellTime(9, 5);
        QVERIFY(
            compareTranscripts(screen.screenEvents(),
                               {u"store: replace day"_s, u"settings: set weekly_schedule_v1"_s, u"haptic: light"_s}));

        // An instant as delivered is stored as it is.
        const Instant exact = ScreenFixture::monday(10, 17).addingTimeInterval(12.25);
        screen.view->setFirstBellTime(exact);
        QCOMPARE(screen.storedDay(0)->firstBellTime, exact);
    }

    void firstBellOutsideTheClockIsRefused_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        // Hours outside 0..23 and minutes outside 0..59.
        QTest::newRow("hour 24") << 24 << 0;
        QTest::newRow("hour -1") << -1 << 0;
        QTest::newRow("minute 60") << 8 << 60;
    }
    void firstBellOutsideTheClockIsRefused()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        ScreenFixture screen;
        // A refused time writes nothing, announces nothing and plays no haptic, and the shown
        // first bell stays 08:30.
        screen.view->setFirstBellTime(hour, minute);
        QVERIFY(compareTranscripts(screen.screenEvents(), {}));
        QCOMPARE(screen.view->firstBellText(), u"08:30"_s);
    }

    // A typed first bell goes the wheels' way when it exists; a refused one
    // comes back with its reason and touches nothing.
    void typedFirstBell()
    {
        ScreenFixture screen;
        const Instant before = screen.storedDay(0)->firstBellTime;
        // An empty string means accepted. "0800" becomes 08:00, 30 minutes before the stored 08:30
        // on the same date, and it leaves the same transcript as the wheels.
        QCOMPARE(screen.view->typeFirstBellTime(u"0800"_s), QString());
        QCOMPARE(screen.view->firstBellText(), u"08:00"_s);
        QCOMPARE(screen.storedDay(0)->firstBellTime - before, -30.0 * 60); // same date as the stored 08:30
        QVERIFY(compareTranscripts(screen.screenEvents(),
                                   {u"store: replace day"_s, u"state: firstBell 08:00"_s,
                                    u"settings: set weekly_schedule_v1"_s, u"haptic: light"_s}));

        screen.events.clear();
        // Each refusal names its reason: an hour of 25, a minute of 60, or text that is not a time
        // at all.
        QCOMPARE(screen.view->typeFirstBellTime(u"25:00"_s), u"Нет такого времени: часы — от 00 до 23"_s);
        QCOMPARE(screen.view->typeFirstBellTime(u"0860"_s), u"Нет такого времени: минуты — от 00 до 59"_s);
        QCOMPARE(screen.view->typeFirstBellTime(u"восемь"_s), u"Введите время как 08:00 или 0800"_s);
        // The time already set is taken without a store write.
        QCOMPARE(screen.view->typeFirstBellTime(u"8:00"_s), QString());
        QVERIFY(compareTranscripts(screen.screenEvents(), {}));
        QCOMPARE(screen.view->firstBellText(), u"08:00"_s);
    }

    void openCommandsResetOnlyTheirOwnValues()
    {
        ScreenFixture screen;
        ContentView &view = *screen.view;
        view.openAddLessonSheet();
        screen.draft.setNewLessonTitle(u"Алгебра"_s);
        screen.draft.setNewLessonRoom(u"12"_s);
        screen.draft.setNewLessonDurationFromSlider(60);
        screen.draft.chooseLessonIcon(u"pencil"_s);
        // Clearing the flag directly stands for closing the sheet by swiping, which does not go
        // through the view.
        screen.sheets.setShowingAddLessonSheet(false); // abandoned by a swipe
        screen.draft.setNewBreakDuration(25);

        screen.events.clear();
        // Opening the break sheet resets only the break duration (25 back to 10) and leaves the
        // abandoned lesson draft as typed. The reset is announced before the light haptic, and the
        // sheet shows last.
        view.openAddBreakSheet();
        QCOMPARE(screen.draft.newBreakDuration(), 10);
        QCOMPARE(screen.draft.newLessonTitle(), u"Алгебра"_s);
        QCOMPARE(screen.draft.newLessonRoom(), u"12"_s);
        QCOMPARE(screen.draft.newLessonDuration(), 60);
        QCOMPARE(screen.draft.newLessonIcon(), u"pencil"_s);
        QVERIFY(compareTranscripts(
            screen.screenEvents(),
            {u"state: newBreakDuration 10"_s, u"haptic: light"_s, u"state: showingAddBreakSheet true"_s}));

        screen.events.clear();
        // Opening the lesson sheet restores all four lesson fields, each announced because each
        // changed, then plays the haptic, then shows the sheet.
        view.openAddLessonSheet();
        QCOMPARE(screen.draft.newLessonTitle(), QString());
        QCOMPARE(screen.draft.newLessonRoom(), QString());
        QCOMPARE(screen.draft.newLessonDuration(), 45);
        QCOMPARE(screen.draft.newLessonIcon(), u"book.fill"_s);
        QVERIFY(compareTranscripts(screen.screenEvents(),
                                   {u"state: newLessonTitle"_s, u"state: newLessonRoom"_s,
                                    u"state: newLessonDuration 45"_s, u"state: newLessonIcon book.fill"_s,
                                    u"haptic: light"_s, u"state: showingAddLessonSheet true"_s}));
    }

    // Which feedback each command plays, and whether before or after its changes.
    void hapticOrder_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QStringList>("expectedEvents");

        // Tuesday of the default week is empty, so switching to it resets the cards and drops
        // hasItems; the haptic comes after these changes.
        QTest::newRow("select another day") << Command([](ScreenFixture &s) { s.view->selectDay(1); })
                                            << QStringList{u"state: selectedDayIndex 1"_s, u"state: cards reset"_s,
                                                           u"state: hasItems false"_s, u"haptic: light"_s};
        // Selecting the day already shown changes nothing but still plays the light haptic.
        QTest::newRow("select the same day: only the haptic")
            << Command([](ScreenFixture &s) { s.view->selectDay(0); }) << QStringList{u"haptic: light"_s};
        // Index 5 is past the five tabs and is ignored without any feedback.
        QTest::newRow("select a day that has no tab: nothing")
            << Command([](ScreenFixture &s) { s.view->selectDay(5); }) << QStringList{};
        // Open commands play their haptic before the sheet flag changes.
        QTest::newRow("open the about sheet") << Command([](ScreenFixture &s) { s.view->openInfoSheet(); })
                                              << QStringList{u"haptic: light"_s, u"state: showingInfoSheet true"_s};
        // The first entry comes from the setup's direct setter; the close command then plays its
        // haptic before clearing the flag.
        QTest::newRow("close it with the button") << Command([](ScreenFixture &s) {
            s.sheets.setShowingInfoSheet(true);
            s.view->closeInfoSheet();
        }) << QStringList{u"state: showingInfoSheet true"_s, u"haptic: light"_s, u"state: showingInfoSheet false"_s};
        QTest::newRow("open the settings sheet")
            << Command([](ScreenFixture &s) { s.view->openSettingsSheet(); })
            << QStringList{u"haptic: light"_s, u"state: showingSettingsSheet true"_s};
        QTest::newRow("close it with its button")
            << Command([](ScreenFixture &s) {
                   s.sheets.setShowingSettingsSheet(true);
                   s.view->closeSettingsSheet();
               })
            << QStringList{u"state: showingSettingsSheet true"_s, u"haptic: light"_s,
                           u"state: showingSettingsSheet false"_s};
        // Choosing an icon announces the new icon first and plays the haptic after it.
        QTest::newRow("choose an icon") << Command([](ScreenFixture &s) { s.draft.chooseLessonIcon(u"flask.fill"_s); })
                                        << QStringList{u"state: newLessonIcon flask.fill"_s, u"haptic: light"_s};
        // A theme choice plays its medium haptic first, writes app_theme_color, then announces the
        // colour, the palette and the swatches.
        QTest::newRow("choose a theme") << Command([](ScreenFixture &s) { s.palette.chooseTheme(u"pink"_s); })
                                        << QStringList{u"haptic: medium"_s, u"settings: set app_theme_color"_s,
                                                       u"state: appThemeColor pink"_s, u"state: palette"_s,
                                                       u"state: themeSwatches"_s};
        // Choosing the theme already chosen plays the haptic and writes the setting each time, but
        // announces nothing, since no colour changes.
        QTest::newRow("choose the chosen theme: felt and written again")
            << Command([](ScreenFixture &s) {
                   s.palette.chooseTheme(u"blue"_s);
                   s.palette.chooseTheme(u"blue"_s);
               })
            << QStringList{u"haptic: medium"_s, u"settings: set app_theme_color"_s, u"haptic: medium"_s,
                           u"settings: set app_theme_color"_s};
        // The first two entries come from the setup. Creating then stores the day, inserts the
        // card, writes the settings and plays a medium haptic, and closes the sheet last.
        QTest::newRow("create a lesson") << Command([](ScreenFixture &s) {
            s.sheets.setShowingAddLessonSheet(true);
            s.draft.setNewLessonTitle(u"Химия"_s);
            s.view->createLesson();
        })
                                         << QStringList{u"state: showingAddLessonSheet true"_s,
                                                        u"state: newLessonTitle"_s,
                                                        u"store: replace day"_s,
                                                        u"state: card inserted"_s,
                                                        u"settings: set weekly_schedule_v1"_s,
                                                        u"haptic: medium"_s,
                                                        u"state: showingAddLessonSheet false"_s};
        // Without createLesson nothing is stored and no medium haptic plays. Opening announces no
        // reset, since the draft already holds the defaults; the light haptic is the open
        // command's own.
        QTest::newRow("swipe the lesson sheet away: no feedback, nothing added")
            << Command([](ScreenFixture &s) {
                   s.view->openAddLessonSheet();
                   s.draft.setNewLessonTitle(u"Химия"_s);
                   s.sheets.setShowingAddLessonSheet(false);
               })
            << QStringList{u"haptic: light"_s, u"state: showingAddLessonSheet true"_s, u"state: newLessonTitle"_s,
                           u"state: showingAddLessonSheet false"_s};
        // A break follows the same order as a lesson, with its sheet closing last.
        QTest::newRow("create a break") << Command([](ScreenFixture &s) {
            s.sheets.setShowingAddBreakSheet(true);
            s.view->createBreak();
        }) << QStringList{u"state: showingAddBreakSheet true"_s,
                          u"store: replace day"_s,
                          u"state: card inserted"_s,
                          u"settings: set weekly_schedule_v1"_s,
                          u"haptic: medium"_s,
                          u"state: showingAddBreakSheet false"_s};
    }
    void hapticOrder()
    {
        QFETCH(Command, command);
        QFETCH(QStringList, expectedEvents);
        // Each row runs on its own fresh AbcScreen, so rows cannot affect one another.
        AbcScreen screen;
        command(screen);
        QVERIFY(compareTranscripts(screen.screenEvents(), expectedEvents));
    }

    void trackingStartsWithACopyTakenAtThatMoment()
    {
        AbcScreen screen;
        ContentView &view = *screen.view;
        // Starting takes a copy of the selected day as it is at this moment; the tracker works
        // from that copy afterwards.
        view.startDayTracking();
        QCOMPARE(view.isTrackingActive(), true);
        QStringList seen = screen.screenEvents();
        // The tracker's change is announced before the success feedback, which comes last.
        QCOMPARE(seen.constLast(), u"haptic: success"_s);
        QCOMPARE(seen.count(u"haptic: success"_s), 1);
        QVERIFY(seen.indexOf(u"state: isTrackingActive true"_s) >= 0);
        QVERIFY(seen.indexOf(u"state: isTrackingActive true"_s) < seen.indexOf(u"haptic: success"_s));
        // 07:00 on a day whose first bell is 08:30: the overlay waits for the first lesson.
        QCOMPARE(view.overlay()->mode(), u"preSchool"_s);
        // The countdown runs to the 08:30 first bell, an hour and a half ahead, and the overlay
        // names A, the first item, as the one to come.
        QCOMPARE(view.overlay()->countdownText(), u"01:30:00"_s);
        QCOMPARE(view.overlay()->itemTitle(), u"A"_s);

        // Edits after the start stay with the store until tracking starts again.
        view.deleteItem(0);
        QCOMPARE(screen.storedDay(0)->items.size(), 2);
        QCOMPARE(screen.tracker.currentSchedule()->items, (QList<ScheduleItem>{screen.a, screen.b, screen.c}));

        screen.events.clear();
        view.stopDayTracking();
        QCOMPARE(view.isTrackingActive(), false);
        seen = screen.screenEvents();
        // Stopping ends with a single medium haptic and returns the overlay to idle.
        QCOMPARE(seen.constLast(), u"haptic: medium"_s);
        QCOMPARE(seen.count(u"haptic: medium"_s), 1);
        QVERIFY(seen.indexOf(u"state: isTrackingActive false"_s) >= 0);
        QCOMPARE(view.overlay()->mode(), u"idle"_s);

        // A new start copies the store again, so the earlier delete of A now shows in the tracked
        // day.
        view.startDayTracking();
        QCOMPARE(screen.tracker.currentSchedule()->items, (QList<ScheduleItem>{screen.b, screen.c}));
        // Tracking is stopped so the case ends with no tracking running.
        view.stopDayTracking();
    }

    void aDayTheStoredWeekLacks()
    {
        ScreenFixture screen(weekWithoutTuesday());
        ContentView &view = *screen.view;
        // The stored week and the write count are kept to show later that none of the edits below
        // changed them.
        const Week stored = screen.store.schedules();
        const int writes = screen.settings.writeCount();

        // Tuesday has no entry in the stored week, so the view builds a day on each read: day
        // index 1, no items, and the clock's current instant as its first bell.
        view.selectDay(1);
        DaySchedule shown = view.currentDaySchedule();
        QCOMPARE(shown.dayOfWeek, 1);
        QVERIFY(shown.items.isEmpty());
        QCOMPARE(shown.firstBellTime, screen.clock.now());
        QCOMPARE(view.hasItems(), false);
        // Not kept anywhere: the next read is made with the next instant.
        screen.clock.advance(61);
        QCOMPARE(view.currentDaySchedule().firstBellTime, screen.clock.now());

        screen.events.clear();
        // Each edit plays its feedback and flips its sheet flags, but no store replacement or
        // settings write appears. Opening the break sheet announces no reset, since its duration
        // is already 10, and createLesson closes no sheet, since that sheet was never open.
        view.setFirstBellTime(10, 0);
        view.openAddBreakSheet();
        view.createBreak();
        screen.draft.setNewLessonTitle(u"Физика"_s);
        view.createLesson();
        // The edits were handed over and dropped; each still played its feedback.
        QCOMPARE(screen.store.schedules(), stored);
        QCOMPARE(screen.settings.writeCount(), writes);
        QVERIFY(compareTranscripts(screen.screenEvents(),
                                   {u"haptic: light"_s, u"haptic: light"_s, u"state: showingAddBreakSheet true"_s,
                                    u"haptic: medium"_s, u"state: showingAddBreakSheet false"_s,
                                    u"state: newLessonTitle"_s, u"haptic: medium"_s}));
        // The created break and lesson do not show up on the built Tuesday either.
        QVERIFY(view.currentDaySchedule().items.isEmpty());
    }

    void createLesson_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("room");
        QTest::addColumn<bool>("added");
        QTest::addColumn<std::optional<QString>>("storedRoom");

        // Titles made only of spaces, tabs, no-break, em or ideographic spaces are refused.
        QTest::newRow("empty title") << QString() << u"1"_s << false << std::optional<QString>();
        QTest::newRow("three blanks") << u"   "_s << QString() << false << std::optional<QString>();
        QTest::newRow("tab") << u"\t"_s << QString() << false << std::optional<QString>();
        QTest::newRow("no-break space") << u"\u00A0"_s << QString() << false << std::optional<QString>();
        QTest::newRow("em and ideographic spaces")
            << u"\u2003\u3000 \t"_s << QString() << false << std::optional<QString>();
        // A lone line break counts as a title. A title with blanks around it is stored untrimmed.
        // An empty room is stored as no room, while a room of blanks is stored as typed.
        QTest::newRow("line break is a title") << u"\n"_s << QString() << true << std::optional<QString>();
        QTest::newRow("blanks around are kept") << u"  Алгебра "_s << QString() << true << std::optional<QString>();
        QTest::newRow("room given") << u"Алгебра"_s << u"Каб. 400"_s << true << std::optional(u"Каб. 400"_s);
        QTest::newRow("room of blanks is a room") << u"Алгебра"_s << u"  "_s << true << std::optional(u"  "_s);
    }
    void createLesson()
    {
        QFETCH(QString, title);
        QFETCH(QString, room);
        QFETCH(bool, added);
        QFETCH(std::optional<QString>, storedRoom);

        AbcScreen screen;
        ContentView &view = *screen.view;
        view.openAddLessonSheet();
        screen.draft.setNewLessonTitle(title);
        screen.draft.setNewLessonRoom(room);
        // 70.0 from the slider becomes a 70-minute lesson, checked on the created item.
        screen.draft.setNewLessonDurationFromSlider(70.0);
        screen.draft.chooseLessonIcon(u"flask.fill"_s);
        // The event log is cleared after composing the draft, so only createLesson's own events
        // are checked.
        screen.events.clear();

        view.createLesson();
        const QList<ScheduleItem> items = screen.storedDay(0)->items;
        // A refused title leaves Monday as A, B, C, produces no event and keeps the sheet open for
        // correction.
        if (!added) {
            QCOMPARE(items, (QList<ScheduleItem>{screen.a, screen.b, screen.c}));
            QVERIFY(compareTranscripts(screen.screenEvents(), {}));
            QCOMPARE(screen.sheets.showingAddLessonSheet(), true);
            return;
        }
        QCOMPARE(items.size(), 4);
        // The new lesson is appended after the existing items, which keep their place.
        QCOMPARE(items.mid(0, 3), (QList<ScheduleItem>{screen.a, screen.b, screen.c}));
        const ScheduleItem &created = items.at(3);
        QCOMPARE(created.type, ScheduleType::Lesson);
        QCOMPARE(created.title, title);
        QCOMPARE(created.room, storedRoom);
        QCOMPARE(created.durationMinutes, 70);
        QCOMPARE(created.iconName, u"flask.fill"_s);
        // The new item gets a non-null id of its own, distinct from each seeded item.
        QVERIFY(!created.id.isNull());
        QVERIFY(created.id != screen.a.id && created.id != screen.b.id && created.id != screen.c.id);
        QCOMPARE(screen.sheets.showingAddLessonSheet(), false);
        QCOMPARE(screen.screenEvents().count(u"haptic: medium"_s), 1);
        // The composed values stay until the sheet is opened again.
        QCOMPARE(screen.draft.newLessonTitle(), title);
        QCOMPARE(screen.draft.newLessonDuration(), 70);
    }

    void createBreakAppendsTheFixedBreak()
    {
        AbcScreen screen;
        ContentView &view = *screen.view;
        view.openAddBreakSheet();
        // The slider's 25.0 becomes the break duration used by both breaks below.
        screen.draft.setNewBreakDurationFromSlider(25.0);
        view.createBreak();
        view.createBreak(); // no check: a second tap adds a second break
        const QList<ScheduleItem> items = screen.storedDay(0)->items;
        QCOMPARE(items.size(), 5);
        // Every break gets the same fixed title, no room and the cup.and.saucer.fill icon,
        // whatever the draft holds apart from its duration.
        for (const ScheduleItem &created : items.mid(3)) {
            QCOMPARE(created.type, ScheduleType::Break);
            QCOMPARE(created.title, u"Перемена"_s);
            QCOMPARE(created.room, std::optional<QString>());
            QCOMPARE(created.durationMinutes, 25);
            QCOMPARE(created.iconName, u"cup.and.saucer.fill"_s);
        }
        // Each tap creates a distinct item with its own id, and the draft duration stays at 25.
        QVERIFY(items.at(3).id != items.at(4).id);
        QCOMPARE(screen.draft.newBreakDuration(), 25);
    }

    void slidersTruncateTowardZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("minutes");
        // Values are truncated toward zero: 44.999 becomes 44 and -0.7 becomes 0. A minutes value
        // of -1 in the data stands for "left unchanged", used for NaN and for 1e12, which no int
        // can hold.
        QTest::newRow("lower end") << 5.0 << 5;
        QTest::newRow("upper end of the lesson slider") << 90.0 << 90;
        QTest::newRow("just under a step") << 44.999 << 44;
        QTest::newRow("a step") << 60.0 << 60;
        QTest::newRow("negative truncates up") << -0.7 << 0;
        QTest::newRow("not a number: unchanged") << std::numeric_limits<double>::quiet_NaN() << -1;
        QTest::newRow("beyond any int: unchanged") << 1e12 << -1;
    }
    void slidersTruncateTowardZero()
    {
        QFETCH(double, value);
        QFETCH(int, minutes);
        ScreenFixture screen;
        screen.draft.setNewLessonDurationFromSlider(value);
        screen.draft.setNewBreakDurationFromSlider(value);
        // For the unchanged rows each draft keeps its default: 45 for a lesson, 10 for a break.
        QCOMPARE(screen.draft.newLessonDuration(), minutes < 0 ? 45 : minutes);
        QCOMPARE(screen.draft.newBreakDuration(), minutes < 0 ? 10 : minutes);
        // Slider setters play no haptic at all, whatever value they get.
        QCOMPARE(screen.screenEvents().filter(u"haptic"_s), QStringList());
    }

    // The drawing reads `animation` while handling each change: it must be the
    // command's own curve at every announcement and none again afterwards.
    void animationTravelsWithTheChange_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("response");
        QTest::addColumn<double>("dampingFraction");

        // Selecting a day uses a spring with response 0.3 and damping 0.75, and starting or
        // stopping tracking a spring with 0.45 and 0.8.
        QTest::newRow("select a day") << Command([](ScreenFixture &s) { s.view->selectDay(3); }) << u"spring"_s << 0.3
                                      << 0.75;
        QTest::newRow("start tracking") << Command([](ScreenFixture &s) { s.view->startDayTracking(); }) << u"spring"_s
                                        << 0.45 << 0.8;
        QTest::newRow("stop tracking") << Command([](ScreenFixture &s) { s.view->stopDayTracking(); }) << u"spring"_s
                                       << 0.45 << 0.8;
        // Moves and deletes use the default curve with zero parameters; the first bell, break
        // creation, sheets and themes announce with no animation.
        QTest::newRow("move up") << Command([](ScreenFixture &s) { s.view->moveItemUp(1); }) << u"default"_s << 0.0
                                 << 0.0;
        QTest::newRow("move down") << Command([](ScreenFixture &s) { s.view->moveItemDown(1); }) << u"default"_s << 0.0
                                   << 0.0;
        QTest::newRow("delete") << Command([](ScreenFixture &s) { s.view->deleteItem(2); }) << u"default"_s << 0.0
                                << 0.0;
        QTest::newRow("first bell") << Command([](ScreenFixture &s) { s.view->setFirstBellTime(7, 45); }) << u"none"_s
                                    << 0.0 << 0.0;
        QTest::newRow("create a break") << Command([](ScreenFixture &s) { s.view->createBreak(); }) << u"none"_s << 0.0
                                        << 0.0;
        QTest::newRow("open a sheet") << Command([](ScreenFixture &s) { s.view->openInfoSheet(); }) << u"none"_s << 0.0
                                      << 0.0;
        QTest::newRow("choose a theme") << Command([](ScreenFixture &s) { s.palette.chooseTheme(u"green"_s); })
                                        << u"none"_s << 0.0 << 0.0;
    }
    void animationTravelsWithTheChange()
    {
        QFETCH(Command, command);
        QFETCH(QString, kind);
        QFETCH(double, response);
        QFETCH(double, dampingFraction);

        AbcScreen screen;
        ContentView &view = *screen.view;
        // The stop row needs tracking running first; it starts before the connections exist, so
        // that start's announcements are not recorded.
        if (QByteArray(QTest::currentDataTag()) == "stop tracking")
            view.startDayTracking();

        QList<QVariantMap> seen;
        // Records the animation value in effect at each announcement, as the drawing would read
        // it.
        auto note = [&] { seen << view.animation(); };
        // The connections cover every signal any row can raise, so each row records at least one
        // announcement.
        QList<QMetaObject::Connection> connections{
            connect(&view, &ContentView::selectedDayIndexChanged, this, note),
            connect(&view, &ContentView::isTrackingActiveChanged, this, note),
            connect(&view, &ContentView::hasItemsChanged, this, note),
            connect(&view, &ContentView::firstBellChanged, this, note),
            connect(&screen.sheets, &SheetFlags::showingInfoSheetChanged, this, note),
            connect(&screen.palette, &AppPalette::appThemeColorChanged, this, note),
            connect(view.overlay(), &TrackingOverlayModel::changed, this, note),
            connect(view.items(), &QAbstractItemModel::rowsMoved, this, note),
            connect(view.items(), &QAbstractItemModel::rowsRemoved, this, note),
            connect(view.items(), &QAbstractItemModel::rowsInserted, this, note),
        };
        command(screen);
        // Disconnected right after the command, so the cleanup stop at the end does not add its
        // own spring to the recording.
        for (const auto &connection : connections)
            disconnect(connection);

        // A row that announced nothing would pass the loop vacuously, so an empty record fails the
        // case.
        QVERIFY2(!seen.isEmpty(), "the command announced no change");
        for (const QVariantMap &animation : seen) {
            QCOMPARE(animation.value(u"kind"_s).toString(), kind);
            QCOMPARE(animation.value(u"response"_s).toDouble(), response);
            QCOMPARE(animation.value(u"dampingFraction"_s).toDouble(), dampingFraction);
        }
        // Once the command returns, the animation must be back to none, so later, unrelated
        // changes are not animated with it.
        QCOMPARE(view.animation().value(u"kind"_s).toString(), u"none"_s);
        if (view.isTrackingActive())
            view.stopDayTracking();
    }

    void themeChoiceRecoloursAtOnce()
    {
        ScreenFixture screen;
        QCOMPARE(screen.palette.buttonAccent(), u"#a1b8fa"_s);
        // The choice is written to app_theme_color at once, and the accent and prominent button
        // text change with it.
        screen.palette.chooseTheme(u"white"_s);
        QCOMPARE(screen.settings.string(u"app_theme_color"_s), std::optional(u"white"_s));
        QCOMPARE(screen.palette.appThemeColor(), u"white"_s);
        QCOMPARE(screen.palette.buttonAccent(), u"#000000"_s);
        QCOMPARE(screen.palette.prominentButtonTextColor(), u"#ffffff"_s);
        // Swatch 5 is marked chosen after picking white; swatch 0, chosen before, is not.
        QCOMPARE(screen.palette.themeSwatches().at(5).toMap().value(u"chosen"_s).toBool(), true);
        QCOMPARE(screen.palette.themeSwatches().at(0).toMap().value(u"chosen"_s).toBool(), false);

        // The appearance, set by the app shell, moves the palette and the swatches.
        screen.events.clear();
        // The appearance change announces the palette, then the colour scheme, then the swatches,
        // and changes no stored setting.
        screen.palette.setColorSchemeText(u"dark"_s);
        QVERIFY(compareTranscripts(screen.screenEvents(),
                                   {u"state: palette"_s, u"state: colorScheme dark"_s, u"state: themeSwatches"_s}));
        QCOMPARE(screen.palette.buttonAccent(), u"#ffffff"_s);
        QCOMPARE(screen.palette.prominentButtonTextColor(), u"#000000"_s);
        QCOMPARE(screen.palette.background(), u"#12121f"_s);
        QCOMPARE(screen.palette.themeSwatches().at(5).toMap().value(u"ringColor"_s).toString(), u"#a1b8fa"_s);
        // The colour objects agree with the hex strings the QML side reads.
        QCOMPARE(screen.palette.colors().buttonAccent(), SrgbColor::white());
        QCOMPARE(screen.palette.prominentButtonText(), SrgbColor::black());

        screen.events.clear();
        // Setting the same appearance again announces nothing.
        screen.palette.setColorSchemeText(u"dark"_s);
        QVERIFY(compareTranscripts(screen.screenEvents(), {}));
    }

    void overlayRedrawsOnEveryTick()
    {
        AbcScreen screen;
        ContentView &view = *screen.view;
        view.startDayTracking();
        // Tracking starts 90 minutes before the first bell, as in
        // trackingStartsWithACopyTakenAtThatMoment.
        QCOMPARE(view.overlay()->countdownText(), u"01:30:00"_s);

        QSignalSpy changed(view.overlay(), &TrackingOverlayModel::changed);
        // Advancing the clock alone redraws nothing; the tick makes the overlay read the clock.
        // QTRY_COMPARE spins the event loop until the text matches, so the update may arrive
        // queued.
        screen.clock.advance(1);
        screen.ticks.fire();
        QTRY_COMPARE(view.overlay()->countdownText(), u"01:29:59"_s);
        // One tick announces exactly one overlay change.
        QCOMPARE(changed.count(), 1);

        // Into the first lesson: the ring counts down its 45 minutes.
        screen.clock.set(ScreenFixture::monday(8, 30).addingTimeInterval(0.4));
        screen.ticks.fire();
        QTRY_COMPARE(view.overlay()->mode(), u"active"_s);
        QCOMPARE(view.overlay()->countdownText(), u"44:59"_s);
        QCOMPARE(view.overlay()->ringLabel(), u"ОСТАЛОСЬ"_s);
        QCOMPARE(view.overlay()->nextTitle(), u"B"_s);
        // The preview line is the exact string "A ", trailing space included.
        QCOMPARE(view.overlay()->previewLine1(), u"A "_s);
        view.stopDayTracking();
    }

    void overlayFollowsTheSelectedDayAndTheTracker()
    {
        ScreenFixture screen;
        ContentView &view = *screen.view;
        // Friday is index 4 and has no items in the default week; the label follows the selected
        // day before any tracking.
        view.selectDay(4);
        QCOMPARE(view.overlay()->dayLabel(), u"Пт — Расписание"_s);
        view.startDayTracking(); // Friday has no items
        // Tracking a day with no items gives the empty mode with its own message rather than a
        // countdown.
        QCOMPARE(view.overlay()->mode(), u"empty"_s);
        QCOMPARE(view.overlay()->previewLine1(), u"Нет активных уроков"_s);
        view.stopDayTracking();
        QCOMPARE(view.overlay()->mode(), u"idle"_s);
    }

    void weekChangedFromOutsideReachesTheEditorWhileTheTrackedDayStays()
    {
        AbcScreen screen;
        ContentView &view = *screen.view;
        view.startDayTracking();

        // Another program stores a week whose Monday has one lesson, no items
        // on the other days, and a first bell at 09:00.
        Week outside = screen.store.schedules();
        const ScheduleItem x = lesson(u"X"_s);
        outside[0].items = {x};
        // todayAt keeps the stored date and sets 09:00, so only the time of day differs from the
        // stored bell.
        outside[0].firstBellTime = *Calendar::todayAt(outside[0].firstBellTime, 9, 0);
        // The week is encoded and written as raw bytes under the store's key, bypassing the store,
        // so only reloadIfChangedOutside can notice it.
        screen.settings.setData(ScheduleStore::saveKey, ScheduleJson::encodeWeek(outside).bytes.value());
        screen.events.clear();
        screen.store.reloadIfChangedOutside();

        // The editor shows the new Monday; the tracked day is the copy taken at the start.
        QCOMPARE(screen.store.schedules(), outside);
        // After the reload the editor shows X alone, and the 09:00 first bell is announced like
        // any other change.
        QCOMPARE(view.items()->rowCount(), 1);
        QCOMPARE(view.firstBellText(), u"09:00"_s);
        QVERIFY(screen.screenEvents().contains(u"state: firstBell 09:00"_s));
        QCOMPARE(screen.tracker.currentSchedule()->items, (QList<ScheduleItem>{screen.a, screen.b, screen.c}));
        QCOMPARE(view.overlay()->itemTitle(), u"A"_s);

        // Positions from cards of the older list: only those still there act.
        view.deleteItem(2);
        view.moveItemDown(1);
        QCOMPARE(screen.store.schedules().at(0).items, (QList<ScheduleItem>{x}));
        // Position 0 is still valid and removes X, emptying Monday.
        view.deleteItem(0);
        QVERIFY(screen.store.schedules().at(0).items.isEmpty());
        view.stopDayTracking();
    }
};

// Runs the cases under a QCoreApplication, so no GUI is needed; the moc include supplies the
// Q_OBJECT code for the class declared in this .cpp.
QTEST_GUILESS_MAIN(TestContentView)
#include "test_content_view.moc"
