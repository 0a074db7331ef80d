/*
 * Drives DayItemsModel through setItems and checks which structural signals reach a view, what
 * each role returns, and how long texts and large minute counts are drawn. Rows are matched across
 * lists by item id: ids that reorder become moves, new ids inserts, vanished ids removals, and a
 * kept id with new data a change. ModelSignals records each signal as one line so a row's expected
 * sequence is compared exactly. QAbstractItemModelTester, where used, checks that each signal
 * sequence fits the row counts the model reports.
 */
#include "app/DayItemsModel.h"
#include "app/DisplayText.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Builds a 45-minute lesson with a fixed icon; the tests rely on each call yielding an item with
// its own id, so the fields a to g are told apart by the model.
ScheduleItem lesson(const QString &title, std::optional<QString> room = std::nullopt)
{
    return ScheduleItem::create(ScheduleType::Lesson, title, room, 45, u"book.fill"_s);
}

// Writes every structural signal of the model as one line, so a test compares
// what a list view would have been told against what it should have been told.
class ModelSignals
{
public:
    // Built after the first setItems in each test, so only the change under test is recorded.
    explicit ModelSignals(DayItemsModel &model)
    {
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex &, int first, int last) {
            lines << u"removed %1-%2"_s.arg(first).arg(last);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex &, int first, int last) {
            lines << u"inserted %1-%2"_s.arg(first).arg(last);
        });
        // Keeps only the first moved row and the destination, which is counted in the rows before
        // the move: in a, b, c to a, c, b, "moved 2 before 1" puts c ahead of b.
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                         [this](const QModelIndex &, int first, int, const QModelIndex &, int destination) {
                             lines << u"moved %1 before %2"_s.arg(first).arg(destination);
                         });
        // Records rows only, not the roles that changed.
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                             lines << u"changed %1-%2"_s.arg(topLeft.row()).arg(bottomRight.row());
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { lines << u"reset"_s; });
    }
    QStringList lines;
};

// Reads TitleRole row by row, which is the possibly cut text a view draws, not the stored title.
QStringList titles(const DayItemsModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.data(model.index(row), DayItemsModel::TitleRole).toString();
    return result;
}

} // namespace

