#pragma once

#include "app/ContentView.h"
#include "model/ScheduleJson.h"
#include "model/ScheduleStore.h"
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

// The root screen over recorders of every service, all writing into one
// transcript. The screen's own announcements are written there too
// ("state: ..."), so a test sees haptics, saves and state changes in order.
class ScreenFixture
{
public:
    // Monday 14 December 2026, 07:00 UTC (the tests run with TZ=UTC).
    static Instant monday(int hour = 7, int minute = 0)
    {
        const QDateTime at(QDate(2026, 12, 14), QTime(hour, minute), QTimeZone::utc());
        return Instant::fromUnixSeconds(double(at.toSecsSinceEpoch()));
    }

    // Stores the given week first, when there is one; otherwise the store
    // starts from the default week.
    explicit ScreenFixture(const std::optional<Week> &storedWeek = std::nullopt, Instant now = monday())
        : clock(now)
    {
        if (storedWeek)
            settings.setData(ScheduleStore::saveKey, ScheduleJson::encodeWeek(*storedWeek).bytes.value());
        view = std::make_unique<ContentView>(ContentViewServices{
            settings, log, clock,
            TrackerServices{clock, ticks, liveStatus, notifications, sleepInhibitor, keepAlive, log}, haptics,
            QString()});
        recordAnnouncements();
        events.clear();
    }

    // The transcript without the services tracking switches on and off.
    QStringList screenEvents() const
    {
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
        for (const DaySchedule &day : view->store().schedules()) {
            if (day.dayOfWeek == dayOfWeek)
                return &day;
        }
        return nullptr;
    }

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
    std::unique_ptr<ContentView> view;

private:
    static QString text(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

    void recordAnnouncements()
    {
        ContentView *v = view.get();
        auto record = [this](const QString &line) { events.record(QStringLiteral("state: ") + line); };
        // The store announces before it replaces the day: the edit has reached it.
        QObject::connect(&v->store(), &ScheduleStore::schedulesAboutToChange, v,
                         [this] { events.record(QStringLiteral("store: replace day")); });
        QObject::connect(v, &ContentView::selectedDayIndexChanged, v,
                         [=] { record(QStringLiteral("selectedDayIndex %1").arg(v->selectedDayIndex())); });
        QObject::connect(v, &ContentView::showingAddLessonSheetChanged, v, [=] {
            record(QStringLiteral("showingAddLessonSheet %1").arg(text(v->showingAddLessonSheet())));
        });
        QObject::connect(v, &ContentView::showingAddBreakSheetChanged, v, [=] {
            record(QStringLiteral("showingAddBreakSheet %1").arg(text(v->showingAddBreakSheet())));
        });
        QObject::connect(v, &ContentView::showingInfoSheetChanged, v,
                         [=] { record(QStringLiteral("showingInfoSheet %1").arg(text(v->showingInfoSheet()))); });
        QObject::connect(v, &ContentView::showingSettingsSheetChanged, v, [=] {
            record(QStringLiteral("showingSettingsSheet %1").arg(text(v->showingSettingsSheet())));
        });
        QObject::connect(v, &ContentView::newLessonTitleChanged, v, [=] { record(QStringLiteral("newLessonTitle")); });
        QObject::connect(v, &ContentView::newLessonRoomChanged, v, [=] { record(QStringLiteral("newLessonRoom")); });
        QObject::connect(v, &ContentView::newLessonDurationChanged, v,
                         [=] { record(QStringLiteral("newLessonDuration %1").arg(v->newLessonDuration())); });
        QObject::connect(v, &ContentView::newLessonIconChanged, v,
                         [=] { record(QStringLiteral("newLessonIcon ") + v->newLessonIcon()); });
        QObject::connect(v, &ContentView::newBreakDurationChanged, v,
                         [=] { record(QStringLiteral("newBreakDuration %1").arg(v->newBreakDuration())); });
        QObject::connect(v, &ContentView::hasItemsChanged, v,
                         [=] { record(QStringLiteral("hasItems %1").arg(text(v->hasItems()))); });
        QObject::connect(v, &ContentView::firstBellChanged, v,
                         [=] { record(QStringLiteral("firstBell ") + v->firstBellText()); });
        QObject::connect(v, &ContentView::isTrackingActiveChanged, v,
                         [=] { record(QStringLiteral("isTrackingActive %1").arg(text(v->isTrackingActive()))); });
        QObject::connect(v, &ContentView::appThemeColorChanged, v,
                         [=] { record(QStringLiteral("appThemeColor ") + v->appThemeColor()); });
        QObject::connect(v, &ContentView::colorSchemeChanged, v,
                         [=] { record(QStringLiteral("colorScheme ") + v->colorScheme()); });
        QObject::connect(v->palette(), &AppPalette::paletteChanged, v, [=] { record(QStringLiteral("palette")); });
        QObject::connect(v, &ContentView::themeSwatchesChanged, v, [=] { record(QStringLiteral("themeSwatches")); });
        QObject::connect(v->items(), &QAbstractItemModel::rowsMoved, v, [=] { record(QStringLiteral("card moved")); });
        QObject::connect(v->items(), &QAbstractItemModel::rowsRemoved, v,
                         [=] { record(QStringLiteral("card removed")); });
        QObject::connect(v->items(), &QAbstractItemModel::rowsInserted, v,
                         [=] { record(QStringLiteral("card inserted")); });
        QObject::connect(v->items(), &QAbstractItemModel::modelReset, v,
                         [=] { record(QStringLiteral("cards reset")); });
    }
};
