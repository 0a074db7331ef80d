/*
 * Backs the week editor's main screen: it reads the selected weekday from ScheduleStore, feeds it
 * to the DayItemsModel and TrackingOverlayModel, and turns each command (move, delete, add, edit,
 * copy, first bell) into a whole new Week handed to WeekEditHistory::apply with a notice and the
 * day to show. Store and school-life changes come back through signals into refreshSelectedDay,
 * which re-feeds the model and signals hasItems or first-bell changes only when they really
 * differ. Commands wrap their changes in a CommandAnimation so the drawing animates them, and most
 * taps trigger haptics.
 */
#include "app/ContentView.h"

#include "IconTable.h"
#include "app/CardTimesText.h"
#include "app/DayItemsModel.h"
#include "app/DisplayText.h"
#include "app/ItemDraft.h"
#include "app/OverlayContent.h"
#include "app/SchoolLifeText.h"
#include "app/SheetFlags.h"
#include "app/TrackingOverlayModel.h"
#include "app/TypedClockTime.h"
#include "app/WeekEditHistory.h"
#include "model/Calendar.h"
#include "model/ScheduleStore.h"
#include "model/SchoolLifeStore.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The blanks a title may be padded with: every Unicode space separator and the
// tab. Line breaks are not among them.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isBlankText(const QString &text)
{
    // An empty text has no non-blank character and so counts as blank, which makes createLesson
    // refuse an empty title too.
    for (const QChar c : text) {
        if (!isBlank(c))
            return false;
    }
    return true;
}

// An item's title as the notice names it.
QString noticeTitle(const ScheduleItem &item)
{
    return DisplayText::shown(item.title, 200);
}

// The sheet's value, or the item's own when the sheet shows that unchanged:
// a length no int holds, or an empty room the item carries, stay as stored.
qint64 editedMinutes(int sheetMinutes, qint64 stored)
{
    // The sheet's int can only show the stored length clamped into int range, so a match with the
    // clamped value means the field was left alone: a stored 3000000000 shows as 2147483647 and,
    // left so, stays 3000000000.
    const bool shownAsStored = qint64(sheetMinutes)
        == std::clamp<qint64>(stored, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return shownAsStored ? stored : sheetMinutes;
}

std::optional<QString> editedRoom(const QString &sheetRoom, const std::optional<QString> &stored)
{
    // An unchanged field keeps the stored value, even an empty string stored as a room; a changed
    // field that is now empty clears the room to nullopt.
    if (sheetRoom == stored.value_or(QString()))
        return stored;
    return sheetRoom.isEmpty() ? std::nullopt : std::optional(sheetRoom);
}

} // namespace

ContentView::ContentView(ContentViewServices services, QObject *parent)
    : QObject(parent)
    , m_store(services.store)
    , m_edits(services.edits)
    , m_schoolLife(services.schoolLife)
    , m_tracker(services.tracker)
    , m_sheets(services.sheets)
    , m_draft(services.draft)
    , m_clock(services.clock)
    , m_haptics(services.haptics)
    , m_settings(services.settings)
    , m_showsCardTimes(m_settings.string(cardTimesKey) != QStringLiteral("false"))
{
    // The model and both suggestion lists are parented to this object, which deletes them.
    m_items = new DayItemsModel(this);
    m_items->setShowsTimes(m_showsCardTimes);
    m_overlay = new TrackingOverlayModel(this);
    m_titleSuggestions = new SuggestionList(m_store, RecentTextKind::Title, this);
    m_roomSuggestions = new SuggestionList(m_store, RecentTextKind::Room, this);

    // Any store or school-life change re-reads the selected day; the overlay follows tracker state
    // and the day selection.
    connect(&m_store, &ScheduleStore::schedulesChanged, this, &ContentView::refreshSelectedDay);
    connect(&m_schoolLife, &SchoolLifeStore::changed, this, &ContentView::refreshSelectedDay);
    connect(&m_tracker, &LiveTracker::isTrackingActiveChanged, this, &ContentView::isTrackingActiveChanged);
    connect(&m_tracker, &LiveTracker::stateChanged, this, &ContentView::refreshOverlay);
    connect(this, &ContentView::selectedDayIndexChanged, this, &ContentView::refreshOverlay);
    connect(&m_edits, &WeekEditHistory::changed, this, &ContentView::undoChanged);
    connect(&m_edits, &WeekEditHistory::stepApplied, this, [this](const QString &notice) { Q_EMIT edited(notice); });

    // The remembered hasItems and first-bell minutes are seeded here so refreshSelectedDay signals
    // only real changes later.
    const DaySchedule day = currentDaySchedule();
    m_items->setItems(day.items);
    showDayTimes(day);
    m_lastHasItems = !day.items.isEmpty();
    const Calendar::HourMinute bell = Calendar::hourMinute(day.firstBellTime);
    m_lastFirstBellMinutes = bell.hour * 60 + bell.minute;
    refreshOverlay();
}

