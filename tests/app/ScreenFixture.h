/*
 * Builds a ContentView with the objects the app wires to it, over in-memory settings, a fake clock
 * and recorders that all write to one EventLog. Member declaration order sets construction order:
 * the log first, then settings and recorders, then weekStored, then the stores, and the view last.
 * The constructor calls trackerFollowsSchoolLife, builds the view, hooks up the announcements and
 * clears the log, so each test's transcript starts empty.
 */
#pragma once

#include "app/AppPalette.h"
#include "app/ContentView.h"
#include "app/ItemDraft.h"
#include "app/SheetFlags.h"
#include "app/TrackerFollowsSchoolLife.h"
#include "app/WeekEditHistory.h"
#include "model/ScheduleJson.h"
#include "model/ScheduleStore.h"
#include "model/SchoolLifeStore.h"
#include "support/EventLog.h"
#include "support/FakeClock.h"
#include "support/MemorySettingsStore.h"
#include "support/RecordingHaptics.h"
#include "support/RecordingKeepAlive.h"
#include "support/RecordingLiveStatusCenter.h"
#include "support/RecordingLog.h"
#include "support/RecordingNotificationCenter.h"
#include "support/RecordingSleepInhibitor.h"
#include "support/RecordingTickSource.h"

#include <QDateTime>
#include <QTimeZone>

#include <memory>

// The root screen, built as the app builds it (the stores, the tracker, the
// palette, the sheet flags and the draft beside it), over recorders of every
// service, all writing into one transcript. The screen's own announcements are written there too
// ("state: ..."), so a test sees haptics, saves and state changes in order.
class ScreenFixture
{
public:
    // Monday 14 December 2026, 07:00 UTC (the tests run with TZ=UTC).
    static Instant monday(int hour = 7, int minute = 0)
    {
        // Built in UTC, so the instant does not depend on the local time zone; hour and minute
        // move the time within that Monday.
        const QDateTime at(QDate(2026, 12, 14), QTime(hour, minute), QTimeZone::utc());
        // Converted through whole epoch seconds into the Instant type the services take.
        return Instant::fromUnixSeconds(double(at.toSecsSinceEpoch()));
    }

    // Stores the given week first, when there is one; otherwise the store
    // starts from the default week.
    explicit ScreenFixture(const std::optional<Week> &storedWeek = std::nullopt, Instant now = monday())
        : clock(now)
        , weekStored(storeWeek(settings, storedWeek))
    {
        // Called on the tracker and the school-life store before the view is built over them.
        trackerFollowsSchoolLife(tracker, schoolLife);
        // The view is given references to the fixture's members; since the unique_ptr is declared
        // last, the view is destroyed before any of them.
        view = std::make_unique<ContentView>(
            ContentViewServices{store, edits, schoolLife, tracker, sheets, draft, clock, haptics, settings});
        recordAnnouncements();
        // Drops whatever construction recorded, so a test's transcript holds only what the test
        // causes.
        events.clear();
    }

    // The transcript without the services tracking switches on and off.
    QStringList screenEvents() const
    {
        // Keeps lines with the four screen prefixes in their recorded order; every other line,
        // such as the tracking services' lines, is left out.
        QStringList result;
        for (const QString &event : events.events()) {
            if (event.startsWith(u"state: ") || event.startsWith(u"haptic: ") || event.startsWith(u"settings: ")
                || event.startsWith(u"store: "))
                result << event;
        }
        return result;
    }

    const DaySchedule *storedDay(qint64 dayOfWeek) const
    {
        // A linear scan of the store's schedules that returns the first day with that dayOfWeek,
        // or nullptr when there is none.
        for (const DaySchedule &day : store.schedules()) {
            if (day.dayOfWeek == dayOfWeek)
                return &day;
        }
        return nullptr;
    }

    // Declared first, so each recorder below can be built over it, and it outlives them all.
    EventLog events;
    MemorySettingsStore settings{&events};
    RecordingLog log{&events};
    FakeClock clock;
    RecordingTickSource ticks{events};
    RecordingLiveStatusCenter liveStatus{events};
    RecordingNotificationCenter notifications{events, clock};
    RecordingSleepInhibitor sleepInhibitor{events};
    RecordingKeepAlive keepAlive{events};
    RecordingHaptics haptics{events};
    // The given week is in the settings before the store reads them.
    const bool weekStored;
    // Declared after weekStored, so the store is constructed only once the week is already in
    // settings.
    ScheduleStore store{settings, log, clock, QString()};
    WeekEditHistory edits{store};
    SchoolLifeStore schoolLife{settings, log, clock, QString()};
    // The tracker's services are the fixture's clock and recorders, so its ticks, notifications,
    // keep-alive and sleep-inhibitor calls land in the same log.
    LiveTracker tracker{TrackerServices{clock, ticks, liveStatus, notifications, sleepInhibitor, keepAlive, log}};
    AppPalette palette{settings, haptics};
    SheetFlags sheets;
    ItemDraft draft{haptics};
    std::unique_ptr<ContentView> view;

private:
    // Writes the week as the stored form before the store reads it.
    static bool storeWeek(MemorySettingsStore &settings, const std::optional<Week> &week)
    {
        // With no week, settings stay untouched and the store starts from its default week.
        // value() throws std::bad_optional_access if the encoding yields no bytes.
        if (week)
            settings.setData(ScheduleStore::saveKey, ScheduleJson::encodeWeek(*week).bytes.value());
        return week.has_value();
    }

