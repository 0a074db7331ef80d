#include "app/ContentView.h"

#include "IconTable.h"
#include "app/AppPalette.h"
#include "app/DayItemsModel.h"
#include "app/OverlayContent.h"
#include "app/SchoolLifeText.h"
#include "app/ThemeSwatches.h"
#include "app/TrackingOverlayModel.h"
#include "model/Calendar.h"
#include "model/ScheduleStore.h"
#include "model/SchoolLifeStore.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int defaultLessonDuration = 45;
constexpr int defaultBreakDuration = 10;
const QString defaultLessonIcon = QStringLiteral("book.fill");

// The blanks a title may be padded with: every Unicode space separator and the
// tab. Line breaks are not among them.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isBlankText(const QString &text)
{
    for (const QChar c : text) {
        if (!isBlank(c))
            return false;
    }
    return true;
}

// A slider's double as the whole minutes it stands for, truncated toward zero.
// Values no int can hold are not a slider position and are refused.
std::optional<int> truncatedMinutes(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double truncated = std::trunc(value);
    if (truncated < double(std::numeric_limits<int>::min()) || truncated > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(truncated);
}

template<typename T, typename Signal>
void assign(ContentView *view, T &field, const T &value, Signal changed)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(view->*changed)();
}

} // namespace

ContentView::ContentView(ContentViewServices services, QObject *parent)
    : QObject(parent)
    , m_settings(services.settings)
    , m_clock(services.clock)
    , m_haptics(services.haptics)
{
    m_store = new ScheduleStore(services.settings, services.log, services.clock, services.unreadableCopiesDir, this);
    m_schoolLife
        = new SchoolLifeStore(services.settings, services.log, services.clock, services.unreadableCopiesDir, this);
    m_tracker = new LiveTracker(services.tracker, this);
    m_tracker->setSchoolLife(m_schoolLife->settings());
    m_palette = new AppPalette(services.settings, this);
    m_items = new DayItemsModel(this);
    m_overlay = new TrackingOverlayModel(this);

    connect(m_store, &ScheduleStore::schedulesChanged, this, &ContentView::refreshSelectedDay);
    connect(m_schoolLife, &SchoolLifeStore::changed, this, [this] {
        m_tracker->setSchoolLife(m_schoolLife->settings());
        refreshSelectedDay();
    });
    connect(m_tracker, &LiveTracker::isTrackingActiveChanged, this, &ContentView::isTrackingActiveChanged);
    connect(m_tracker, &LiveTracker::stateChanged, this, &ContentView::refreshOverlay);
    connect(this, &ContentView::selectedDayIndexChanged, this, &ContentView::refreshOverlay);

    const DaySchedule day = currentDaySchedule();
    m_items->setItems(day.items);
    m_items->setTimeHints(timeHints(day));
    m_lastHasItems = !day.items.isEmpty();
    const Calendar::HourMinute bell = Calendar::hourMinute(day.firstBellTime);
    m_lastFirstBellMinutes = bell.hour * 60 + bell.minute;
    refreshOverlay();
}

ContentView::~ContentView() = default;

DaySchedule ContentView::currentDaySchedule() const
{
    for (const DaySchedule &day : m_store->schedules()) {
        if (day.dayOfWeek == m_selectedDayIndex)
            return day;
    }
    // Not stored, and made anew on every read with the current instant.
    return DaySchedule{m_selectedDayIndex, m_clock.now(), {}};
}

AppColors ContentView::colors() const
{
    return m_palette->colors();
}

SrgbColor ContentView::prominentButtonTextColor() const
{
    return ::prominentButtonTextColor(appThemeColor(), m_palette->colorScheme());
}

// ---- state written by the sheets ----

void ContentView::setSheetShown(bool &flag, bool showing, void (ContentView::*changed)())
{
    const bool sheetBefore = showingSheet();
    assign(this, flag, showing, changed);
    if (showingSheet() != sheetBefore)
        Q_EMIT showingSheetChanged();
}

void ContentView::setShowingAddLessonSheet(bool showing)
{
    setSheetShown(m_showingAddLessonSheet, showing, &ContentView::showingAddLessonSheetChanged);
}

void ContentView::setShowingAddBreakSheet(bool showing)
{
    setSheetShown(m_showingAddBreakSheet, showing, &ContentView::showingAddBreakSheetChanged);
}

void ContentView::setShowingInfoSheet(bool showing)
{
    setSheetShown(m_showingInfoSheet, showing, &ContentView::showingInfoSheetChanged);
}