ContentView::~ContentView() = default;

DaySchedule ContentView::currentDaySchedule() const
{
    // The first stored day with the selected index wins.
    for (const DaySchedule &day : m_store.schedules()) {
        if (day.dayOfWeek == m_selectedDayIndex)
            return day;
    }
    // Not stored, and made anew on every read with the current instant.
    return DaySchedule{m_selectedDayIndex, m_clock.now(), {}};
}

// ---- derived values ----

QStringList ContentView::days()
{
    // A day's index in this list is the dayOfWeek used throughout, 0 for Monday; its size, five,
    // bounds selectDay, startTrackingDay and copyDayTo.
    return {QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"), QStringLiteral("Чт"),
            QStringLiteral("Пт")};
}

QStringList ContentView::lessonIcons()
{
    QStringList names;
    // Only rows with a lessonName are listed, as in lessonIconNames, so the two lists line up
    // index by index.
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
    // Always two digits each: 8:05 gives "08:05".
    return QString::asprintf("%02d:%02d", bell.hour, bell.minute);
}

bool ContentView::isTrackingActive() const
{
    return m_tracker.isTrackingActive();
}

bool ContentView::canUndo() const
{
    return m_edits.canUndo();
}

bool ContentView::canRedo() const
{
    return m_edits.canRedo();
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
    // The animation is set before and reset to none after, so only changes made synchronously
    // inside changes() carry it.
    setAnimation(animation);
    changes();
    setAnimation(CommandAnimation::none());
}

void ContentView::setSelectedDay(int dayIndex)
{
    // Re-selecting the shown day emits nothing and refreshes nothing.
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
    const Calendar::HourMinute bell = Calendar::hourMinute(instant);
    // The wheels hand over every minute they pass: one turn is one edit.
    commitEdit(day, QString::asprintf("Первый звонок: %02d:%02d", bell.hour, bell.minute),
               QStringLiteral("first bell %1").arg(m_selectedDayIndex));
    triggerHaptic(Haptics::ImpactStyle::Light);
}

void ContentView::setFirstBellTime(int hour, int minute)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return;
    // The picker edits only the hour and minute of the instant it shows, so the
    // date part of the current first bell is kept.
    std::optional<Instant> picked = Calendar::todayAt(currentDaySchedule().firstBellTime, hour, minute);
    // If the current bell's instant cannot take that hour and minute, the clock's now is tried; if
    // both fail, nothing changes.
    if (!picked)
        picked = Calendar::todayAt(m_clock.now(), hour, minute);
    if (!picked)
        return;
    setFirstBellTime(*picked);
}

QString ContentView::typeFirstBellTime(const QString &typed)
{
    const TypedClockTime time = TypedClockTime::parse(typed);
    if (!time.accepted)
        return time.problem;
    // Typing the time already shown makes no edit and no haptic, yet still returns an empty
    // problem.
    if (time.hour != firstBellHour() || time.minute != firstBellMinute())
        setFirstBellTime(time.hour, time.minute);
    return {};
}

