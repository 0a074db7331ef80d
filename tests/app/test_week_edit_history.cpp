#include "ScreenFixture.h"

#include "app/WeekSharing.h"
#include "export/CalendarExport.h"
#include "export/IcalCalendarWriter.h"
#include "model/Calendar.h"
#include "model/SharedWeek.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

ScheduleItem lesson(const QString &title, std::optional<QString> room = std::nullopt)
{
    return ScheduleItem::create(ScheduleType::Lesson, title, room, 45, u"book.fill"_s);
}

ScheduleItem pause(qint64 minutes)
{
    return ScheduleItem::create(ScheduleType::Break, u"Перемена"_s, std::nullopt, minutes, u"cup.and.saucer.fill"_s);
}

// Monday: Алгебра, a break, Химия; Tuesday: Физика; the rest empty. Sharing
// works beside the screen as in the app, over the same history.
struct EditedWeek : ScreenFixture
{
    EditedWeek()
        : ScreenFixture(week())
    {
    }

    static Week week()
    {
        const Instant bell = Calendar::defaultFirstBell().value();
        const Instant tuesdayBell = Calendar::todayAt(bell, 9, 15).value();
        return {DaySchedule{0, bell, {algebra, recess, chemistry}}, DaySchedule{1, tuesdayBell, {physics}},
                DaySchedule{2, bell, {}}, DaySchedule{3, bell, {}}, DaySchedule{4, bell, {}}};
    }

    QByteArray storedBytes() const { return settings.data(ScheduleStore::saveKey).value(); }

    QList<ScheduleItem> dayItems(qint64 day) const { return storedDay(day)->items; }

    static inline const ScheduleItem algebra = lesson(u"Алгебра"_s, u"301"_s);
    static inline const ScheduleItem recess = pause(10);
    static inline const ScheduleItem chemistry = lesson(u"Химия"_s);
    static inline const ScheduleItem physics = lesson(u"Физика"_s);

    QTemporaryDir files;
    IcalCalendarWriter calendar;
    WeekSharing sharing{edits, schoolLife, clock, log, calendar, files.filePath(u"kept"_s)};
};

using Edit = std::function<void(EditedWeek &)>;

void editAlgebra(EditedWeek &screen)
{
    screen.view->openEditSheet(0);
    screen.draft.setNewLessonTitle(u"Геометрия"_s);
    screen.draft.setNewLessonRoom(u"204"_s);
    screen.view->createLesson();
}

