/*
 * Checks how earlier lesson titles and rooms are offered while the pupil types, first through the
 * free function recentTexts over a fixed week and then through the SuggestionList models that the
 * screen's view exposes. The data-driven cases fix the ranking. Prefix matches come before matches
 * inside the text, more used texts come first, and ties go in alphabetical order. Spellings that
 * differ only by case or surrounding blanks are merged under their most used form, and the result
 * is cut to the limit. A separate case settles which spelling wins a tie, and the last test drives
 * a real screen, changing the query and then the stored week, while QAbstractItemModelTester
 * watches the model's signals.
 */
#include "app/RecentTexts.h"
#include "app/SuggestionList.h"

#include "ScreenFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets RecentTextKind be held in a QVariant, which QTest::addColumn and QFETCH need for the kind
// column.
Q_DECLARE_METATYPE(RecentTextKind)

namespace {

// Every lesson lasts 45 minutes with one icon, so the cases differ only by title and room.
ScheduleItem lesson(const QString &title, std::optional<QString> room = std::nullopt)
{
    return ScheduleItem::create(ScheduleType::Lesson, title, room, 45, u"book.fill"_s);
}

// A break whose title matches пер; the case "breaks are not offered" relies on it never being
// suggested.
ScheduleItem pause()
{
    return ScheduleItem::create(ScheduleType::Break, u"Перемена"_s, std::nullopt, 10, u"cup.and.saucer.fill"_s);
}

// A week as pupils type it: the same lesson on several days, now and then
// spelt another way, rooms given or not.
Week sampleWeek()
{
    const Instant bell = ScreenFixture::monday(8, 30);
    return {
        DaySchedule{0,
                    bell,
                    {lesson(u"Алгебра"_s, u"Каб. 301"_s), pause(), lesson(u"Физика"_s, u"Каб. 400"_s), pause(),
                     lesson(u"Литература"_s)}},
        DaySchedule{1,
                    bell,
                    {lesson(u"Физкультура"_s, u"Спортзал"_s), lesson(u"алгебра"_s, u"каб. 301"_s),
                     lesson(u"Английский язык"_s, u"Каб. 210"_s)}},
        DaySchedule{2, bell, {lesson(u"Алгебра"_s, u"Каб. 301"_s), lesson(u"Физика"_s, u"Каб. 400"_s)}},
        DaySchedule{3, bell, {lesson(u"Геометрия"_s, u""_s), lesson(u"  Физика "_s), lesson(u"   "_s)}},
        DaySchedule{4, bell, {lesson(u"История"_s, u"Каб. 210"_s), lesson(u"Физика"_s, u"Каб. 301"_s)}},
    };
}

} // namespace

class TestRecentTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offers_data()
    {
        QTest::addColumn<RecentTextKind>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("offered");
        const auto title = RecentTextKind::Title;
        const auto room = RecentTextKind::Room;

        // Физика is on four days, spelt once with blanks around.
        QTest::newRow("prefix, most used first") << title << u"ф"_s << 5 << QStringList{u"Физика"_s, u"Физкультура"_s};
        // Алгебра is typed twice and алгебра once, so the three count as one text, shown as the
        // more common Алгебра.
        QTest::newRow("case-insensitive, majority spelling") << title << u"АЛГ"_s << 5 << QStringList{u"Алгебра"_s};
        // Алгебра (3 uses) leads; Литература and Физкультура, one use each, follow in alphabetical
        // order.
        QTest::newRow("substring, most used first")
            << title << u"ра"_s << 5 << QStringList{u"Алгебра"_s, u"Литература"_s, u"Физкультура"_s};
        // История is the only title starting with и, so it comes first although Физика (4 uses) is
        // used more. After Физика, Английский язык, Геометрия, Литература and Физкультура tie at
        // one use, and the limit of 5 drops Физкультура, the last of them alphabetically.
        QTest::newRow("prefix before more used substring, ties alphabetical")
            << title << u"и"_s << 5
            << QStringList{u"История"_s, u"Физика"_s, u"Английский язык"_s, u"Геометрия"_s, u"Литература"_s};
        // The limit cuts after ranking, so the prefix match and the most used substring match
        // survive.
        QTest::newRow("limit") << title << u"и"_s << 2 << QStringList{u"История"_s, u"Физика"_s};
        // Leading blanks are trimmed before matching, so this behaves like физ.
        QTest::newRow("typed text trimmed") << title << u"  физ"_s << 5 << QStringList{u"Физика"_s, u"Физкультура"_s};
        QTest::newRow("nothing for blank text") << title << u"  "_s << 5 << QStringList{};
        QTest::newRow("nothing matches") << title << u"химия"_s << 5 << QStringList{};
        // The exact text typed completes nothing, and Физкультура does not start with Физика, so
        // nothing is left.
        QTest::newRow("the very text typed is not offered") << title << u"Физика"_s << 5 << QStringList{};
        // Only the identical spelling is dropped; typed in lower case, the title is offered in its
        // stored capitalisation.
        QTest::newRow("another capitalisation is offered") << title << u"физика"_s << 5 << QStringList{u"Физика"_s};
        QTest::newRow("breaks are not offered") << title << u"пер"_s << 5 << QStringList{};
        // A limit of zero gives an empty list, not an unlimited one.
        QTest::newRow("no limit, nothing") << title << u"ф"_s << 0 << QStringList{};

        // Каб. 301 is used four times across both capitalisations; Каб. 210 and Каб. 400 are used
        // twice each and tie alphabetically.
        QTest::newRow("rooms, most used first")
            << room << u"каб"_s << 5 << QStringList{u"Каб. 301"_s, u"Каб. 210"_s, u"Каб. 400"_s};
        QTest::newRow("rooms by substring") << room << u"зал"_s << 5 << QStringList{u"Спортзал"_s};
        // The room kind searches rooms only, so a title such as Физика never appears.
        QTest::newRow("rooms, not titles") << room << u"физ"_s << 5 << QStringList{};
    }
    void offers()
    {
        QFETCH(RecentTextKind, kind);
        QFETCH(QString, typed);
        QFETCH(int, limit);
        QFETCH(QStringList, offered);
        // Each row builds a fresh week, so no case depends on another.
        QCOMPARE(recentTexts(sampleWeek(), kind, typed, limit), offered);
    }

    // Two spellings used equally often: the one met first in the week wins.
    void equalSpellingsKeepTheFirstMet()
    {
        const Instant bell = ScreenFixture::monday(8, 30);
        // Both spellings occur once on the same day, so only their order decides.
        const Week week{DaySchedule{0, bell, {lesson(u"химия"_s), lesson(u"Химия"_s)}}};
        QCOMPARE(recentTexts(week, RecentTextKind::Title, u"х"_s, 5), QStringList{u"химия"_s});
    }

    // The list under the fields follows the typed text and every change of the
    // week, and says how many texts it offers.
    void listFollowsTheQueryAndTheWeek()
    {
        // A whole screen over the sample week; the title list starts with an empty query and so
        // offers nothing.
        ScreenFixture screen(sampleWeek());
        SuggestionList &titles = *screen.view->titleSuggestions();
        // Checks each signal and index the list gives during the test and fails the test on any
        // inconsistency.
        QAbstractItemModelTester tester(&titles, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy counted(&titles, &SuggestionList::countChanged);

        QCOMPARE(titles.count(), 0);
        QCOMPARE(titles.countText(), QString());
        titles.setQuery(u"и"_s);
        // Five texts for и, in the same order as the data-driven case with limit 5.
        QCOMPARE(titles.count(), 5);
        QCOMPARE(titles.countText(), u"5 подсказок"_s);
        QCOMPARE(titles.data(titles.index(1), SuggestionList::TextRole).toString(), u"Физика"_s);
        QCOMPARE(titles.textAt(0), u"История"_s);
        // Rows outside 0 to count minus one give an empty string instead of failing.
        QCOMPARE(titles.textAt(5), QString());
        QCOMPARE(titles.textAt(-1), QString());
        titles.setQuery(u"ф"_s);
        QCOMPARE(titles.countText(), u"2 подсказки"_s);
        // Two count changes, 0 to 5 and 5 to 2; the count text changed alone would not add one.
        QCOMPARE(counted.count(), 2);

        // A lesson added on another day is offered at once.
        DaySchedule friday = *screen.storedDay(4);
        friday.items.append(lesson(u"Французский"_s));
        // Storing the changed day is enough: the list keeps its query ф and recomputes without
        // setQuery being called again.
        screen.store.updateSchedule(4, friday);
        QCOMPARE(titles.texts(), (QStringList{u"Физика"_s, u"Физкультура"_s, u"Французский"_s}));
        QCOMPARE(titles.countText(), u"3 подсказки"_s);

        titles.setQuery(u"алг"_s);
        QCOMPARE(titles.countText(), u"1 подсказка"_s);
        // A null query empties the list, as a blank one does in the data-driven cases.
        titles.setQuery(QString());
        QCOMPARE(titles.count(), 0);

        // Rooms come from their own list.
        screen.view->roomSuggestions()->setQuery(u"зал"_s);
        QCOMPARE(screen.view->roomSuggestions()->texts(), QStringList{u"Спортзал"_s});
    }
};

QTEST_GUILESS_MAIN(TestRecentTexts)
#include "test_recent_texts.moc"
