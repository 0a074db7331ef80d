// The automatic start applied to a real screen: the store, the tracker (over
// recorders) and the settings it keeps, with the clock and the wake-ups in
// the test's hands. TZ is UTC, so wall times are UTC times.

#include "ScreenFixture.h"

#include "app/AutoStartScheduler.h"
#include "model/SchoolLifeStore.h"
#include "support/RecordingLoginAutostart.h"
#include "support/RecordingWakeUpTimer.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Monday: a lesson 08:30–09:15 and a break to 09:25; Tuesday: one lesson from 08:00.
Week schoolWeek()
{
    Week week;
    for (qint64 day = 0; day <= 4; ++day)
        week.append(DaySchedule{day, ScreenFixture::monday(8, 30), {}});
    week[0].items = {ScheduleItem::create(ScheduleType::Lesson, QStringLiteral("Алгебра"), QStringLiteral("301"), 45,
                                          QStringLiteral("book.fill")),
                     ScheduleItem::create(ScheduleType::Break, QStringLiteral("Перемена"), std::nullopt, 10,
                                          QStringLiteral("cup.and.saucer.fill"))};
    week[1].firstBellTime = ScreenFixture::monday(8, 0);
    week[1].items = {
        ScheduleItem::create(ScheduleType::Lesson, QStringLiteral("Физика"), std::nullopt, 45, QStringLiteral("atom"))};
    return week;
}

Instant tuesday(int hour, int minute)
{
    return ScreenFixture::monday(hour, minute).addingTimeInterval(86400);
}

struct Rig
{
    explicit Rig(Instant now = ScreenFixture::monday(7, 0), const QHash<QString, QString> &stored = {})
        : screen(schoolWeek(), now)
    {
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            screen.settings.setString(it.key(), it.value());
        writesBefore = screen.settings.writeCount();
        startAgain();
    }

    // The scheduler as the app makes it at start.
    void startAgain()
    {
        scheduler.reset();
        scheduler = std::make_unique<AutoStartScheduler>(
            AutoStartServices{screen.settings, screen.clock, wakeUp, login, screen.log}, screen.store, screen.tracker,
            [this](qint64 day) { screen.view->startTrackingDay(int(day)); });
        scheduler->decide();
    }

    // Moves the clock to the instant the scheduler asked to be woken at, and wakes it.
    void wakeUpWhenAsked()
    {
        QVERIFY(wakeUp.armedFor());
        screen.clock.set(*wakeUp.armedFor());
        wakeUp.fire();
    }

    bool tracking() const { return screen.view->isTrackingActive(); }
    QString stored(const QString &key) const { return screen.settings.string(key).value_or(QStringLiteral("-")); }

    ScreenFixture screen;
    RecordingWakeUpTimer wakeUp;
    RecordingLoginAutostart login;
    int writesBefore = 0;
    std::unique_ptr<AutoStartScheduler> scheduler;
};

} // namespace

class TestAutoStartScheduler : public QObject
{
    Q_OBJECT

private slots:
    // Never switched on: nothing is stored, nothing is armed, nothing starts.
    void unusedLeavesEverythingAsItWas()
    {
        Rig rig(ScreenFixture::monday(8, 20));
        QVERIFY(!rig.scheduler->enabled());
        QCOMPARE(rig.scheduler->leadMinutes(), 15);
        QCOMPARE(rig.screen.settings.writeCount(), rig.writesBefore);
        QVERIFY(!rig.wakeUp.armedFor());
        QVERIFY(!rig.tracking());
        QVERIFY(rig.login.switches.isEmpty());
    }

