/*
 * Checks that overlayContent turns each tracker state into the texts, icon, countdown and progress
 * the overlay shows, and that TrackingOverlayModel emits changed only when the content really
 * differs. The tests also check that the model holds back content while its view is hidden.
 * Helpers build lesson and break items and wrap a TrackerState::Value into a TrackerState, which
 * is passed with ContentView::days() and a day index to overlayContent. Each data-driven slot
 * reads the columns of its _data twin through QFETCH, so the column names and types must match.
 */
#include "app/ContentView.h"
#include "app/OverlayContent.h"
#include "app/TrackingOverlayModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// These three declarations let QTest data columns and QFETCH carry ScheduleItem and the two
// optionals used in the tables below.
Q_DECLARE_METATYPE(ScheduleItem)
Q_DECLARE_METATYPE(std::optional<ScheduleItem>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The icon defaults to book.fill; preSchool passes "pencil" to prove the preview icon comes from
// the item and not from a fixed value.
ScheduleItem lesson(const QString &title, std::optional<QString> room, qint64 minutes,
                    const QString &icon = u"book.fill"_s)
{
    return ScheduleItem::create(ScheduleType::Lesson, title, room, minutes, icon);
}

// A break always has this title and no room, so its preview line in the active table ends in a
// bare blank ("Перемена ").
ScheduleItem breakItem(qint64 minutes)
{
    return ScheduleItem::create(ScheduleType::Break, u"Перемена"_s, std::nullopt, minutes, u"cup.and.saucer.fill"_s);
}

// The day index defaults to 0, which the Monday row expects to read as "Пн".
OverlayContent contentFor(TrackerState::Value value, int day = 0)
{
    return overlayContent(TrackerState(std::move(value)), ContentView::days(), day);
}

} // namespace

class TestOverlayContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dayLabelFollowsTheSelectedDay_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("label");
        QTest::newRow("Monday") << 0 << u"Пн — Расписание"_s;
        QTest::newRow("Friday") << 4 << u"Пт — Расписание"_s;
    }
    // Both idle and completed give the same label, so the label depends only on the selected day,
    // not on the state.
    void dayLabelFollowsTheSelectedDay()
    {
        QFETCH(int, day);
        QFETCH(QString, label);
        QCOMPARE(contentFor(TrackerStates::Idle{}, day).dayLabel, label);
        QCOMPARE(contentFor(TrackerStates::Completed{}, day).dayLabel, label);
    }

    // Indexes past either end of the tabs (7 and -1) give an empty day name in front of " —
    // Расписание" instead of reading outside the day list.
    void dayLabelOutsideTheTabsDoesNotReadPastThem()
    {
        QCOMPARE(contentFor(TrackerStates::Idle{}, 7).dayLabel, u" — Расписание"_s);
        QCOMPARE(contentFor(TrackerStates::Idle{}, -1).dayLabel, u" — Расписание"_s);
    }

    // The "which" column indexes the values array in the slot, so its numbers must follow the
    // order Idle, Empty, Completed there.
    void statesWithoutAnItem_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        QTest::newRow("idle") << 0 << u"idle"_s << u"Нет активных уроков"_s << u"Ожидание"_s;
        QTest::newRow("empty") << 1 << u"empty"_s << u"Нет активных уроков"_s << u"Ожидание"_s;
        QTest::newRow("completed") << 2 << u"completed"_s << u"Уроки закончились"_s << u"Расписание завершено"_s;
    }
    void statesWithoutAnItem()
    {
        QFETCH(int, which);
        QFETCH(QString, mode);
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        const TrackerState::Value values[]
            = {TrackerStates::Idle{}, TrackerStates::Empty{}, TrackerStates::Completed{}};
        const OverlayContent content = contentFor(values[which]);
        QCOMPARE(content.mode, mode);
        // All three states share the clock icon, a plain (not monospaced) second line, no
        // countdown and no next item; idle and empty read the same words.
        QCOMPARE(content.previewIcon, u"clock.fill"_s);
        QCOMPARE(content.previewLine1, line1);
        QCOMPARE(content.previewLine2, line2);
        QCOMPARE(content.previewLine2Monospaced, false);
        QCOMPARE(content.countdownText, QString());
        QCOMPARE(content.hasNextItem, false);
    }

    void preSchool_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<std::optional<QString>>("room");
        QTest::addColumn<QString>("countdown");
        // The countdown drops the fraction and shows hours only past an hour: 7507.8 s is 2 h
        // (7200) + 5 min (300) + 7.8 s, shown as 02:05:07, while 90 s is 01:30.
        QTest::newRow("90 s, with room") << 90.0 << std::optional(u"Каб. 400"_s) << u"01:30"_s;
        QTest::newRow("2 h 5 min 7.8 s, no room") << 7507.8 << std::optional<QString>() << u"02:05:07"_s;
    }
    void preSchool()
    {
        QFETCH(double, seconds);
        QFETCH(std::optional<QString>, room);
        QFETCH(QString, countdown);
        const ScheduleItem first = lesson(u"Алгебра"_s, room, 45, u"pencil"_s);
        const OverlayContent content = contentFor(TrackerStates::PreSchool{seconds, first});
        QCOMPARE(content.mode, u"preSchool"_s);
        QCOMPARE(content.ringLabel, u"ДО НАЧАЛА"_s);
        QCOMPARE(content.countdownText, countdown);
        QCOMPARE(content.progress, 0.0);
        QCOMPARE(content.itemTitle, u"Алгебра"_s);
        // With no room, hasItemRoom is false and itemRoom is the empty string.
        QCOMPARE(content.hasItemRoom, room.has_value());
        QCOMPARE(content.itemRoom, room.value_or(QString()));
        QCOMPARE(content.previewIcon, u"pencil"_s);
        QCOMPARE(content.previewLine1, u"До начала: Алгебра"_s);
        QCOMPARE(content.previewLine2, u"Скоро первый урок"_s);
        QCOMPARE(content.previewLine2Monospaced, false);
    }

    void active_data()
    {
        QTest::addColumn<ScheduleItem>("item");
        QTest::addColumn<std::optional<ScheduleItem>>("next");
        QTest::addColumn<QString>("ringLabel");
        QTest::addColumn<QString>("previewLine1");
        QTest::addColumn<QString>("nextRoomText");

        // Rows show how the preview's first line is built: "title (room)", "title " with a
        // trailing blank when there is no room, and "title ()" for an empty room. nextRoomText is
        // "(room)" only when the next item has a room string, otherwise empty. Breaks use the ring
        // label ПЕРЕМЕНА, lessons ОСТАЛОСЬ.
        QTest::newRow("lesson with room, next break")
            << lesson(u"Физика"_s, u"204"_s, 45) << std::optional(breakItem(10)) << u"ОСТАЛОСЬ"_s << u"Физика (204)"_s
            << QString();
        QTest::newRow("lesson without room: trailing blank, next with room")
            << lesson(u"Физика"_s, std::nullopt, 45) << std::optional(lesson(u"Химия"_s, u"каб"_s, 40)) << u"ОСТАЛОСЬ"_s
            << u"Физика "_s << u"(каб)"_s;
        QTest::newRow("lesson with empty room keeps the brackets")
            << lesson(u"Физика"_s, QString(), 45) << std::optional(lesson(u"Химия"_s, QString(), 40)) << u"ОСТАЛОСЬ"_s
            << u"Физика ()"_s << u"()"_s;
        QTest::newRow("break, last item")
            << breakItem(15) << std::optional<ScheduleItem>() << u"ПЕРЕМЕНА"_s << u"Перемена "_s << QString();
    }
    void active()
    {
        QFETCH(ScheduleItem, item);
        QFETCH(std::optional<ScheduleItem>, next);
        QFETCH(QString, ringLabel);
        QFETCH(QString, previewLine1);
        QFETCH(QString, nextRoomText);

        // 754.6 s is 12 min 34.6 s, so the countdown reads 12:34 with the fraction dropped; the
        // progress 0.42 passes through unchanged.
        const OverlayContent content = contentFor(TrackerStates::Active{item, 754.6, 0.42, next});
        QCOMPARE(content.mode, u"active"_s);
        QCOMPARE(content.ringLabel, ringLabel);
        QCOMPARE(content.countdownText, u"12:34"_s);
        QCOMPARE(content.progress, 0.42);
        QCOMPARE(content.totalText, QString::number(item.durationMinutes) + u" мин всего"_s);
        QCOMPARE(content.itemTitle, item.title);
        QCOMPARE(content.hasItemRoom, item.room.has_value());
        QCOMPARE(content.itemIcon, item.iconName);
        QCOMPARE(content.hasNextItem, next.has_value());
        QCOMPARE(content.nextTitle, next ? next->title : QString());
        QCOMPARE(content.nextRoomText, nextRoomText);
        QCOMPARE(content.nextDurationText, next ? QString::number(next->durationMinutes) + u" мин"_s : QString());
        QCOMPARE(content.previewIcon, item.iconName);
        QCOMPARE(content.previewLine1, previewLine1);
        QCOMPARE(content.previewLine2, u"12:34"_s);
        QCOMPARE(content.previewLine2Monospaced, true);
    }

    // A fresh model starts in idle mode; the spy is attached after construction, so only
    // setContent calls are counted.
    void modelAnnouncesOnlyRealChanges()
    {
        TrackingOverlayModel model;
        QCOMPARE(model.mode(), u"idle"_s);
        QSignalSpy changed(&model, &TrackingOverlayModel::changed);
        const ScheduleItem item = lesson(u"Физика"_s, std::nullopt, 45);

        model.setContent(contentFor(TrackerStates::Active{item, 100.2, 0.5, std::nullopt}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.countdownText(), u"01:40"_s);
        QCOMPARE(model.previewLine1(), u"Физика "_s);

        // Content equal to what is held raises no signal; changing the seconds from 100.2 to 99.2
        // (and the progress) does, so the count goes from 1 to 2.
        model.setContent(contentFor(TrackerStates::Active{item, 100.2, 0.5, std::nullopt}));
        QCOMPARE(changed.count(), 1);
        model.setContent(contentFor(TrackerStates::Active{item, 99.2, 0.51, std::nullopt}));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(model.progress(), 0.51);
    }

    // A hidden view is handed nothing; showing it hands over the newest content
    // at once, and only when it differs from what the view last showed.
    void hiddenViewGetsTheNewestContentWhenShown_data()
    {
        // Rows: three ticks while hidden end on 97.2 s (01:37) and give one change on show; going
        // back to 100.2 s equals what was shown, so there are no changes; with no ticks there is
        // nothing to hand over.
        QTest::addColumn<QList<double>>("secondsWhileHidden");
        QTest::addColumn<int>("changesOnShow");
        QTest::addColumn<QString>("countdownAfter");
        QTest::newRow("ticks while hidden") << QList<double>{99.2, 98.2, 97.2} << 1 << u"01:37"_s;
        QTest::newRow("back to what was shown") << QList<double>{99.2, 100.2} << 0 << u"01:40"_s;
        QTest::newRow("nothing new") << QList<double>{} << 0 << u"01:40"_s;
    }
    void hiddenViewGetsTheNewestContentWhenShown()
    {
        QFETCH(QList<double>, secondsWhileHidden);
        QFETCH(int, changesOnShow);
        QFETCH(QString, countdownAfter);
        const ScheduleItem item = lesson(u"Физика"_s, std::nullopt, 45);
        auto active = [&](double seconds) {
            // The progress is derived from the seconds over a 45-minute lesson (2700 s), so any
            // different seconds value also gives a different progress.
            return contentFor(TrackerStates::Active{item, seconds, 1 - seconds / 2700, std::nullopt});
        };
        TrackingOverlayModel model;
        // The model starts with its view shown, so the first setContent goes straight through
        // before the spies are attached.
        QVERIFY(model.viewShown());
        model.setContent(active(100.2));
        QSignalSpy changed(&model, &TrackingOverlayModel::changed);
        QSignalSpy shownChanged(&model, &TrackingOverlayModel::viewShownChanged);

        model.setViewShown(false);
        QCOMPARE(shownChanged.count(), 1);
        for (double seconds : secondsWhileHidden)
            model.setContent(active(seconds));
        // While hidden, no changed signal is emitted and the readable countdown stays at the last
        // shown 01:40.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.countdownText(), u"01:40"_s);

        model.setViewShown(true);
        QCOMPARE(shownChanged.count(), 2);
        QCOMPARE(changed.count(), changesOnShow);
        QCOMPARE(model.countdownText(), countdownAfter);
        // After showing, the held content equals the newest content handed in while hidden, or the
        // original 100.2 s content if none was.
        QCOMPARE(model.content(), secondsWhileHidden.isEmpty() ? active(100.2) : active(secondsWhileHidden.last()));

        // Shown again, every change goes straight through.
        model.setContent(active(50.2));
        QCOMPARE(changed.count(), changesOnShow + 1);
        QCOMPARE(model.countdownText(), u"00:50"_s);
        // Showing a shown view hands over nothing old.
        model.setViewShown(true);
        // Setting shown on an already shown view leaves the latest 00:50 in place instead of
        // bringing back any earlier content.
        QCOMPARE(model.countdownText(), u"00:50"_s);
    }
};

// The main needs no GUI; the .moc include is needed because the Q_OBJECT class is declared in this
// .cpp file.
QTEST_GUILESS_MAIN(TestOverlayContent)
#include "test_overlay_content.moc"