    // Spells booleans out so transcript lines read true or false.
    static QString text(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

    void recordAnnouncements()
    {
        // Raw pointers are captured by value in the lambdas. Every connection uses the view as its
        // context object, so all of them end when the view is destroyed.
        ContentView *v = view.get();
        SheetFlags *s = &sheets;
        ItemDraft *d = &draft;
        AppPalette *p = &palette;
        // Screen changes go through record and carry the "state: " prefix. The store's line is
        // recorded directly with "store: ", and screenEvents keeps both.
        auto record = [this](const QString &line) { events.record(QStringLiteral("state: ") + line); };
        // The store announces before it replaces the day: the edit has reached it.
        QObject::connect(&store, &ScheduleStore::schedulesAboutToChange, v,
                         [this] { events.record(QStringLiteral("store: replace day")); });
        QObject::connect(v, &ContentView::selectedDayIndexChanged, v,
                         [=] { record(QStringLiteral("selectedDayIndex %1").arg(v->selectedDayIndex())); });
        QObject::connect(s, &SheetFlags::showingAddLessonSheetChanged, v, [=] {
            record(QStringLiteral("showingAddLessonSheet %1").arg(text(s->showingAddLessonSheet())));
        });
        QObject::connect(s, &SheetFlags::showingAddBreakSheetChanged, v, [=] {
            record(QStringLiteral("showingAddBreakSheet %1").arg(text(s->showingAddBreakSheet())));
        });
        QObject::connect(s, &SheetFlags::showingInfoSheetChanged, v,
                         [=] { record(QStringLiteral("showingInfoSheet %1").arg(text(s->showingInfoSheet()))); });
        QObject::connect(s, &SheetFlags::showingSettingsSheetChanged, v, [=] {
            record(QStringLiteral("showingSettingsSheet %1").arg(text(s->showingSettingsSheet())));
        });
        // Title and room changes are logged without their text.
        QObject::connect(d, &ItemDraft::newLessonTitleChanged, v, [=] { record(QStringLiteral("newLessonTitle")); });
        QObject::connect(d, &ItemDraft::newLessonRoomChanged, v, [=] { record(QStringLiteral("newLessonRoom")); });
        QObject::connect(d, &ItemDraft::newLessonDurationChanged, v,
                         [=] { record(QStringLiteral("newLessonDuration %1").arg(d->newLessonDuration())); });
        QObject::connect(d, &ItemDraft::newLessonIconChanged, v,
                         [=] { record(QStringLiteral("newLessonIcon ") + d->newLessonIcon()); });
        QObject::connect(d, &ItemDraft::newBreakDurationChanged, v,
                         [=] { record(QStringLiteral("newBreakDuration %1").arg(d->newBreakDuration())); });
        QObject::connect(v, &ContentView::hasItemsChanged, v,
                         [=] { record(QStringLiteral("hasItems %1").arg(text(v->hasItems()))); });
        QObject::connect(v, &ContentView::firstBellChanged, v,
                         [=] { record(QStringLiteral("firstBell ") + v->firstBellText()); });
        QObject::connect(v, &ContentView::isTrackingActiveChanged, v,
                         [=] { record(QStringLiteral("isTrackingActive %1").arg(text(v->isTrackingActive()))); });
        QObject::connect(p, &AppPalette::appThemeColorChanged, v,
                         [=] { record(QStringLiteral("appThemeColor ") + p->appThemeColor()); });
        QObject::connect(p, &AppPalette::colorSchemeChanged, v,
                         [=] { record(QStringLiteral("colorScheme ") + p->colorSchemeText()); });
        QObject::connect(p, &AppPalette::paletteChanged, v, [=] { record(QStringLiteral("palette")); });
        QObject::connect(p, &AppPalette::themeSwatchesChanged, v, [=] { record(QStringLiteral("themeSwatches")); });
        // Card lines come from the view's item model, so row moves, removals, insertions and
        // resets appear in the transcript beside the state changes.
        QObject::connect(v->items(), &QAbstractItemModel::rowsMoved, v, [=] { record(QStringLiteral("card moved")); });
        QObject::connect(v->items(), &QAbstractItemModel::rowsRemoved, v,
                         [=] { record(QStringLiteral("card removed")); });
        QObject::connect(v->items(), &QAbstractItemModel::rowsInserted, v,
                         [=] { record(QStringLiteral("card inserted")); });
        QObject::connect(v->items(), &QAbstractItemModel::modelReset, v,
                         [=] { record(QStringLiteral("cards reset")); });
    }
};