    // The pupil's morning: switched on the evening before, started at the
    // lead, stopped half an hour after the day.
    void aDayThatStartsAndStopsItself()
    {
        Rig rig(ScreenFixture::monday(7, 0));
        QSignalSpy ended(rig.scheduler.get(), &AutoStartScheduler::automaticDayEnded);
        rig.scheduler->setEnabled(true);
        QCOMPARE(rig.login.switches, QList<bool>{true});
        QCOMPARE(rig.stored(AutoStartScheduler::enabledKey), QStringLiteral("true"));
        QCOMPARE(rig.wakeUp.armedFor(), std::optional(ScreenFixture::monday(8, 15)));
        QVERIFY(!rig.tracking());

        rig.screen.view->selectDay(3); // the pupil looked at Thursday last
        rig.wakeUpWhenAsked();
        QVERIFY(rig.tracking());
        QCOMPARE(rig.screen.view->selectedDayIndex(), 0);
        QCOMPARE(rig.screen.tracker.timeRangeItems().size(), 2);
        QCOMPARE(rig.wakeUp.armedFor(), std::optional(ScreenFixture::monday(9, 55)));

        rig.wakeUpWhenAsked();
        QVERIFY(!rig.tracking());
        QCOMPARE(ended.count(), 1);
        // Stopping by itself is not the pupil stopping it.
        QCOMPARE(rig.stored(AutoStartScheduler::stoppedOnKey), QStringLiteral("-"));
        QCOMPARE(rig.wakeUp.armedFor(), std::optional(tuesday(0, 0)));

        // Tuesday starts at 08:00 less the lead.
        rig.wakeUpWhenAsked();
        QCOMPARE(rig.wakeUp.armedFor(), std::optional(tuesday(7, 45)));
        rig.wakeUpWhenAsked();
        QVERIFY(rig.tracking());
        QCOMPARE(rig.screen.view->selectedDayIndex(), 1);
    }

    // The school-life settings decide again at once: holidays added for today
    // disarm the start until tomorrow, a bell offset moves the wake-up.
    void followsTheSchoolLife()
    {
        Rig rig(ScreenFixture::monday(7, 0));
        rig.scheduler->setEnabled(true);
        QCOMPARE(rig.wakeUp.armedFor(), std::optional(ScreenFixture::monday(8, 15)));

        SchoolLifeStore &schoolLife = rig.screen.schoolLife;
        schoolLife.setBellOffsetSeconds(-60);
        QCOMPARE(rig.wakeUp.armedFor(), std::optional(ScreenFixture::monday(8, 14)));

        schoolLife.setDaysOff({{QDate(2026, 12, 14), QDate(2026, 12, 14), QStringLiteral("Выходной")}});
        QCOMPARE(rig.wakeUp.armedFor(), std::optional(tuesday(0, 0)));
        rig.wakeUpWhenAsked();
        QCOMPARE(rig.wakeUp.armedFor(), std::optional(tuesday(7, 44)));
        rig.wakeUpWhenAsked();
        QVERIFY(rig.tracking());
    }

    // Stopped by the pupil: it stays stopped that day, even after a restart.
    void aStopByThePupilHoldsForTheDay()
    {
        Rig rig(ScreenFixture::monday(8, 20), {{AutoStartScheduler::enabledKey, QStringLiteral("true")}});
        QVERIFY(rig.tracking());
        rig.screen.clock.set(ScreenFixture::monday(8, 40));
        rig.screen.view->stopDayTracking();
        QCOMPARE(rig.stored(AutoStartScheduler::stoppedOnKey), QStringLiteral("2026-12-14"));
        rig.scheduler->decide();
        QVERIFY(!rig.tracking());
        QCOMPARE(rig.wakeUp.armedFor(), std::optional(tuesday(0, 0)));

        Rig restarted(ScreenFixture::monday(8, 45),
                      {{AutoStartScheduler::enabledKey, QStringLiteral("true")},
                       {AutoStartScheduler::stoppedOnKey, QStringLiteral("2026-12-14")}});
        QVERIFY(!restarted.tracking());
    }

