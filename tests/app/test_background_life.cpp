// The app's life around its window: closing it while a day is tracked hides
// it and keeps tracking; with the window hidden, the end of tracking ends the
// app. Against the real tracker over recorders.

#include "ScreenFixture.h"

#include "app/BackgroundLife.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

Week aDay()
{
    Week week;
    for (qint64 day = 0; day <= 4; ++day)
        week.append(DaySchedule{day, ScreenFixture::monday(8, 30), {}});
    week[0].items = {ScheduleItem::create(ScheduleType::Lesson, QStringLiteral("Алгебра"), QStringLiteral("301"), 45,
                                          QStringLiteral("book.fill"))};
    return week;
}

struct Rig
{
    explicit Rig(BackgroundLife::AskToRunInBackground ask = {})
        : screen(aDay())
        , life(screen.tracker, screen.notifications, screen.clock, screen.settings, screen.log, std::move(ask))
        , hidden(&life, &BackgroundLife::hideWindow)
        , quits(&life, &BackgroundLife::quitRequested)
    {
    }

    QStringList hints() const
    {
        QStringList titles;
        for (const NotificationRequest &request : screen.notifications.pending()) {
            if (request.identifier == BackgroundLife::hintIdentifier)
                titles << request.title;
        }
        return titles;
    }

    ScreenFixture screen;
    BackgroundLife life;
    QSignalSpy hidden;
    QSignalSpy quits;
};

} // namespace

class TestBackgroundLife : public QObject
{
    Q_OBJECT

private slots:
    void closingWithNothingTrackedQuits()
    {
        Rig rig;
        QVERIFY(rig.life.closeRequested());
        QCOMPARE(rig.hidden.count(), 0);
        QVERIFY(rig.hints().isEmpty());
        QVERIFY(!rig.screen.settings.contains(BackgroundLife::hintShownKey));
    }

    void closingWhileTrackingHidesAndExplainsOnce()
    {
        Rig rig;
        rig.screen.view->startDayTracking();
        QVERIFY(!rig.life.closeRequested());
        QCOMPARE(rig.hidden.count(), 1);
        QVERIFY(rig.life.windowHidden());
        QVERIFY(rig.screen.view->isTrackingActive());
        QCOMPARE(rig.hints(), QStringList{QStringLiteral("Трекинг продолжается в фоне")});
        // Due at once, at the clock's "now", not at some fixed instant.
        QVERIFY(rig.screen.events.events().contains(
            QStringLiteral("notifications: add %1 in 0.1 s").arg(BackgroundLife::hintIdentifier)));

        rig.life.windowShown();
        QVERIFY(!rig.life.windowHidden());
        QVERIFY(!rig.life.closeRequested());
        QCOMPARE(rig.hidden.count(), 2);
        QCOMPARE(rig.hints().size(), 1); // the same one, not a second

        // Already explained on an earlier run.
        Rig later;
        later.screen.settings.setString(BackgroundLife::hintShownKey, QStringLiteral("true"));
        later.screen.view->startDayTracking();
        QVERIFY(!later.life.closeRequested());
        QVERIFY(later.hints().isEmpty());
    }

    // Stopped from the live status with the window hidden: nothing is left to
    // do, so the app ends; with the window shown it stays.
    void stoppingWhileHiddenQuits_data()
    {
        QTest::addColumn<bool>("hideFirst");
        QTest::addColumn<int>("quits");
        QTest::newRow("hidden") << true << 1;
        QTest::newRow("shown") << false << 0;
    }

    void stoppingWhileHiddenQuits()
    {
        QFETCH(bool, hideFirst);
        QFETCH(int, quits);
        Rig rig;
        rig.screen.view->startDayTracking();
        if (hideFirst)
            QVERIFY(!rig.life.closeRequested());
        rig.screen.view->stopDayTracking();
        QCOMPARE(rig.quits.count(), quits);
    }

    void startedWithoutAWindowQuitsWhenTrackingEnds()
    {
        Rig rig;
        rig.life.startedWithoutWindow();
        rig.screen.view->startTrackingDay(0);
        QCOMPARE(rig.quits.count(), 0);
        rig.screen.tracker.stopTracking();
        QCOMPARE(rig.quits.count(), 1);
    }

    // In a sandbox the window hides only once the portal allows it.
    void aSandboxAsksFirst_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("stopBeforeTheAnswer");
        QTest::addColumn<int>("hides");
        QTest::addColumn<QStringList>("logged");
        QTest::newRow("allowed") << true << false << 1 << QStringList();
        QTest::newRow("refused") << false << false << 0
                                 << QStringList{QStringLiteral("log: Running in the background was refused: denied")};
        QTest::newRow("stopped while asking") << true << true << 0 << QStringList();
    }

    void aSandboxAsksFirst()
    {
        QFETCH(bool, allowed);
        QFETCH(bool, stopBeforeTheAnswer);
        QFETCH(int, hides);
        QFETCH(QStringList, logged);
        std::function<void(bool, const QString &)> answer;
        int questions = 0;
        Rig rig([&](std::function<void(bool, const QString &)> a) {
            ++questions;
            answer = std::move(a);
        });
        rig.screen.view->startDayTracking();
        QVERIFY(!rig.life.closeRequested());
        QVERIFY(!rig.life.closeRequested()); // a second close while asking asks nothing more
        QCOMPARE(questions, 1);
        QCOMPARE(rig.hidden.count(), 0);
        if (stopBeforeTheAnswer)
            rig.screen.view->stopDayTracking();
        rig.screen.events.clear();
        answer(allowed, allowed ? QString() : QStringLiteral("denied"));
        QCOMPARE(rig.hidden.count(), hides);
        QStringList logs;
        for (const QString &event : rig.screen.events.events()) {
            if (event.startsWith(u"log: "))
                logs << event;
        }
        QCOMPARE(logs, logged);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundLife)
#include "test_background_life.moc"