void ContentView::moveItemUp(int position)
{
    // Position 0 has nothing above it, and a position past the end has nothing to move; both
    // return before any edit.
    if (position <= 0)
        return;
    DaySchedule day = currentDaySchedule();
    if (position >= day.items.size())
        return;
    day.items.swapItemsAt(position, position - 1);
    // After the swap the moved item sits at position - 1, so the notice names it and not the one
    // it passed.
    const QString notice = QStringLiteral("Перемещено: ") + noticeTitle(day.items.at(position - 1));
    withAnimation(CommandAnimation::defaultAnimation(), [&] { commitEdit(day, notice); });
    triggerHaptic(Haptics::ImpactStyle::Light);
}

void ContentView::moveItemDown(int position)
{
    DaySchedule day = currentDaySchedule();
    // With an empty list size() - 1 is -1, so every position returns here.
    if (position >= day.items.size() - 1)
        return;
    if (position < 0)
        return;
    day.items.swapItemsAt(position, position + 1);
    const QString notice = QStringLiteral("Перемещено: ") + noticeTitle(day.items.at(position + 1));
    withAnimation(CommandAnimation::defaultAnimation(), [&] { commitEdit(day, notice); });
    triggerHaptic(Haptics::ImpactStyle::Light);
}

void ContentView::deleteItem(int position)
{
    DaySchedule day = currentDaySchedule();
    // A position from a card drawn for an older list may no longer exist; removing
    // "some" item then would delete the wrong one, so nothing happens.
    if (position < 0 || position >= day.items.size())
        return;
    // takeAt both removes the item from the copy and hands it to the notice.
    const QString notice = QStringLiteral("Удалено: ") + noticeTitle(day.items.takeAt(position));
    withAnimation(CommandAnimation::defaultAnimation(), [&] { commitEdit(day, notice); });
    triggerHaptic(Haptics::ImpactStyle::Medium);
}

void ContentView::openAddLessonSheet()
{
    m_draft.startLesson();
    triggerHaptic(Haptics::ImpactStyle::Light);
    m_sheets.setShowingAddLessonSheet(true);
}

void ContentView::openAddBreakSheet()
{
    m_draft.startBreak();
    triggerHaptic(Haptics::ImpactStyle::Light);
    m_sheets.setShowingAddBreakSheet(true);
}

void ContentView::openInfoSheet()
{
    triggerHaptic(Haptics::ImpactStyle::Light);
    m_sheets.setShowingInfoSheet(true);
}

void ContentView::closeInfoSheet()
{
    triggerHaptic(Haptics::ImpactStyle::Light);
    m_sheets.setShowingInfoSheet(false);
}

void ContentView::openSettingsSheet()
{
    triggerHaptic(Haptics::ImpactStyle::Light);
    m_sheets.setShowingSettingsSheet(true);
}

void ContentView::closeSettingsSheet()
{
    triggerHaptic(Haptics::ImpactStyle::Light);
    m_sheets.setShowingSettingsSheet(false);
}

void ContentView::startDayTracking()
{
    // The tracker gets the day as it is now; later edits reach it only on the next start.
    const DaySchedule day = currentDaySchedule();
    withAnimation(CommandAnimation::spring(0.45, 0.8), [&] { m_tracker.startTracking(day); });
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
        m_tracker.startTracking(currentDaySchedule());
    });
}

void ContentView::stopDayTracking()
{
    // The tracker is asked to stop even with nothing tracked, and the haptic plays either way.
    withAnimation(CommandAnimation::spring(0.45, 0.8), [&] { m_tracker.stopTracking(); });
    triggerHaptic(Haptics::ImpactStyle::Medium);
}