    // Quitting (logout, SIGTERM, Ctrl+Q) during a day that started by itself
    // is not the pupil's stop: nothing restarts while the app ends, and the
    // next start within the day resumes it, to stop by itself as before.
    void quittingLeavesTheDayResumable()
    {
        const QHash<QString, QString> on{{AutoStartScheduler::enabledKey, QStringLiteral("true")}};
        Rig rig(ScreenFixture::monday(7, 0), on);
        rig.wakeUpWhenAsked();
        QVERIFY(rig.scheduler->trackingStartedAutomatically());
        rig.screen.clock.set(ScreenFixture::monday(8, 40));
        rig.scheduler->appEnding();
        rig.screen.tracker.stopTracking();
        QVERIFY(!rig.tracking());
        QVERIFY(!rig.wakeUp.armedFor());
        QCOMPARE(rig.stored(AutoStartScheduler::stoppedOnKey), QStringLiteral("-"));

        // The date of the last start an earlier version kept holds nothing back.
        QHash<QString, QString> stored = on;
        stored.insert(QStringLiteral("autostart_started_on"), QStringLiteral("2026-12-14"));
        Rig relogin(ScreenFixture::monday(8, 40), stored);
        QVERIFY(relogin.tracking());
        QVERIFY(relogin.scheduler->trackingStartedAutomatically());
        QCOMPARE(relogin.wakeUp.armedFor(), std::optional(ScreenFixture::monday(9, 55)));
        relogin.wakeUpWhenAsked();
        QVERIFY(!relogin.tracking());
    }

    // Tracking the pupil started is the pupil's: never stopped by itself.
    void trackingStartedByHandIsLeftAlone()
    {
        Rig rig(ScreenFixture::monday(7, 0), {{AutoStartScheduler::enabledKey, QStringLiteral("true")}});
        rig.screen.view->startDayTracking();
        QVERIFY(rig.tracking());
        QVERIFY(!rig.scheduler->trackingStartedAutomatically());
        rig.screen.clock.set(ScreenFixture::monday(23, 0));
        rig.scheduler->decide();
        QVERIFY(rig.tracking());
    }

    void storedSettingsAreRead_data()
    {
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("lead");
        QTest::addColumn<bool>("isEnabled");
        QTest::addColumn<int>("leadMinutes");
        QTest::newRow("on, 30") << "true"
                                << "30" << true << 30;
        QTest::newRow("on, blanks around 5") << "true"
                                             << " 5 " << true << 5;
        QTest::newRow("off, 60") << "false"
                                 << "60" << false << 60;
        QTest::newRow("a lead not offered") << "true"
                                            << "7" << true << 15;
        QTest::newRow("not a number") << "true"
                                      << "abc" << true << 15;
        // The rule of every whole-number setting (see test_school_life_store).
        QTest::newRow("tab and newline around 30") << "true"
                                                   << "\t30\n"
                                                   << true << 30;
        QTest::newRow("a fraction") << "true"
                                    << "30.0" << true << 15;
        QTest::newRow("blanks inside") << "true"
                                       << "3 0" << true << 15;
        QTest::newRow("not a truth value") << "yes"
                                           << "15" << false << 15;
    }

    void storedSettingsAreRead()
    {
        QFETCH(QString, enabled);
        QFETCH(QString, lead);
        QFETCH(bool, isEnabled);
        QFETCH(int, leadMinutes);
        Rig rig(ScreenFixture::monday(6, 0),
                {{AutoStartScheduler::enabledKey, enabled}, {AutoStartScheduler::leadKey, lead}});
        QCOMPARE(rig.scheduler->enabled(), isEnabled);
        QCOMPARE(rig.scheduler->leadMinutes(), leadMinutes);
        if (isEnabled)
            QCOMPARE(rig.wakeUp.armedFor(), std::optional(ScreenFixture::monday(8, 30 - leadMinutes)));
    }

    void theLeadIsStoredAndTakesEffect()
    {
        Rig rig(ScreenFixture::monday(6, 0), {{AutoStartScheduler::enabledKey, QStringLiteral("true")}});
        rig.scheduler->setLeadMinutes(60);
        QCOMPARE(rig.stored(AutoStartScheduler::leadKey), QStringLiteral("60"));
        QCOMPARE(rig.wakeUp.armedFor(), std::optional(ScreenFixture::monday(7, 30)));
    }