class TestDayItemsModel : public QObject
{
    Q_OBJECT

private:
    // Built once for the test object, so every data row reuses the same ids.
    ScheduleItem a = lesson(u"A"_s), b = lesson(u"B"_s), c = lesson(u"C"_s), d = lesson(u"D"_s);
    ScheduleItem e = lesson(u"E"_s), f = lesson(u"F"_s), g = lesson(u"G"_s);

private Q_SLOTS:
    void followsEachListWithKeyedSignals_data()
    {
        QTest::addColumn<QList<ScheduleItem>>("before");
        QTest::addColumn<QList<ScheduleItem>>("after");
        QTest::addColumn<QStringList>("expectedSignals");

        // c at row 2 moves before b at row 1. Then both rows change: b becomes last and can no
        // longer move down, and c, now in the middle, can.
        QTest::newRow("move up at the end") << QList{a, b, c} << QList{a, c, b}
                                            << QStringList{u"moved 2 before 1"_s, u"changed 1-1"_s, u"changed 2-2"_s};
        // b moves before a; rows 0 and 1 change because which of them is first, and so can move
        // up, has swapped.
        QTest::newRow("move down at the start")
            << QList{a, b, c} << QList{b, a, c}
            << QStringList{u"moved 1 before 0"_s, u"changed 0-0"_s, u"changed 1-1"_s};
        QTest::newRow("delete in the middle") << QList{a, b, c} << QList{a, c} << QStringList{u"removed 1-1"_s};
        // Only row 1 changes, since b is now last; a, still first, keeps its controls.
        QTest::newRow("delete the last: new last can no longer move down")
            << QList{a, b, c} << QList{a, b} << QStringList{u"removed 2-2"_s, u"changed 1-1"_s};
        QTest::newRow("append: old last can now move down")
            << QList{a, b} << QList{a, b, c} << QStringList{u"inserted 2-2"_s, u"changed 1-1"_s};
        QTest::newRow("first item into an empty day")
            << QList<ScheduleItem>{} << QList{a} << QStringList{u"inserted 0-0"_s};
        // Emptying a day is told as a reset, not as a removal.
        QTest::newRow("delete the only item") << QList{a} << QList<ScheduleItem>{} << QStringList{u"reset"_s};
        // Neighbouring rows go and come as one range, each row with the
        // controls of its final place.
        QTest::newRow("another day") << QList{a, b} << QList{c, d} << QStringList{u"removed 0-1"_s, u"inserted 0-1"_s};
        QTest::newRow("three items into an empty day")
            << QList<ScheduleItem>{} << QList{a, b, c} << QStringList{u"inserted 0-2"_s};
        // Removals are told from the end so the earlier row numbers still hold. d (3-3) goes
        // first, then a and b (0-1), leaving c. Then e goes in at 0 and f and g at 2-3. c stays in
        // the middle with both moves allowed, so it gets no change.
        QTest::newRow("runs removed and inserted around a kept row")
            << QList{a, b, c, d} << QList{e, c, f, g}
            << QStringList{u"removed 3-3"_s, u"removed 0-1"_s, u"inserted 0-0"_s, u"inserted 2-3"_s};
        // b moves before a, c goes in between, and rows 0 and 2 change because b is now first and
        // a is now last.
        QTest::newRow("kept rows swap ends around a new one")
            << QList{a, b} << QList{b, c, a}
            << QStringList{u"moved 1 before 0"_s, u"inserted 1-1"_s, u"changed 0-0"_s, u"changed 2-2"_s};
        // Setting an equal list emits nothing.
        QTest::newRow("unchanged") << QList{a, b, c} << QList{a, b, c} << QStringList{};
    }
    void followsEachListWithKeyedSignals()
    {
        QFETCH(QList<ScheduleItem>, before);
        QFETCH(QList<ScheduleItem>, after);
        QFETCH(QStringList, expectedSignals);

        DayItemsModel model;
        // The tester watches from before the first setItems, while the recording starts only after
        // it.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setItems(before);
        ModelSignals recorded(model);
        model.setItems(after);

        QCOMPARE(recorded.lines, expectedSignals);
        QCOMPARE(model.items(), after);
        QStringList afterTitles;
        for (const ScheduleItem &item : after)
            afterTitles << item.title;
        // The titles here are short, so the drawn titles equal the stored ones.
        QCOMPARE(titles(model), afterTitles);
    }

    // The same id in the same row with a new title gives only a dataChanged for that row.
    void editedItemInPlaceIsAChangeNotAMove()
    {
        DayItemsModel model;
        model.setItems({a, b});
        ModelSignals recorded(model);
        ScheduleItem renamed = b;
        renamed.title = u"B2"_s;
        model.setItems({a, renamed});
        QCOMPARE(recorded.lines, QStringList{u"changed 1-1"_s});
        QCOMPARE(titles(model), (QStringList{u"A"_s, u"B2"_s}));
    }

    // A stored week can carry one id twice; such a list cannot be followed by id.
    void duplicateIdsAreTakenOverAsAWhole()
    {
        DayItemsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setItems({a, b});
        ModelSignals recorded(model);
        ScheduleItem twin = a;
        twin.title = u"A twin"_s;
        // twin has a's id, so the whole new list is taken over with a reset.
        model.setItems({a, twin, b});
        QCOMPARE(recorded.lines, QStringList{u"reset"_s});
        QCOMPARE(titles(model), (QStringList{u"A"_s, u"A twin"_s, u"B"_s}));
        model.setItems({b, a});
        // Lines accumulate, so the second reset means the way out of the duplicated list was also
        // a reset.
        QCOMPARE(recorded.lines, (QStringList{u"reset"_s, u"reset"_s}));
        QCOMPARE(titles(model), (QStringList{u"B"_s, u"A"_s}));
    }