void ContentView::setShowingSettingsSheet(bool showing)
{
    setSheetShown(m_showingSettingsSheet, showing, &ContentView::showingSettingsSheetChanged);
}

void ContentView::setShowingTodaySheet(bool showing)
{
    setSheetShown(m_showingTodaySheet, showing, &ContentView::showingTodaySheetChanged);
}

void ContentView::setShowingTimePicker(bool showing)
{
    setSheetShown(m_showingTimePicker, showing, &ContentView::showingTimePickerChanged);
}

void ContentView::setNewLessonTitle(const QString &title)
{
    assign(this, m_newLessonTitle, title, &ContentView::newLessonTitleChanged);
}

void ContentView::setNewLessonRoom(const QString &room)
{
    assign(this, m_newLessonRoom, room, &ContentView::newLessonRoomChanged);
}

void ContentView::setNewLessonDuration(int minutes)
{
    assign(this, m_newLessonDuration, minutes, &ContentView::newLessonDurationChanged);
}

void ContentView::setNewLessonIcon(const QString &iconName)
{
    assign(this, m_newLessonIcon, iconName, &ContentView::newLessonIconChanged);
}

void ContentView::setNewBreakDuration(int minutes)
{
    assign(this, m_newBreakDuration, minutes, &ContentView::newBreakDurationChanged);
}

// ---- derived values ----

QStringList ContentView::days()
{
    return {QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"), QStringLiteral("Чт"),
            QStringLiteral("Пт")};
}

QStringList ContentView::lessonIcons()
{
    QStringList names;
    for (const IconTableRow &row : iconTable) {
        if (row.lessonName)
            names.append(QLatin1StringView(row.systemName));
    }
    return names;
}

QStringList ContentView::dayNames()
{
    return {QStringLiteral("Понедельник"), QStringLiteral("Вторник"), QStringLiteral("Среда"),
            QStringLiteral("Четверг"), QStringLiteral("Пятница")};
}

QStringList ContentView::lessonIconNames()
{
    QStringList names;
    for (const IconTableRow &row : iconTable) {
        if (row.lessonName)
            names.append(QString::fromUtf16(row.lessonName));
    }
    return names;
}

bool ContentView::hasItems() const
{
    return !currentDaySchedule().items.isEmpty();
}

int ContentView::firstBellHour() const
{
    return Calendar::hourMinute(currentDaySchedule().firstBellTime).hour;
}

int ContentView::firstBellMinute() const
{
    return Calendar::hourMinute(currentDaySchedule().firstBellTime).minute;
}

QString ContentView::firstBellText() const
{
    const Calendar::HourMinute bell = Calendar::hourMinute(currentDaySchedule().firstBellTime);
    return QString::asprintf("%02d:%02d", bell.hour, bell.minute);
}

bool ContentView::isTrackingActive() const
{
    return m_tracker->isTrackingActive();
}

QString ContentView::colorScheme() const
{
    return colorSchemeText(m_palette->colorScheme());
}

void ContentView::setColorScheme(const QString &scheme)
{
    const ColorScheme next = colorSchemeFromText(scheme);
    if (next == m_palette->colorScheme())
        return;
    m_palette->setColorScheme(next);
    Q_EMIT colorSchemeChanged();
    Q_EMIT themeSwatchesChanged();
}

QString ContentView::appThemeColor() const
{
    return storedAppThemeColor(m_settings);
}

QVariantList ContentView::themeSwatches() const
{
    return themeSwatchesForQml(::themeSwatches(appThemeColor(), colors()));
}

// ---- haptics ----

void ContentView::triggerHaptic(Haptics::ImpactStyle style)
{
    m_haptics.impactOccurred(style);
}

void ContentView::triggerNotificationHaptic(Haptics::NotificationType type)
{
    m_haptics.notificationOccurred(type);
}

// ---- commands ----

template<typename Changes>
void ContentView::withAnimation(CommandAnimation animation, Changes changes)
{
    setAnimation(animation);
    changes();
    setAnimation(CommandAnimation::none());
}

void ContentView::setSelectedDay(int dayIndex)
{
    if (m_selectedDayIndex == dayIndex)
        return;
    m_selectedDayIndex = dayIndex;
    Q_EMIT selectedDayIndexChanged();
    refreshSelectedDay();
}

void ContentView::selectDay(int dayIndex)
{
    // Only the five tabs select a day; any other number has no day to show.
    if (dayIndex < 0 || dayIndex >= days().size())
        return;
    withAnimation(CommandAnimation::spring(0.3, 0.75), [&] { setSelectedDay(dayIndex); });
    triggerHaptic(Haptics::ImpactStyle::Light);
}