    // A day the pupil fills in later is picked up without a restart.
    void anEditOfTodayIsSeen()
    {
        Rig rig(ScreenFixture::monday(7, 0), {{AutoStartScheduler::enabledKey, QStringLiteral("true")}});
        rig.screen.view->selectDay(0);
        for (int i = 0; i < 2; ++i)
            rig.screen.view->deleteItem(0);
        QCOMPARE(rig.wakeUp.armedFor(), std::optional(tuesday(0, 0)));
        rig.screen.view->openAddLessonSheet();
        rig.screen.draft.setNewLessonTitle(QStringLiteral("Химия"));
        rig.screen.view->createLesson();
        QCOMPARE(rig.wakeUp.armedFor(), std::optional(ScreenFixture::monday(8, 15)));
    }

    void switchingOffRemovesTheLoginEntryAndDisarms()
    {
        Rig rig(ScreenFixture::monday(7, 0), {{AutoStartScheduler::enabledKey, QStringLiteral("true")}});
        QVERIFY(rig.wakeUp.armedFor());
        rig.scheduler->setEnabled(false);
        QCOMPARE(rig.login.switches, QList<bool>{false});
        QCOMPARE(rig.stored(AutoStartScheduler::enabledKey), QStringLiteral("false"));
        QVERIFY(!rig.wakeUp.armedFor());
    }

    // The session cannot carry out the switch: on stays off (nothing stored,
    // nothing started, even in the middle of a school day), off stays off; the
    // pupil reads why, the log keeps the cause, and the next switch that works
    // clears the line.
    void aLoginEntryTheSessionCannotChange_data()
    {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<QString>("errorLine");
        QTest::addColumn<QString>("logLine");
        const QString cause = QStringLiteral("cannot write /x/autostart/io.github.korvalo.Korvalo.desktop: denied");
        QTest::newRow("switching on") << true << "-"
                                      << "Не удалось добавить приложение в автозапуск системы, поэтому "
                                         "автоматический запуск не включён."
                                      << QStringLiteral("log: Failed to start at login: ") + cause;
        QTest::newRow("switching off") << false << "false"
                                       << "Не удалось убрать приложение из автозапуска системы: оно будет "
                                          "запускаться при входе, но трекинг сам не включится."
                                       << QStringLiteral("log: Failed to stop starting at login: ") + cause;
    }

    void aLoginEntryTheSessionCannotChange()
    {
        QFETCH(bool, switchOn);
        QFETCH(QString, storedAfter);
        QFETCH(QString, errorLine);
        QFETCH(QString, logLine);
        QHash<QString, QString> stored;
        if (!switchOn)
            stored.insert(AutoStartScheduler::enabledKey, QStringLiteral("true"));
        // 08:20 on a school day: a switch on that worked would start tracking at once.
        Rig rig(switchOn ? ScreenFixture::monday(8, 20) : ScreenFixture::monday(7, 0), stored);
        QCOMPARE(rig.wakeUp.armedFor().has_value(), !switchOn);
        rig.login.failure = QStringLiteral("cannot write /x/autostart/io.github.korvalo.Korvalo.desktop: denied");
        rig.screen.events.clear();
        QSignalSpy errorChanged(rig.scheduler.get(), &AutoStartScheduler::loginEntryErrorChanged);

        rig.scheduler->setEnabled(switchOn);
        QCOMPARE(rig.login.switches, QList<bool>{switchOn});
        QVERIFY(!rig.scheduler->enabled());
        QVERIFY(!rig.tracking());
        QVERIFY(!rig.wakeUp.armedFor());
        QCOMPARE(rig.stored(AutoStartScheduler::enabledKey), storedAfter);
        QCOMPARE(rig.scheduler->loginEntryError(), errorLine);
        QCOMPARE(errorChanged.count(), 1);
        QVERIFY(rig.screen.events.events().contains(logLine));

        rig.login.failure.clear();
        rig.scheduler->setEnabled(true);
        QVERIFY(rig.scheduler->enabled());
        QCOMPARE(rig.scheduler->loginEntryError(), QString());
        QCOMPARE(rig.stored(AutoStartScheduler::enabledKey), QStringLiteral("true"));
    }