    // Runs of rows come and go as one range each, however long the day: a
    // view told of a hundred thousand rows one at a time takes minutes.
    void aHugeDayComesAndGoesAsOneRange()
    {
        QList<ScheduleItem> monday;
        QList<ScheduleItem> tuesday;
        for (int i = 0; i < 100000; ++i) {
            monday.append(lesson(u"Алгебра"_s));
            tuesday.append(lesson(u"Физика"_s));
        }
        DayItemsModel model;
        ModelSignals recorded(model);
        // tuesday shares no id with monday, so its rows are removed and inserted as one range
        // each, with no changed lines. Emptying then resets.
        model.setItems(monday);
        model.setItems(tuesday);
        model.setItems({});
        QCOMPARE(recorded.lines,
                 (QStringList{u"inserted 0-99999"_s, u"removed 0-99999"_s, u"inserted 0-99999"_s, u"reset"_s}));
    }

    // What a card draws of its texts and minutes: a very long text is cut
    // (never inside a surrogate pair), the minutes keep every digit.
    void textsAsDrawn_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("minutesText");

        // A text of maximumLength characters is drawn whole. A longer one is cut to maximumLength
        // - 1 characters plus an ellipsis, so the drawn length stays maximumLength.
        const qsizetype max = DisplayText::maximumLength;
        const QString longest(max, u'я');
        // 52,428,800 characters, far past the cut, to check that a huge title is drawn at the same
        // length.
        const QString fifty = QString(50 * 1024 * 1024, u'x');
        // A pair of surrogates (😀) straddling the cut.
        const QString pairAtCut = QString(max - 2, u'a') + u"\U0001F600"_s + u"bcd"_s;