void ContentView::setFirstBellTime(Instant instant)
{
    DaySchedule day = currentDaySchedule();
    day.firstBellTime = instant;
    commitEdit(day);
    triggerHaptic(Haptics::ImpactStyle::Light);
}

void ContentView::setFirstBellTime(int hour, int minute)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return;
    // The picker edits only the hour and minute of the instant it shows, so the
    // date part of the current first bell is kept.
    std::optional<Instant> picked = Calendar::todayAt(currentDaySchedule().firstBellTime, hour, minute);
    if (!picked)
        picked = Calendar::todayAt(m_clock.now(), hour, minute);
    if (!picked)
        return;
    setFirstBellTime(*picked);
}

void ContentView::moveItemUp(int position)
{
    if (position <= 0)
        return;
    DaySchedule day = currentDaySchedule();
    if (position >= day.items.size())
        return;
    day.items.swapItemsAt(position, position - 1);
    withAnimation(CommandAnimation::defaultAnimation(), [&] { commitEdit(day); });
    triggerHaptic(Haptics::ImpactStyle::Light);
}

void ContentView::moveItemDown(int position)
{
    DaySchedule day = currentDaySchedule();
    if (position >= day.items.size() - 1)
        return;
    if (position < 0)
        return;
    day.items.swapItemsAt(position, position + 1);
    withAnimation(CommandAnimation::defaultAnimation(), [&] { commitEdit(day); });
    triggerHaptic(Haptics::ImpactStyle::Light);
}

void ContentView::deleteItem(int position)
{
    DaySchedule day = currentDaySchedule();
    // A position from a card drawn for an older list may no longer exist; removing
    // "some" item then would delete the wrong one, so nothing happens.
    if (position < 0 || position >= day.items.size())
        return;
    day.items.removeAt(position);
    withAnimation(CommandAnimation::defaultAnimation(), [&] { commitEdit(day); });
    triggerHaptic(Haptics::ImpactStyle::Medium);
}

void ContentView::openAddLessonSheet()
{
    setNewLessonTitle(QString());
    setNewLessonRoom(QString());
    setNewLessonDuration(defaultLessonDuration);
    setNewLessonIcon(defaultLessonIcon);
    triggerHaptic(Haptics::ImpactStyle::Light);
    setShowingAddLessonSheet(true);
}

void ContentView::openAddBreakSheet()
{
    setNewBreakDuration(defaultBreakDuration);
    triggerHaptic(Haptics::ImpactStyle::Light);
    setShowingAddBreakSheet(true);
}

void ContentView::openInfoSheet()
{
    triggerHaptic(Haptics::ImpactStyle::Light);
    setShowingInfoSheet(true);
}

void ContentView::closeInfoSheet()
{
    triggerHaptic(Haptics::ImpactStyle::Light);
    setShowingInfoSheet(false);
}

void ContentView::openSettingsSheet()
{
    triggerHaptic(Haptics::ImpactStyle::Light);
    setShowingSettingsSheet(true);
}

void ContentView::closeSettingsSheet()
{
    triggerHaptic(Haptics::ImpactStyle::Light);
    setShowingSettingsSheet(false);
}

void ContentView::startDayTracking()
{
    // The tracker gets the day as it is now; later edits reach it only on the next start.
    const DaySchedule day = currentDaySchedule();
    withAnimation(CommandAnimation::spring(0.45, 0.8), [&] { m_tracker->startTracking(day); });
    triggerNotificationHaptic(Haptics::NotificationType::Success);
}

void ContentView::startTrackingDay(int dayIndex)
{
    if (dayIndex < 0 || dayIndex >= days().size())
        return;
    // As if the pupil had chosen the day and pressed start, without the taps'
    // haptic feedback: nobody touched anything.
    withAnimation(CommandAnimation::spring(0.45, 0.8), [&] {
        setSelectedDay(dayIndex);
        m_tracker->startTracking(currentDaySchedule());
    });
}

void ContentView::stopDayTracking()
{
    withAnimation(CommandAnimation::spring(0.45, 0.8), [&] { m_tracker->stopTracking(); });
    triggerHaptic(Haptics::ImpactStyle::Medium);
}