    // The login entry as the app finds it when it starts: while the setting
    // is on, an entry removed or changed from outside is said in Настройки
    // and logged once; with the setting off nothing is said.
    void theLoginEntryIsCheckedAtStart_data()
    {
        QTest::addColumn<bool>("settingOn");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("logLine");
        using State = LoginAutostart::EntryState;
        QTest::newRow("on, entry removed")
            << true << int(State::Missing) << "Запись автозапуска удалена — трекинг не запустится сам"
            << "log: Login entry missing: tracking will not start at login";
        QTest::newRow("on, entry changed")
            << true << int(State::NotOurs)
            << "Запись автозапуска изменена не приложением — трекинг может не запуститься сам"
            << "log: Login entry changed from outside: tracking may not start at login";
        QTest::newRow("on, entry ours") << true << int(State::Ours) << ""
                                        << "";
        QTest::newRow("on, cannot be looked at (portal)") << true << int(State::Unknown) << ""
                                                          << "";
        QTest::newRow("off, no entry") << false << int(State::Missing) << ""
                                       << "";
    }

    void theLoginEntryIsCheckedAtStart()
    {
        QFETCH(bool, settingOn);
        QFETCH(int, entry);
        QFETCH(QString, notice);
        QFETCH(QString, logLine);
        Rig rig(ScreenFixture::monday(7, 0),
                {{AutoStartScheduler::enabledKey, settingOn ? QStringLiteral("true") : QStringLiteral("false")}});
        rig.login.held = LoginAutostart::EntryState(entry);
        rig.screen.events.clear();
        const int looksBefore = rig.login.entryLooks;
        rig.startAgain();
        QCOMPARE(rig.scheduler->loginEntryNotice(), notice);
        QCOMPARE(rig.scheduler->enabled(), settingOn); // the switch shows the setting as stored
        QVERIFY(rig.login.switches.isEmpty()); // nothing is re-made without the pupil
        QCOMPARE(rig.login.entryLooks > looksBefore, settingOn);
        const QStringList logged = rig.screen.events.events().filter(QStringLiteral("log: Login entry"));
        QCOMPARE(logged, logLine.isEmpty() ? QStringList() : QStringList{logLine});

        // Настройки opened again and again: said once, logged once.
        rig.scheduler->checkLoginEntry();
        rig.scheduler->checkLoginEntry();
        QCOMPARE(rig.scheduler->loginEntryNotice(), notice);
        QCOMPARE(rig.screen.events.events().filter(QStringLiteral("log: Login entry")), logged);
    }

    // Removed while the app runs: found when Настройки opens; "Восстановить"
    // makes it again and the notice goes; switching off also ends the notice.
    void aRemovedEntryIsRestoredOnRequest()
    {
        Rig rig(ScreenFixture::monday(7, 0), {{AutoStartScheduler::enabledKey, QStringLiteral("true")}});
        QCOMPARE(rig.scheduler->loginEntryNotice(), QString());
        QSignalSpy noticeChanged(rig.scheduler.get(), &AutoStartScheduler::loginEntryNoticeChanged);
        rig.login.held = LoginAutostart::EntryState::Missing;
        rig.scheduler->checkLoginEntry();
        QCOMPARE(noticeChanged.count(), 1);
        QVERIFY(!rig.scheduler->loginEntryNotice().isEmpty());

        rig.scheduler->restoreLoginEntry();
        QCOMPARE(rig.login.switches, QList<bool>{true});
        QCOMPARE(rig.login.held, LoginAutostart::EntryState::Ours);
        QCOMPARE(rig.scheduler->loginEntryNotice(), QString());
        QCOMPARE(noticeChanged.count(), 2);
        QVERIFY(rig.scheduler->enabled());
        QVERIFY(rig.wakeUp.armedFor()); // the day still starts by itself

        rig.login.held = LoginAutostart::EntryState::Missing;
        rig.scheduler->checkLoginEntry();
        QVERIFY(!rig.scheduler->loginEntryNotice().isEmpty());
        rig.scheduler->setEnabled(false);
        QCOMPARE(rig.scheduler->loginEntryNotice(), QString());
    }