void ContentView::createLesson()
{
    // Blanks around the title only decide whether there is a title at all; the
    // title is kept as typed.
    const QString title = m_draft.newLessonTitle();
    if (isBlankText(title))
        return;
    // When the sheet edits an existing item, the same button saves it instead, after the same
    // blank-title check.
    if (m_draft.editing()) {
        saveEditedItem(ScheduleType::Lesson);
        return;
    }
    DaySchedule day = currentDaySchedule();
    const QString roomText = m_draft.newLessonRoom();
    // An empty room field stores no room at all rather than an empty string.
    const std::optional<QString> room = roomText.isEmpty() ? std::nullopt : std::optional(roomText);
    day.items.append(
        ScheduleItem::create(ScheduleType::Lesson, title, room, m_draft.newLessonDuration(), m_draft.newLessonIcon()));
    commitEdit(day, QStringLiteral("Добавлено: ") + noticeTitle(day.items.constLast()));
    triggerHaptic(Haptics::ImpactStyle::Medium);
    m_sheets.setShowingAddLessonSheet(false);
}

void ContentView::createBreak()
{
    // A break has no typed title to check: its title is always "Перемена" and its icon fixed.
    if (m_draft.editing()) {
        saveEditedItem(ScheduleType::Break);
        return;
    }
    DaySchedule day = currentDaySchedule();
    day.items.append(ScheduleItem::create(ScheduleType::Break, QStringLiteral("Перемена"), std::nullopt,
                                          m_draft.newBreakDuration(), QStringLiteral("cup.and.saucer.fill")));
    commitEdit(day, QStringLiteral("Добавлено: ") + noticeTitle(day.items.constLast()));
    triggerHaptic(Haptics::ImpactStyle::Medium);
    m_sheets.setShowingAddBreakSheet(false);
}

void ContentView::openEditSheet(int position)
{
    const DaySchedule day = currentDaySchedule();
    // As for a delete: a card drawn for an older list opens nothing.
    if (position < 0 || position >= day.items.size())
        return;
    const ScheduleItem &item = day.items.at(position);
    triggerHaptic(Haptics::ImpactStyle::Light);
    if (item.type == ScheduleType::Lesson) {
        m_draft.editLesson(item);
        m_sheets.setShowingAddLessonSheet(true);
    } else {
        m_draft.editBreak(item);
        m_sheets.setShowingAddBreakSheet(true);
    }
}

void ContentView::saveEditedItem(ScheduleType type)
{
    DaySchedule day = currentDaySchedule();
    // The item is looked up by id in a fresh copy of the day rather than by position, so a reorder
    // while the sheet was open still hits the right item.
    const auto at = std::find_if(day.items.begin(), day.items.end(),
                                 [&](const ScheduleItem &item) { return item.id == m_draft.editingId(); });
    // Gone meanwhile (another instance's week came in): nothing to write back to.
    if (at != day.items.end() && at->type == type) {
        const ScheduleItem &stored = m_draft.editedItem();
        if (type == ScheduleType::Lesson) {
            at->title = m_draft.newLessonTitle();
            at->room = editedRoom(m_draft.newLessonRoom(), stored.room);
            at->durationMinutes = editedMinutes(m_draft.newLessonDuration(), stored.durationMinutes);
            at->iconName = m_draft.newLessonIcon();
        } else {
            at->durationMinutes = editedMinutes(m_draft.newBreakDuration(), stored.durationMinutes);
        }
        commitEdit(day, QStringLiteral("Изменено: ") + noticeTitle(*at));
        triggerHaptic(Haptics::ImpactStyle::Medium);
    }
    // The sheet closes whether or not anything was saved, including when the type no longer
    // matches.
    if (type == ScheduleType::Lesson)
        m_sheets.setShowingAddLessonSheet(false);
    else
        m_sheets.setShowingAddBreakSheet(false);
}

