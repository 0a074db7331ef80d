#pragma once

#include "app/AppPalette.h"
#include "app/AutoStartScheduler.h"
#include "app/ContentView.h"
#include "app/ItemDraft.h"
#include "app/SchoolLifeController.h"
#include "app/SheetFlags.h"
#include "app/WeekEditHistory.h"
#include "app/WeekSharing.h"
#include "export/IcalCalendarWriter.h"
#include "model/ScheduleStore.h"
#include "model/SchoolLifeStore.h"
#include "support/EventLog.h"
#include "support/FakeClock.h"
#include "support/MemorySettingsStore.h"
#include "support/RecordingHaptics.h"
#include "support/RecordingKeepAlive.h"
#include "support/RecordingLiveStatusCenter.h"
#include "support/RecordingLog.h"
#include "support/RecordingLoginAutostart.h"
#include "support/RecordingNotificationCenter.h"
#include "support/RecordingSleepInhibitor.h"
#include "support/RecordingTickSource.h"
#include "support/RecordingWakeUpTimer.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class QQmlEngine;
class QQuickItem;

// The root screen over recorders of every service, handed to QML as the
// ContentView singleton (its palette as AppPalette, its sheet flags as
// SheetFlags, its draft as ItemDraft, its automatic start as AutoStart, its
// school life as SchoolLife), with the
// controls a screen test needs: put a day in the store, place "now" on Monday
// 14 December 2026 (UTC), let the tracker evaluate, read the transcript of
// haptics and saves, the stored settings and the login entry's switches.
class UiFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ContentView *view READ view CONSTANT)

public:
    explicit UiFixture(QObject *parent = nullptr);
    ~UiFixture() override;

    ContentView *view() const { return m_view.get(); }
    AppPalette *palette() const { return m_palette.get(); }
    SheetFlags *sheets() const { return m_sheets.get(); }
    ItemDraft *draft() const { return m_draft.get(); }
    AutoStartScheduler *autoStart() const { return m_autoStart.get(); }
    SchoolLifeController *schoolLife() const { return m_schoolLife.get(); }
    WeekSharing *sharing() const { return m_sharing.get(); }

    // Gives the engine this fixture: ContentView, its neighbours (AppPalette,
    // SheetFlags, ItemDraft), WeekSharing, AutoStart and SchoolLife, the
    // "fixture" context property and the icon pictures; the screens start with
    // motion still (MotionSwitch). Call before the engine loads any QML.
    void attach(QQmlEngine *engine);

    // Replaces day `dayIndex` in the store: first bell at hour:minute and the
    // items given as maps {title, lesson (bool, default true), room (absent when
    // missing), minutes (default 45), icon}.
    Q_INVOKABLE void setDay(int dayIndex, int hour, int minute, const QVariantList &items);
    // Replaces day `dayIndex` with `count` items made here (a day too long to
    // hand over from QML): lessons and breaks taking turns, titled "Урок N" and
    // "Перемена N" from 1, lessons in room "N".
    Q_INVOKABLE void fillDay(int dayIndex, int count);
    // The stored items of a day as maps {id, title, lesson, hasRoom, room, minutes, icon}.
    Q_INVOKABLE QVariantList storedItems(int dayIndex) const;
    // Writes the theme text straight into the settings, as an older or edited
    // file would hold it, and tells the palette to read it again.
    Q_INVOKABLE void storeThemeText(const QString &text);
    Q_INVOKABLE QString storedThemeText() const;
    // The text stored under a settings key; undefined when nothing is.
    Q_INVOKABLE QVariant storedSetting(const QString &key) const;
    // Writes days_off_v1 as another program would and has the school life
    // read it again.
    Q_INVOKABLE void storeDaysOff(const QString &json);
    // Stores `count` single days off (a list too long to hand over from QML)
    // from 1 January 2027 on, without names; the first one is named with
    // `firstNameLength` letters "Я" when that is more than 0.
    Q_INVOKABLE void storeManyDaysOff(int count, int firstNameLength);
    // The process's resident memory in MiB (VmRSS), for figures printed by a test.
    Q_INVOKABLE double residentMiB() const;

    // Takes a picture of the window `item` is shown in, for drawnContrast.
    Q_INVOKABLE bool grabWindowOf(QQuickItem *item);
    // How the pixels of the last picture inside `rect` (window coordinates)
    // contrast: the most common colour there (the surface behind a text)
    // against the one that contrasts with it most (the text's solid strokes),
    // as {ratio, background, foreground}; ratio 1 for a rectangle outside it.
    Q_INVOKABLE QVariantMap drawnContrast(const QRectF &rect) const;

    // Every switch of the login entry asked for, in order (true: start at login).
    Q_INVOKABLE QVariantList loginSwitches() const;
    // From now on the login entry cannot be changed, for this reason ("": it can).
    Q_INVOKABLE void failLoginEntry(const QString &reason) { m_login.failure = reason; }
    // Holds the login entry's answers back, as a portal asking the user does,
    // until answerLogin gives the oldest one ("": agreed).
    Q_INVOKABLE void holdLoginAnswers() { m_login.answerLater = true; }
    // The login entry deleted from outside while the app runs.
    Q_INVOKABLE void removeLoginEntry() { m_login.held = LoginAutostart::EntryState::Missing; }
    Q_INVOKABLE void answerLogin(const QString &error) { m_login.answer(error); }

    // Moves "now" to the school life's next wake-up (the end of "Отменить",
    // local midnight) and delivers it; false when none is armed.
    Q_INVOKABLE bool wakeSchoolLife();

    Q_INVOKABLE void setNow(int hour, int minute, double seconds = 0);
    // The tracker works out where the day stands now and publishes it.
    Q_INVOKABLE void evaluate();

    Q_INVOKABLE QStringList events() const { return m_events.events(); }
    // Haptics only, in order: "light", "medium", "success".
    Q_INVOKABLE QStringList haptics() const;
    Q_INVOKABLE void clearEvents() { m_events.clear(); }

    // Back to a fresh start: Monday selected, no sheet, tracking off, light
    // appearance, blue theme, the default week, new-item values reset, the
    // automatic start off with nothing stored and no error, every school-life
    // setting at its default with nothing stored, events cleared.
    Q_INVOKABLE void reset();

    // A shared week file in the fixture's folder, Monday holding `mondayItems`
    // (as setDay takes them), the other days empty.
    Q_INVOKABLE QUrl writeSharedWeek(const QVariantList &mondayItems);
    // The copies the sharing kept of replaced weeks, by file name.
    Q_INVOKABLE QStringList keptWeeks() const;