        QTest::newRow("short") << u"Алгебра"_s << u"Алгебра"_s << qint64(45) << u"45 мин"_s;
        QTest::newRow("exactly the longest shown") << longest << longest << qint64(0) << u"0 мин"_s;
        // Negative minutes are written as they are, with no clamping.
        QTest::newRow("one character more")
            << longest + u'!' << QString(max - 1, u'я') + u'…' << qint64(-5) << u"-5 мин"_s;
        // 2^31 minutes is 2147483648, one past the 32-bit int range, so the text shows that
        // minutes are not narrowed.
        QTest::newRow("50 MB") << fifty << QString(max - 1, u'x') + u'…' << (qint64(1) << 31) << u"2147483648 мин"_s;
        // The pair fills positions max - 2 and max - 1. Cutting at max - 1 would split it, so its
        // first half is dropped too and max - 2 characters plus the ellipsis remain.
        QTest::newRow("surrogate pair at the cut")
            << pairAtCut << QString(max - 2, u'a') + u'…' << (qint64(1) << 53) + 1 << u"9007199254740993 мин"_s;
        // Markup and entities come back as written, next to the largest qint64.
        QTest::newRow("markup stays text") << u"<b>x</b> &amp;"_s << u"<b>x</b> &amp;"_s
                                           << std::numeric_limits<qint64>::max() << u"9223372036854775807 мин"_s;
    }
    void textsAsDrawn()
    {
        QFETCH(QString, title);
        QFETCH(QString, shownTitle);
        QFETCH(qint64, minutes);
        QFETCH(QString, minutesText);

        // The title is passed as the room as well, so the room text is cut the same way.
        ScheduleItem item = ScheduleItem::create(ScheduleType::Lesson, title, title, minutes, u"book.fill"_s);
        DayItemsModel model;
        model.setItems({item});
        const QModelIndex row = model.index(0);
        QCOMPARE(model.data(row, DayItemsModel::TitleRole).toString(), shownTitle);
        QCOMPARE(model.data(row, DayItemsModel::RoomRole).toString(), shownTitle);
        QCOMPARE(model.data(row, DayItemsModel::MinutesTextRole).toString(), minutesText);
        QCOMPARE(model.data(row, DayItemsModel::DurationTextRole).toString(), u"\u23F1 "_s + minutesText);
        QCOMPARE(model.data(row, DayItemsModel::DurationMinutesRole).toLongLong(), minutes);
        // The item itself keeps its whole text.
        QCOMPARE(model.items().constFirst().title, title);
    }

    void rolesOfOneCard()
    {
        const ScheduleItem withRoom = lesson(u"Алгебра"_s, u"Каб. 400"_s);
        const ScheduleItem withoutRoom = lesson(u"Химия"_s);
        const ScheduleItem emptyRoom = lesson(u"Физика"_s, QString());
        ScheduleItem pause
            = ScheduleItem::create(ScheduleType::Break, u"Перемена"_s, u"stored room"_s, 120, u"cup.and.saucer.fill"_s);
        DayItemsModel model;
        model.setItems({withRoom, withoutRoom, emptyRoom, pause});
        const QHash<int, QByteArray> names = model.roleNames();
        // Looks roles up by the names roleNames gives, the names a QML delegate binds to, rather
        // than by enum.
        auto value
            = [&](int row, const char *role) { return model.data(model.index(row), names.key(QByteArray(role))); };

        // The id is shown as the text canonicalUuidText gives.
        QCOMPARE(value(0, "itemId").toString(), canonicalUuidText(withRoom.id));
        QCOMPARE(value(0, "isLesson").toBool(), true);
        QCOMPARE(value(0, "title").toString(), u"Алгебра"_s);
        QCOMPARE(value(0, "hasRoom").toBool(), true);
        QCOMPARE(value(0, "room").toString(), u"Каб. 400"_s);
        QCOMPARE(value(0, "showsRoomChip").toBool(), true);
        QCOMPARE(value(0, "showsRoomPlaceholder").toBool(), false);
        QCOMPARE(value(0, "durationMinutes").toLongLong(), 45);
        QCOMPARE(value(0, "durationText").toString(), u"\u23F1 45 мин"_s);
        QCOMPARE(value(0, "typeLabel").toString(), u"УРОК"_s);
        QCOMPARE(value(0, "iconName").toString(), u"book.fill"_s);
        // The first row cannot move up; row 3, the last, cannot move down.
        QCOMPARE(value(0, "canMoveUp").toBool(), false);
        QCOMPARE(value(0, "canMoveDown").toBool(), true);

        // A lesson stored with no room shows the placeholder instead of a chip.
        QCOMPARE(value(1, "hasRoom").toBool(), false);
        QCOMPARE(value(1, "showsRoomChip").toBool(), false);
        QCOMPARE(value(1, "showsRoomPlaceholder").toBool(), true);
        QCOMPARE(value(1, "canMoveUp").toBool(), true);

        // A present but empty room is a (blank) chip, not the placeholder.
        QCOMPARE(value(2, "showsRoomChip").toBool(), true);
        QCOMPARE(value(2, "showsRoomPlaceholder").toBool(), false);

        // A break shows no room line, whatever is stored.
        QCOMPARE(value(3, "isLesson").toBool(), false);
        QCOMPARE(value(3, "typeLabel").toString(), u"ПЕРЕМЕНА"_s);
        QCOMPARE(value(3, "showsRoomChip").toBool(), false);
        QCOMPARE(value(3, "showsRoomPlaceholder").toBool(), false);
        QCOMPARE(value(3, "durationText").toString(), u"\u23F1 120 мин"_s);
        QCOMPARE(value(3, "canMoveDown").toBool(), false);
    }
};

QTEST_GUILESS_MAIN(TestDayItemsModel)
#include "test_day_items_model.moc"