void ContentView::copyDayTo(const QVariantList &dayIndexes)
{
    QList<int> chosen;
    // Non-numeric entries are dropped; out-of-range or repeated numbers do no harm because only
    // indexes 0 to 4 are looked up below.
    for (const QVariant &index : dayIndexes) {
        bool isNumber = false;
        const int day = index.toInt(&isNumber);
        if (isNumber)
            chosen.append(day);
    }
    const DaySchedule source = currentDaySchedule();
    QList<DaySchedule> copies;
    QStringList names;
    for (int index = 0; index < days().size(); ++index) {
        if (index == m_selectedDayIndex || !chosen.contains(index))
            continue;
        // Each item is rebuilt with ScheduleItem::create from its fields rather than copied whole.
        DaySchedule copy{index, source.firstBellTime, {}};
        copy.items.reserve(source.items.size());
        for (const ScheduleItem &item : source.items)
            copy.items.append(
                ScheduleItem::create(item.type, item.title, item.room, item.durationMinutes, item.iconName));
        copies.append(copy);
        names.append(days().at(index));
    }
    // The sheet closes even when no other day was chosen; then neither an edit nor a haptic
    // follows.
    m_sheets.setShowingCopyDaySheet(false);
    if (copies.isEmpty())
        return;
    // -1 is the shown day here, so undoing or redoing this step leaves the selection where it is
    // (see showStep).
    commitEdit(copies, QStringLiteral("День скопирован в ") + names.join(QStringLiteral(", ")), -1);
    triggerHaptic(Haptics::ImpactStyle::Medium);
}

int ContentView::undo()
{
    // The week before the step is kept so the first changed card of the resulting day can be
    // found.
    const Week before = m_store.schedules();
    return showStep(before, m_edits.undo());
}

int ContentView::redo()
{
    const Week before = m_store.schedules();
    return showStep(before, m_edits.redo());
}

int ContentView::showStep(const Week &before, const std::optional<WeekEditHistory::Label> &step)
{
    // No step to undo or redo returns -1 and does nothing else, not even a haptic.
    if (!step)
        return -1;
    // A negative day on the step leaves the selection alone; copyDayTo saves its step with -1.
    if (step->dayOfWeek >= 0)
        setSelectedDay(int(step->dayOfWeek));
    triggerHaptic(Haptics::ImpactStyle::Light);
    return firstChangedCard(before);
}

// ---- helpers ----

int ContentView::firstChangedCard(const Week &before) const
{
    const auto day = std::find_if(before.cbegin(), before.cend(),
                                  [this](const DaySchedule &d) { return d.dayOfWeek == m_selectedDayIndex; });
    const QList<ScheduleItem> was = day == before.cend() ? QList<ScheduleItem>() : day->items;
    const QList<ScheduleItem> now = currentDaySchedule().items;
    // std::mismatch finds the first index where old and new items differ: old [A, B, C], new [A,
    // C] gives 1.
    const auto [wasAt, nowAt] = std::mismatch(was.cbegin(), was.cend(), now.cbegin(), now.cend());
    // Identical lists give -1: no card to point at.
    if (nowAt == now.cend() && wasAt == was.cend())
        return -1;
    // Clamped to the last card, so a removal at the end points at the new last card: old [A, B],
    // new [A] gives 0; a day emptied completely gives -1.
    return int(std::min(nowAt - now.cbegin(), now.size() - 1));
}

void ContentView::commitEdit(const DaySchedule &editedDay, const QString &notice, const QString &joinKey)
{
    // The single-day form always names the selected day as the one to show.
    commitEdit(QList<DaySchedule>{editedDay}, notice, m_selectedDayIndex, joinKey);
}

void ContentView::commitEdit(const QList<DaySchedule> &editedDays, const QString &notice, qint64 shownDay,
                             const QString &joinKey)
{
    Week week = m_store.schedules();
    bool found = false;
    for (const DaySchedule &edited : editedDays) {
        const auto at = std::find_if(week.begin(), week.end(),
                                     [&](const DaySchedule &day) { return day.dayOfWeek == edited.dayOfWeek; });
        // A day missing from the stored week is skipped, not added; if none matched, no history
        // step is recorded.
        if (at == week.end())
            continue;
        *at = edited;
        found = true;
    }
    if (found)
        m_edits.apply(std::move(week), {notice, shownDay, joinKey});
}

void ContentView::setAnimation(CommandAnimation animation)
{
    // An unchanged animation emits nothing, so the reset to none after a command without an
    // animation is silent.
    if (m_animation == animation)
        return;
    m_animation = animation;
    Q_EMIT animationChanged();
}

void ContentView::refreshDayTimes()
{
    refreshSelectedDay();
}