private:
    EventLog m_events;
    MemorySettingsStore m_settings{&m_events};
    RecordingLog m_log{&m_events};
    FakeClock m_clock;
    RecordingTickSource m_ticks{m_events};
    RecordingLiveStatusCenter m_liveStatus{m_events};
    RecordingNotificationCenter m_notifications{m_events, m_clock};
    RecordingSleepInhibitor m_sleepInhibitor{m_events};
    RecordingKeepAlive m_keepAlive{m_events};
    RecordingHaptics m_haptics{m_events};
    RecordingWakeUpTimer m_wakeUp;
    RecordingLoginAutostart m_login;
    ScheduleStore m_store{m_settings, m_log, m_clock, QString()};
    WeekEditHistory m_edits{m_store};
    SchoolLifeStore m_schoolLifeStore{m_settings, m_log, m_clock, QString()};
    LiveTracker m_tracker{
        TrackerServices{m_clock, m_ticks, m_liveStatus, m_notifications, m_sleepInhibitor, m_keepAlive, m_log}};
    std::unique_ptr<AppPalette> m_palette = std::make_unique<AppPalette>(m_settings, m_haptics);
    std::unique_ptr<SheetFlags> m_sheets = std::make_unique<SheetFlags>();
    std::unique_ptr<ItemDraft> m_draft = std::make_unique<ItemDraft>(m_haptics);
    std::unique_ptr<ContentView> m_view;
    std::unique_ptr<AutoStartScheduler> m_autoStart; // goes before the view it works on
    RecordingWakeUpTimer m_schoolLifeWakeUp;
    std::unique_ptr<SchoolLifeController> m_schoolLife; // goes before the view and its wake-up
    QTemporaryDir m_files;
    IcalCalendarWriter m_calendarWriter;
    std::unique_ptr<WeekSharing> m_sharing;
    QImage m_picture;
};