// A classmate's week, with Friday's one lesson, opened from a file and taken.
void replaceFromSharedFile(EditedWeek &screen)
{
    Week theirs = EditedWeek::week();
    theirs[4].items = {lesson(u"Литература"_s)};
    const QString path = screen.files.filePath(u"classmate.korvalo-week.json"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(SharedWeek::write(theirs).value());
    file.close();
    QVERIFY(screen.sharing.openWeekFile(path));
    QVERIFY(screen.sharing.confirmReplace());
}

// The calendar's UID of the first lesson named `title` (the export writes
// one event per item).
QString exportedUid(const Week &week, const QString &summary)
{
    const CalendarExport::Result result = CalendarExport::exportWeek(
        week, {ExportRange{QDate(2026, 12, 14), QDate(2026, 12, 25)}, false, {}, ScreenFixture::monday()});
    const QString text = QString::fromUtf8(result.text.value());
    for (const QString &event : text.split(u"BEGIN:VEVENT"_s).mid(1)) {
        if (!event.contains(u"SUMMARY:"_s + summary))
            continue;
        const QRegularExpressionMatch uid = QRegularExpression(u"UID:([^\r\n]+)"_s).match(event);
        if (uid.hasMatch())
            return uid.captured(1);
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestWeekEditHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every kind of edit is one step: undo puts the stored bytes back exactly
    // as they were before it, redo exactly as they were after, and the notice
    // names what was done.
    void everyEditUndoesToTheStoredBytes_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("notice");

        QTest::newRow("delete") << Edit([](EditedWeek &s) { s.view->deleteItem(0); }) << u"Удалено: Алгебра"_s;
        QTest::newRow("delete a break") << Edit([](EditedWeek &s) { s.view->deleteItem(1); }) << u"Удалено: Перемена"_s;
        QTest::newRow("move up") << Edit([](EditedWeek &s) { s.view->moveItemUp(2); }) << u"Перемещено: Химия"_s;
        QTest::newRow("move down") << Edit([](EditedWeek &s) { s.view->moveItemDown(0); }) << u"Перемещено: Алгебра"_s;
        QTest::newRow("edit a lesson") << Edit(editAlgebra) << u"Изменено: Геометрия"_s;
        QTest::newRow("edit a break") << Edit([](EditedWeek &s) {
            s.view->openEditSheet(1);
            s.draft.setNewBreakDuration(20);
            s.view->createBreak();
        }) << u"Изменено: Перемена"_s;
        QTest::newRow("add a lesson") << Edit([](EditedWeek &s) {
            s.view->openAddLessonSheet();
            s.draft.setNewLessonTitle(u"Биология"_s);
            s.view->createLesson();
        }) << u"Добавлено: Биология"_s;
        QTest::newRow("add a break") << Edit([](EditedWeek &s) {
            s.view->openAddBreakSheet();
            s.view->createBreak();
        }) << u"Добавлено: Перемена"_s;
        QTest::newRow("first bell") << Edit([](EditedWeek &s) { s.view->setFirstBellTime(8, 0); })
                                    << u"Первый звонок: 08:00"_s;
        QTest::newRow("copy a day") << Edit([](EditedWeek &s) {
            s.view->copyDayTo({1, 2});
        }) << u"День скопирован в Вт, Ср"_s;
        QTest::newRow("replace from a shared file") << Edit(replaceFromSharedFile) << u"Неделя заменена"_s;
    }
    void everyEditUndoesToTheStoredBytes()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, notice);
        EditedWeek screen;
        // The week as the store itself writes it, so bytes compare with bytes.
        screen.view->setFirstBellTime(8, 30);
        screen.edits.clear();
        const QByteArray before = screen.storedBytes();
        QSignalSpy edited(screen.view.get(), &ContentView::edited);

        edit(screen);
        const QByteArray after = screen.storedBytes();
        QVERIFY(after != before);
        QCOMPARE(edited.size(), 1);
        QCOMPARE(edited.at(0).at(0).toString(), notice);
        QVERIFY(screen.view->canUndo());
        QVERIFY(!screen.view->canRedo());

        screen.view->undo();
        QCOMPARE(screen.storedBytes(), before);
        QVERIFY(!screen.view->canUndo());
        QVERIFY(screen.view->canRedo());
        screen.view->undo(); // nothing older: nothing changes
        QCOMPARE(screen.storedBytes(), before);

        screen.view->redo();
        QCOMPARE(screen.storedBytes(), after);
        QVERIFY(!screen.view->canRedo());
        // Taking an edit back or doing it again is not a new edit to offer back.
        QCOMPARE(edited.size(), 1);
    }

    // An undone delete brings the item back with its id, at its place, and
    // shows its day again.
    void undoneDeleteRestoresTheItemAtItsPlace()
    {
        EditedWeek screen;
        screen.view->deleteItem(1);
        screen.view->selectDay(3);
        QCOMPARE(screen.view->undo(), 1);
        QCOMPARE(screen.view->selectedDayIndex(), 0);
        QCOMPARE(screen.dayItems(0), (QList{EditedWeek::algebra, EditedWeek::recess, EditedWeek::chemistry}));
        QCOMPARE(screen.view->items()->items().at(1).id, EditedWeek::recess.id);
    }

    // Undo and redo say which card of the shown day changed, for the focus
    // to go there: the first that differs, the last card when the day's end
    // went, none when no card changed.
    void undoPointsAtTheChangedCard_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<int>("undone");
        QTest::addColumn<int>("redone");

        QTest::newRow("delete") << Edit([](EditedWeek &s) { s.view->deleteItem(1); }) << 1 << 1;
        QTest::newRow("move") << Edit([](EditedWeek &s) { s.view->moveItemDown(0); }) << 0 << 0;
        QTest::newRow("add at the end") << Edit([](EditedWeek &s) {
            s.view->openAddBreakSheet();
            s.view->createBreak();
        }) << 2 << 3;
        QTest::newRow("first bell") << Edit([](EditedWeek &s) { s.view->setFirstBellTime(9, 0); }) << -1 << -1;
    }
    void undoPointsAtTheChangedCard()
    {
        QFETCH(Edit, edit);
        QFETCH(int, undone);
        QFETCH(int, redone);
        EditedWeek screen;
        edit(screen);
        QCOMPARE(screen.view->undo(), undone);
        QCOMPARE(screen.view->redo(), redone);
        QCOMPARE(screen.view->redo(), -1);
    }

    // The session keeps the last twenty edits; older ones cannot be undone.
    void keepsTheLastTwentyEdits()
    {
        EditedWeek screen;
        QList<QByteArray> stored{screen.storedBytes()};
        for (int edit = 1; edit <= 25; ++edit) {
            screen.view->moveItemDown(edit % 2);
            stored.append(screen.storedBytes());
        }
        for (int step = 0; step < 20; ++step)
            screen.view->undo();
        QCOMPARE(screen.storedBytes(), stored.at(5));
        QVERIFY(!screen.view->canUndo());
        screen.view->undo();
        QCOMPARE(screen.storedBytes(), stored.at(5));
        for (int step = 0; step < 20; ++step)
            screen.view->redo();
        QCOMPARE(screen.storedBytes(), stored.at(25));
    }

    // The first bell's wheels hand over every minute they pass: one turn of
    // them is one step, named for where it stopped, and a turn back to where
    // it started is none. Another edit between two turns parts them.
    void aTurnOfTheFirstBellIsOneStep()
    {
        EditedWeek screen;
        const QByteArray start = screen.storedBytes();
        QSignalSpy edited(screen.view.get(), &ContentView::edited);
        for (const int minute : {0, 1, 2, 3})
            screen.view->setFirstBellTime(8, minute);
        QCOMPARE(edited.constLast().at(0).toString(), u"Первый звонок: 08:03"_s);
        const QByteArray turned = screen.storedBytes();
        screen.view->undo();
        QCOMPARE(screen.storedBytes(), start);
        screen.view->redo();
        QCOMPARE(screen.storedBytes(), turned);

        screen.view->deleteItem(0);
        screen.view->setFirstBellTime(8, 4);
        screen.view->setFirstBellTime(8, 3);
        screen.view->undo();
        QCOMPARE(screen.dayItems(0).size(), 3);
        QCOMPARE(screen.storedBytes(), turned);

        // Turned on Tuesday straight after Monday: each day its own step.
        screen.view->setFirstBellTime(9, 0);
        screen.view->selectDay(1);
        screen.view->setFirstBellTime(10, 0);
        screen.view->undo();
        QCOMPARE(screen.view->selectedDayIndex(), 1);
        QCOMPARE(screen.view->firstBellText(), u"09:15"_s);
        screen.view->undo();
        QCOMPARE(screen.view->selectedDayIndex(), 0);
        QCOMPARE(screen.storedBytes(), turned);
    }

    // A new edit after an undo drops what could have been redone.
    void aNewEditDropsTheRedo()
    {
        EditedWeek screen;
        screen.view->deleteItem(0);
        screen.view->undo();
        screen.view->moveItemDown(1);
        QVERIFY(!screen.view->canRedo());
        const QByteArray moved = screen.storedBytes();
        screen.view->redo();
        QCOMPARE(screen.storedBytes(), moved);
        screen.view->undo();
        QCOMPARE(screen.dayItems(0), (QList{EditedWeek::algebra, EditedWeek::recess, EditedWeek::chemistry}));
    }

    // An edit that changes nothing (the picker left on the same time) is no step.
    void anEditChangingNothingIsNoStep()
    {
        EditedWeek screen;
        QSignalSpy edited(screen.view.get(), &ContentView::edited);
        screen.view->setFirstBellTime(screen.view->firstBellHour(), screen.view->firstBellMinute());
        QVERIFY(!screen.view->canUndo());
        QCOMPARE(edited.size(), 0);
    }

    // Another instance (or a sync tool) saved a different week: the steps
    // describe weeks that are no longer there, so undo is given up rather
    // than write an old week over theirs. A look that finds the stored week
    // unchanged keeps the steps.
    void aWeekChangedFromOutsideEndsTheHistory()
    {
        EditedWeek screen;
        screen.view->deleteItem(0);
        screen.store.reloadIfChangedOutside();
        QVERIFY(screen.view->canUndo());

        Week theirs = screen.store.schedules();
        theirs[2].items = {lesson(u"Музыка"_s)};
        const QByteArray outside = ScheduleJson::encodeWeek(theirs).bytes.value();
        screen.settings.setData(ScheduleStore::saveKey, outside);
        QSignalSpy undoChanged(screen.view.get(), &ContentView::undoChanged);
        screen.store.reloadIfChangedOutside();
        QCOMPARE(undoChanged.size(), 1);
        QVERIFY(!screen.view->canUndo());
        screen.view->undo();
        QCOMPARE(screen.storedBytes(), outside);

        // Edits made after it are undone as usual, back to their week.
        screen.view->deleteItem(0);
        screen.view->undo();
        QCOMPARE(screen.storedBytes(), outside);
    }

    // Editing a lesson in place keeps its id and its place, so the calendar
    // export updates the same event; only the fields the sheet shows change.
    void editKeepsTheIdAndTheCalendarUid()
    {
        EditedWeek screen;
        const QString uidBefore = exportedUid(screen.store.schedules(), u"Алгебра"_s);
        QVERIFY(!uidBefore.isEmpty());

        screen.view->openEditSheet(0);
        QVERIFY(screen.sheets.showingAddLessonSheet());
        QVERIFY(screen.draft.editing());
        QCOMPARE(screen.draft.newLessonTitle(), u"Алгебра"_s);
        QCOMPARE(screen.draft.newLessonRoom(), u"301"_s);
        QCOMPARE(screen.draft.newLessonDuration(), 45);
        screen.draft.setNewLessonTitle(u"Геометрия"_s);
        screen.draft.setNewLessonDuration(40);
        screen.draft.setNewLessonIcon(u"triangle.fill"_s);
        screen.view->createLesson();

        QVERIFY(!screen.sheets.showingAddLessonSheet());
        const QList<ScheduleItem> items = screen.dayItems(0);
        QCOMPARE(items.size(), 3);
        ScheduleItem expected = EditedWeek::algebra;
        expected.title = u"Геометрия"_s;
        expected.durationMinutes = 40;
        expected.iconName = u"triangle.fill"_s;
        QCOMPARE(items.at(0), expected);
        QCOMPARE(exportedUid(screen.store.schedules(), u"Геометрия"_s), uidBefore);
    }

    // What the sheet shows unchanged stays as stored, even where the sheet
    // cannot show it: an empty room the item carries, a length no slider holds.
    void editKeepsWhatTheSheetCannotShow()
    {
        ScheduleItem odd = lesson(u"Труд"_s, u""_s);
        odd.durationMinutes = qint64(1) << 40;
        const Instant bell = Calendar::defaultFirstBell().value();
        ScreenFixture screen(Week{DaySchedule{0, bell, {odd}}});
        screen.view->openEditSheet(0);
        screen.draft.setNewLessonTitle(u"Технология"_s);
        screen.view->createLesson();
        ScheduleItem expected = odd;
        expected.title = u"Технология"_s;
        QCOMPARE(screen.storedDay(0)->items, QList{expected});
    }

    // Closing the sheet without saving changes nothing, and the next add
    // starts from a blank lesson, not from the item that was being edited.
    void cancelledEditChangesNothing()
    {
        EditedWeek screen;
        const QByteArray before = screen.storedBytes();
        screen.view->openEditSheet(2);
        screen.draft.setNewLessonTitle(u"Не то"_s);
        screen.sheets.setShowingAddLessonSheet(false);
        QCOMPARE(screen.storedBytes(), before);
        QVERIFY(!screen.view->canUndo());

        screen.view->openAddLessonSheet();
        QVERIFY(!screen.draft.editing());
        QCOMPARE(screen.draft.newLessonTitle(), QString());
        screen.draft.setNewLessonTitle(u"Биология"_s);
        screen.view->createLesson();
        QCOMPARE(screen.dayItems(0).size(), 4);
        QCOMPARE(screen.dayItems(0).at(2), EditedWeek::chemistry);
    }

    // A position no card has opens nothing.
    void editOfAMissingPositionOpensNothing()
    {
        EditedWeek screen;
        for (const int position : {-1, 3}) {
            screen.view->openEditSheet(position);
            QVERIFY(!screen.sheets.showingSheet());
        }
    }

    // A day copied over others: the same lessons, breaks and first bell under
    // fresh ids, the day itself and the days not chosen untouched; one step.
    void copyDayGivesFreshIdsAndTheFirstBell()
    {
        EditedWeek screen;
        const Week before = screen.store.schedules();
        screen.view->copyDayTo({0, 1, 3});
        const Week after = screen.store.schedules();
        QCOMPARE(after[0], before[0]);
        QCOMPARE(after[2], before[2]);
        QCOMPARE(after[4], before[4]);
        for (const qint64 day : {1, 3}) {
            const DaySchedule &copy = after[day];
            QCOMPARE(copy.dayOfWeek, day);
            QCOMPARE(copy.firstBellTime, before[0].firstBellTime);
            QCOMPARE(copy.items.size(), before[0].items.size());
            for (qsizetype i = 0; i < copy.items.size(); ++i) {
                ScheduleItem sameId = copy.items.at(i);
                QVERIFY(sameId.id != before[0].items.at(i).id);
                sameId.id = before[0].items.at(i).id;
                QCOMPARE(sameId, before[0].items.at(i));
            }
        }
        QVERIFY(after[1].items.at(0).id != after[3].items.at(0).id);

        screen.view->undo();
        QCOMPARE(screen.store.schedules(), before);
        QVERIFY(!screen.view->canUndo());

        // No other day chosen: nothing to do.
        screen.view->copyDayTo({0, 7});
        QVERIFY(!screen.view->canUndo());
    }
};

QTEST_GUILESS_MAIN(TestWeekEditHistory)
#include "test_week_edit_history.moc"