ContentView::DayTimes ContentView::dayTimes(const DaySchedule &day) const
{
    // Today's change and days off belong to today's weekday only; every
    // other day shows the week's times with the bell offset.
    const Instant now = m_clock.now();
    SchoolLife::Settings settings = m_schoolLife.settings();
    const std::optional<QDate> today = Calendar::localDate(now);
    // QDate numbers Monday 1 while the schedule numbers it 0: a Wednesday gives 3 - 1 = 2.
    const bool isToday = today && today->dayOfWeek() - 1 == day.dayOfWeek;
    if (!isToday) {
        settings.todayOverride.reset();
        settings.daysOff.clear();
    }
    const TrackedDay tracked = trackedDay(day, settings, now);
    DayTimes times;
    times.hints.reserve(day.items.size());
    qsizetype next = 0;
    for (const ScheduleItem &item : day.items) {
        // A cancelled item pulled forward is missing from the tracked day.
        if (next < tracked.items.size() && tracked.items.at(next).item.id == item.id) {
            const TimeRangeItem &entry = tracked.items.at(next++);
            // minutesToday is set only when today's length differs from the stored one: 45 stored
            // and 30 tracked gives 30.
            const std::optional<qint64> minutesToday = entry.item.durationMinutes != item.durationMinutes
                ? std::optional(entry.item.durationMinutes)
                : std::nullopt;
            times.hints.append({entry.startTime, entry.cancelled, entry.endTime, minutesToday});
        } else {
            times.hints.append({std::nullopt, true, std::nullopt, std::nullopt});
        }
    }
    // Hints come back even with card times hidden; only the end text and note stay empty then, as
    // for a day with nothing tracked.
    if (!m_showsCardTimes || tracked.items.isEmpty())
        return times;
    times.endText = CardTimesText::dayEnd(tracked.items.constLast().endTime);
    if (isToday) {
        // Only a shortened day or a cancelled item pulled forward moves a
        // time; a free period or a day off keeps every one.
        const std::optional<SchoolLife::TodayOverride> change = settings.overrideOn(*today);
        const auto *cancelled = change ? std::get_if<SchoolLife::CancelledItem>(&change->change) : nullptr;
        const bool changed = change
            && (std::holds_alternative<SchoolLife::ShortenedDay>(change->change)
                || (cancelled && cancelled->pullForward));
        times.note = CardTimesText::todayNote(changed, settings.bellOffsetSeconds != 0);
    }
    return times;
}

void ContentView::showDayTimes(const DaySchedule &day)
{
    DayTimes times = dayTimes(day);
    m_items->setTimeHints(times.hints);
    // The hints always reach the model; dayTimesChanged fires only when the end text or note
    // changed.
    if (times.endText == m_dayEndText && times.note == m_cardTimesNote)
        return;
    m_dayEndText = std::move(times.endText);
    m_cardTimesNote = std::move(times.note);
    Q_EMIT dayTimesChanged();
}

void ContentView::setShowsCardTimes(bool shows)
{
    if (shows == m_showsCardTimes)
        return;
    m_showsCardTimes = shows;
    // Stored as the text "true" or "false"; the constructor takes anything but "false", including
    // no value, as on.
    m_settings.setString(cardTimesKey, shows ? QStringLiteral("true") : QStringLiteral("false"));
    m_items->setShowsTimes(shows);
    showDayTimes(currentDaySchedule());
    Q_EMIT showsCardTimesChanged();
}

void ContentView::refreshSelectedDay()
{
    const DaySchedule day = currentDaySchedule();
    m_items->setItems(day.items);
    showDayTimes(day);
    const bool hasItemsNow = !day.items.isEmpty();
    // Compared with the remembered value so the signal fires only on a real change.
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
    // Day notes are added only while tracking is active, taken from the tracker's own tracked day
    // rather than the selected one.
    OverlayContent content = overlayContent(m_tracker.state(), days(), m_selectedDayIndex);
    if (m_tracker.isTrackingActive())
        content.dayNotes = SchoolLifeText::dayNotes(m_tracker.trackedDay());
    m_overlay->setContent(content);
}