void ContentView::createLesson()
{
    // Blanks around the title only decide whether there is a title at all; the
    // title is kept as typed.
    if (isBlankText(m_newLessonTitle))
        return;
    DaySchedule day = currentDaySchedule();
    const std::optional<QString> room = m_newLessonRoom.isEmpty() ? std::nullopt : std::optional(m_newLessonRoom);
    day.items.append(
        ScheduleItem::create(ScheduleType::Lesson, m_newLessonTitle, room, m_newLessonDuration, m_newLessonIcon));
    commitEdit(day);
    triggerHaptic(Haptics::ImpactStyle::Medium);
    setShowingAddLessonSheet(false);
}

void ContentView::createBreak()
{
    DaySchedule day = currentDaySchedule();
    day.items.append(ScheduleItem::create(ScheduleType::Break, QStringLiteral("Перемена"), std::nullopt,
                                          m_newBreakDuration, QStringLiteral("cup.and.saucer.fill")));
    commitEdit(day);
    triggerHaptic(Haptics::ImpactStyle::Medium);
    setShowingAddBreakSheet(false);
}

void ContentView::chooseTheme(const QString &rawValue)
{
    triggerHaptic(Haptics::ImpactStyle::Medium);
    const QString before = appThemeColor();
    m_settings.setString(appThemeColorKey, rawValue);
    if (appThemeColor() == before)
        return;
    Q_EMIT appThemeColorChanged();
    m_palette->notifyThemeChanged();
    Q_EMIT themeSwatchesChanged();
}

void ContentView::chooseLessonIcon(const QString &iconName)
{
    setNewLessonIcon(iconName);
    triggerHaptic(Haptics::ImpactStyle::Light);
}

void ContentView::setNewLessonDurationFromSlider(double value)
{
    if (const std::optional<int> minutes = truncatedMinutes(value))
        setNewLessonDuration(*minutes);
}

void ContentView::setNewBreakDurationFromSlider(double value)
{
    if (const std::optional<int> minutes = truncatedMinutes(value))
        setNewBreakDuration(*minutes);
}

// ---- helpers ----

void ContentView::commitEdit(const DaySchedule &editedDay)
{
    m_store->updateSchedule(m_selectedDayIndex, editedDay);
}

void ContentView::setAnimation(CommandAnimation animation)
{
    if (m_animation == animation)
        return;
    m_animation = animation;
    Q_EMIT animationChanged();
}

void ContentView::refreshDayTimes()
{
    refreshSelectedDay();
}

QList<DayItemsModel::TimeHint> ContentView::timeHints(const DaySchedule &day) const
{
    // Today's change and days off belong to today's weekday only; every
    // other day shows the week's times with the bell offset.
    const Instant now = m_clock.now();
    SchoolLife::Settings settings = m_schoolLife->settings();
    const std::optional<QDate> today = Calendar::localDate(now);
    if (!today || today->dayOfWeek() - 1 != day.dayOfWeek) {
        settings.todayOverride.reset();
        settings.daysOff.clear();
    }
    const TrackedDay tracked = trackedDay(day, settings, now);
    QList<DayItemsModel::TimeHint> hints;
    hints.reserve(day.items.size());
    qsizetype next = 0;
    for (const ScheduleItem &item : day.items) {
        // A cancelled item pulled forward is missing from the tracked day.
        if (next < tracked.items.size() && tracked.items.at(next).item.id == item.id) {
            const TimeRangeItem &entry = tracked.items.at(next++);
            hints.append({entry.startTime, entry.cancelled});
        } else {
            hints.append({std::nullopt, true});
        }
    }
    return hints;
}

void ContentView::refreshSelectedDay()
{
    const DaySchedule day = currentDaySchedule();
    m_items->setItems(day.items);
    m_items->setTimeHints(timeHints(day));
    const bool hasItemsNow = !day.items.isEmpty();
    if (hasItemsNow != m_lastHasItems) {
        m_lastHasItems = hasItemsNow;
        Q_EMIT hasItemsChanged();
    }
    const Calendar::HourMinute bell = Calendar::hourMinute(day.firstBellTime);
    const int bellMinutes = bell.hour * 60 + bell.minute;
    if (bellMinutes != m_lastFirstBellMinutes) {
        m_lastFirstBellMinutes = bellMinutes;
        Q_EMIT firstBellChanged();
    }
}

void ContentView::refreshOverlay()
{
    OverlayContent content = overlayContent(m_tracker->state(), days(), m_selectedDayIndex);
    if (m_tracker->isTrackingActive())
        content.dayNotes = SchoolLifeText::dayNotes(m_tracker->trackedDay());
    m_overlay->setContent(content);
}