    // The session refuses to make it again: the notice stays and the pupil
    // reads why, the log keeps the cause; the setting stays as it was.
    void aRestoreTheSessionRefuses()
    {
        Rig rig(ScreenFixture::monday(7, 0), {{AutoStartScheduler::enabledKey, QStringLiteral("true")}});
        rig.login.held = LoginAutostart::EntryState::Missing;
        rig.scheduler->checkLoginEntry();
        rig.login.failure = QStringLiteral("cannot write /x/autostart/io.github.korvalo.Korvalo.desktop: denied");
        rig.screen.events.clear();
        rig.scheduler->restoreLoginEntry();
        QCOMPARE(rig.scheduler->loginEntryNotice(),
                 QStringLiteral("Запись автозапуска удалена — трекинг не запустится сам"));
        QCOMPARE(rig.scheduler->loginEntryError(),
                 QStringLiteral("Не удалось восстановить запись автозапуска: трекинг не запустится сам."));
        QVERIFY(
            rig.screen.events.events().contains(QStringLiteral("log: Failed to start at login: ") + rig.login.failure));
        QVERIFY(rig.scheduler->enabled());
        QCOMPARE(rig.stored(AutoStartScheduler::enabledKey), QStringLiteral("true"));

        rig.login.failure.clear();
        rig.scheduler->restoreLoginEntry();
        QCOMPARE(rig.scheduler->loginEntryNotice(), QString());
        QCOMPARE(rig.scheduler->loginEntryError(), QString());
    }

    // A session that asks the pupil first (the Background portal) answers
    // later: on waits for its agreement, off is at once, and only the answer
    // to the newest switch counts.
    void answersThatArriveLater()
    {
        Rig rig(ScreenFixture::monday(7, 0));
        rig.login.answerLater = true;

        rig.scheduler->setEnabled(true);
        QVERIFY(!rig.scheduler->enabled());
        QVERIFY(!rig.wakeUp.armedFor());
        QCOMPARE(rig.stored(AutoStartScheduler::enabledKey), QStringLiteral("-"));
        rig.login.answer();
        QVERIFY(rig.scheduler->enabled());
        QCOMPARE(rig.stored(AutoStartScheduler::enabledKey), QStringLiteral("true"));
        QCOMPARE(rig.wakeUp.armedFor(), std::optional(ScreenFixture::monday(8, 15)));

        // Off, then on and off twice, before any answer: neither the late
        // agreement to the first "on" nor the late refusal of the second
        // changes anything.
        rig.scheduler->setEnabled(false);
        QVERIFY(!rig.scheduler->enabled());
        QVERIFY(!rig.wakeUp.armedFor());
        for (int i = 0; i < 2; ++i) {
            rig.scheduler->setEnabled(true);
            rig.scheduler->setEnabled(false);
        }
        for (const QString &answer : {QString(), QString(), QString(), QStringLiteral("the user said no"), QString()})
            rig.login.answer(answer);
        QCOMPARE(rig.login.switches, (QList<bool>{true, false, true, false, true, false}));
        QVERIFY(!rig.scheduler->enabled());
        QCOMPARE(rig.stored(AutoStartScheduler::enabledKey), QStringLiteral("false"));
        QVERIFY(!rig.wakeUp.armedFor());
        QCOMPARE(rig.scheduler->loginEntryError(), QString());
        QVERIFY(rig.screen.events.events().contains(QStringLiteral("log: Failed to start at login: the user said no")));

        // Refused while it is the newest: stays off and says so.
        rig.scheduler->setEnabled(true);
        rig.login.answer(QStringLiteral("the user said no"));
        QVERIFY(!rig.scheduler->enabled());
        QVERIFY(!rig.scheduler->loginEntryError().isEmpty());
        QVERIFY(!rig.wakeUp.armedFor());
    }
};

QTEST_GUILESS_MAIN(TestAutoStartScheduler)
#include "test_auto_start_scheduler.moc"
