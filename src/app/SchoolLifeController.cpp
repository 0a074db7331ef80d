/*
 * Serves the settings screen and today's change, reading the stored school-life settings and the
 * week, and forwards store and tracker signals as its own change signals. Each reader asks the
 * clock for today afresh, while m_today holds the date last announced. One wake-up timer is armed
 * for the earlier of the next midnight and the end of a bell calibration's undo window. onWake
 * then closes an expired window and announces a new day. A calibration moves the stored bell
 * offset and keeps the previous one for undo until that window ends.
 */
#include "app/SchoolLifeController.h"

#include "app/DateText.h"
#include "app/DaysOffListModel.h"
#include "app/SchoolLifeText.h"
#include "model/Calendar.h"
#include "model/ScheduleStore.h"
#include "model/SchoolLifeStore.h"
#include "platform/Clock.h"
#include "platform/WakeUpTimer.h"
#include "tracking/LiveTracker.h"
#include "tracking/TrackedDay.h"

#include <QVariantMap>

#include <algorithm>

using namespace SchoolLife;

namespace {

// Today's stored day: the week's day of today's weekday, or none at the weekend.
std::optional<DaySchedule> dayOfWeek(const Week &week, QDate date)
{
    if (!date.isValid())
        return std::nullopt;
    // QDate counts Monday as 1, so index runs 0 to 6.
    const qint64 index = date.dayOfWeek() - 1;
    for (const DaySchedule &day : week) {
        // Only indexes 0 to 4 can match, so Saturday and Sunday give no day even if the week
        // stores one with that index.
        if (day.dayOfWeek == index && index <= 4)
            return day;
    }
    return std::nullopt;
}

} // namespace

SchoolLifeController::SchoolLifeController(SchoolLifeStore &store, ScheduleStore &week, LiveTracker &tracker,
                                           Clock &clock, WakeUpTimer &wakeUp, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_week(week)
    , m_tracker(tracker)
    , m_clock(clock)
    , m_wakeUp(wakeUp)
    , m_daysOffList(new DaysOffListModel(this))
    , m_today(today())
{
    // Filled before connecting, so the list model starts with the stored ranges; each later store
    // change refills it and announces both settings and today.
    m_daysOffList->setRanges(m_store.settings().daysOff);
    connect(&m_store, &SchoolLifeStore::changed, this, [this] {
        m_daysOffList->setRanges(m_store.settings().daysOff);
        Q_EMIT settingsChanged();
        Q_EMIT todayChanged();
    });
    connect(&m_week, &ScheduleStore::schedulesChanged, this, &SchoolLifeController::todayChanged);
    connect(&m_tracker, &LiveTracker::isTrackingActiveChanged, this, &SchoolLifeController::canCalibrateChanged);
    connect(&m_tracker, &LiveTracker::timeRangeItemsChanged, this, &SchoolLifeController::canCalibrateChanged);
    // Armed at construction, so the first midnight is caught even when no calibration ever runs.
    armWakeUp();
}

SchoolLifeController::~SchoolLifeController()
{
    // The pending callback captures `this`, so it is cancelled before the controller goes.
    m_wakeUp.cancel();
}

QDate SchoolLifeController::today() const
{
    // An instant the calendar cannot place gives an invalid date, which the readers below treat as
    // no today.
    return Calendar::localDate(m_clock.now()).value_or(QDate());
}

// ---- Настройки

int SchoolLifeController::bellOffsetSeconds() const
{
    return m_store.settings().bellOffsetSeconds;
}

void SchoolLifeController::setBellOffsetSeconds(int seconds)
{
    m_store.setBellOffsetSeconds(seconds);
}

QString SchoolLifeController::bellOffsetText() const
{
    return SchoolLifeText::bellOffset(bellOffsetSeconds());
}

int SchoolLifeController::lessonReminderMinutes() const
{
    return m_store.settings().lessonReminderMinutes;
}

void SchoolLifeController::setLessonReminderMinutes(int minutes)
{
    m_store.setLessonReminderMinutes(minutes);
}

QVariantList SchoolLifeController::reminderChoices()
{
    QVariantList choices;
    for (const int minutes : SchoolLife::reminderChoices)
        choices.append(minutes);
    return choices;
}

QString SchoolLifeController::reminderChoiceText(int minutes)
{
    return SchoolLifeText::reminderChoice(minutes);
}

QVariantList SchoolLifeController::daysOff() const
{
    QVariantList list;
    for (const DaysOffRange &range : m_store.settings().daysOff) {
        list.append(QVariantMap{
            {QStringLiteral("start"), range.start.toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("end"), range.end.toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("name"), range.name},
            {QStringLiteral("text"), SchoolLifeText::daysOffRange(range)},
        });
    }
    return list;
}

QString SchoolLifeController::daysOffSkippedText() const
{
    return SchoolLifeText::skippedDaysOff(m_store.skippedDaysOff(), m_store.daysOffCopyPath());
}

QVariantList SchoolLifeController::shortenedLessonChoices()
{
    QVariantList choices;
    for (const int minutes : SchoolLife::shortenedLessonChoices)
        choices.append(minutes);
    return choices;
}

QVariantList SchoolLifeController::shortenedBreakChoices()
{
    // -1 stands for no break length: setShortenedToday stores it as none, and
    // shortenedBreakMinutes reads none back as -1.
    return {-1, 5, 10, 15};
}

namespace {

// What is wrong with the dates of a range of days off, and in which field.
struct DaysOffProblem
{
    QString field;
    QString text;
};

DaysOffProblem daysOffProblem(const QString &start, const QString &end)
{
    const std::optional<QDate> first = DateText::parse(start);
    if (!first)
        return {QStringLiteral("start"), QStringLiteral("Неверная дата")};
    // No end is the one day.
    const std::optional<QDate> last = end.trimmed().isEmpty() ? first : DateText::parse(end);
    if (!last)
        return {QStringLiteral("end"), QStringLiteral("Неверная дата")};
    // Example: start 10.01 and end 05.01 flags the end field, not the start.
    if (*last < *first)
        return {QStringLiteral("end"), QStringLiteral("Конец раньше начала")};
    // An empty field and an empty text mean the dates are acceptable.
    return {};
}

} // namespace

QString SchoolLifeController::daysOffProblemField(const QString &start, const QString &end) const
{
    return daysOffProblem(start, end).field;
}

QString SchoolLifeController::addDaysOff(const QString &start, const QString &end, const QString &name)
{
    const QString problem = daysOffProblem(start, end).text;
    if (!problem.isEmpty())
        return problem;
    // daysOffProblem has already parsed both texts, so the optionals hold values here.
    const QDate first = *DateText::parse(start);
    const QDate last = end.trimmed().isEmpty() ? first : *DateText::parse(end);
    QList<DaysOffRange> ranges = m_store.settings().daysOff;
    ranges.append(DaysOffRange{first, last, name.trimmed()});
    // A failed save returns a message for the sheet; an empty result means the range was added.
    if (!m_store.setDaysOff(ranges))
        return QStringLiteral("Список не сохранён: не удалось сохранить копию прежнего списка");
    return QString();
}

void SchoolLifeController::removeDaysOff(int index)
{
    QList<DaysOffRange> ranges = m_store.settings().daysOff;
    // An index outside the stored list is ignored and nothing is written.
    if (index < 0 || index >= ranges.size())
        return;
    ranges.removeAt(index);
    m_store.setDaysOff(ranges);
}

// ---- today's change

int SchoolLifeController::todayDayIndex() const
{
    const QDate date = today();
    // Saturday, Sunday (6 and 7) and an invalid date give -1; Monday gives 0.
    if (!date.isValid() || date.dayOfWeek() > 5)
        return -1;
    return date.dayOfWeek() - 1;
}

QString SchoolLifeController::todayOverrideKind() const
{
    const std::optional<TodayOverride> change = m_store.settings().overrideOn(today());
    if (!change)
        return QString();
    if (std::holds_alternative<ShortenedDay>(change->change))
        return QStringLiteral("shortened");
    if (std::holds_alternative<CancelledItem>(change->change))
        return QStringLiteral("cancelled");
    // Any change that is neither of the two tested alternatives reads as dayOff.
    return QStringLiteral("dayOff");
}

int SchoolLifeController::shortenedLessonMinutes() const
{
    const std::optional<TodayOverride> change = m_store.settings().overrideOn(today());
    const auto *shortened = change ? std::get_if<ShortenedDay>(&change->change) : nullptr;
    // 0 when today has no shortened change.
    return shortened ? shortened->lessonMinutes : 0;
}

int SchoolLifeController::shortenedBreakMinutes() const
{
    const std::optional<TodayOverride> change = m_store.settings().overrideOn(today());
    const auto *shortened = change ? std::get_if<ShortenedDay>(&change->change) : nullptr;
    // -1 both without a shortened change and with one that sets no break length, matching the -1
    // choice.
    return shortened && shortened->breakMinutes ? *shortened->breakMinutes : -1;
}

bool SchoolLifeController::cancelPullsForward() const
{
    const std::optional<TodayOverride> change = m_store.settings().overrideOn(today());
    const auto *cancelled = change ? std::get_if<CancelledItem>(&change->change) : nullptr;
    return cancelled && cancelled->pullForward;
}

QString SchoolLifeController::cancelledItemId() const
{
    const std::optional<TodayOverride> change = m_store.settings().overrideOn(today());
    if (!change)
        return QString();
    if (const auto *cancelled = std::get_if<CancelledItem>(&change->change))
        return canonicalUuidText(cancelled->itemId);
    return QString();
}

QStringList SchoolLifeController::todayNotes() const
{
    const QDate date = today();
    // At the weekend, or without a valid date, an empty day is passed in place of a stored one.
    const DaySchedule day = dayOfWeek(m_week.schedules(), date).value_or(DaySchedule{});
    return SchoolLifeText::dayNotes(trackedDay(day, m_store.settings(), m_clock.now()));
}

bool SchoolLifeController::setShortenedToday(int lessonMinutes, int breakMinutes)
{
    // The minutes are checked before the date, so bad values are refused even when today is
    // unknown; -1 skips the break check.
    if (!isValidShortenedLesson(lessonMinutes))
        return false;
    if (breakMinutes != -1 && !isValidShortenedBreak(breakMinutes))
        return false;
    const QDate date = today();
    if (!date.isValid())
        return false;
    const std::optional<int> breaks = breakMinutes == -1 ? std::nullopt : std::optional(breakMinutes);
    m_store.setTodayOverride(TodayOverride{date, ShortenedDay{lessonMinutes, breaks}});
    return true;
}

bool SchoolLifeController::cancelItemToday(const QString &itemId, bool pullForward)
{
    const QDate date = today();
    const std::optional<DaySchedule> day = dayOfWeek(m_week.schedules(), date);
    const QUuid id = QUuid::fromString(itemId);
    // Refuses a malformed id, and any call at the weekend where there is no stored day.
    if (!day || id.isNull())
        return false;
    const bool known = std::any_of(day->items.cbegin(), day->items.cend(),
                                   [&id](const ScheduleItem &item) { return item.id == id; });
    // Only an id found in today's stored day is written, so the stored change names an item of
    // that weekday.
    if (!known)
        return false;
    m_store.setTodayOverride(TodayOverride{date, CancelledItem{id, pullForward}});
    return true;
}

void SchoolLifeController::setDayOffToday()
{
    const QDate date = today();
    // Without a valid date nothing is written.
    if (date.isValid())
        m_store.setTodayOverride(TodayOverride{date, DayOffToday{}});
}

void SchoolLifeController::clearTodayOverride()
{
    // An expired change is left as stored: it no longer holds, and clearing
    // it would write a value the pupil did not ask to change.
    if (m_store.settings().overrideOn(today()))
        m_store.setTodayOverride(std::nullopt);
}

// ---- the bell heard by ear

bool SchoolLifeController::canCalibrate() const
{
    // Calibration needs a running tracker and items with times to measure the heard bell against.
    return m_tracker.isTrackingActive() && !m_tracker.timeRangeItems().isEmpty();
}

void SchoolLifeController::bellRang()
{
    if (!canCalibrate())
        return;
    const Instant now = m_clock.now();
    const int before = bellOffsetSeconds();
    const BellCalibration result = calibrateBell(m_tracker.timeRangeItems(), before, now);
    m_calibrationText = SchoolLifeText::calibration(result);
    // A TooFar result leaves the offset as it is and offers no undo, yet its text still shows for
    // the whole window.
    if (result.outcome == BellCalibration::Outcome::TooFar) {
        m_undoOffset.reset();
    } else {
        // The offset from before this ring is kept for undo; a second ring within the window
        // replaces it with the offset the first ring set.
        m_undoOffset = before;
        m_store.setBellOffsetSeconds(result.offsetSeconds);
    }
    // The window runs undoWindowSeconds from now, for TooFar too.
    m_undoUntil = now.addingTimeInterval(undoWindowSeconds);
    Q_EMIT calibrationChanged();
    // Armed again because the window may end before midnight.
    armWakeUp();
}

void SchoolLifeController::undoCalibration()
{
    // Nothing to undo after TooFar or once the window has closed.
    if (!m_undoOffset)
        return;
    const int previous = *m_undoOffset;
    m_store.setBellOffsetSeconds(previous);
    // The window closes at once, clearing the text and arming the next wake-up.
    endUndoWindow();
}

void SchoolLifeController::endUndoWindow()
{
    m_undoOffset.reset();
    m_undoUntil.reset();
    m_calibrationText.clear();
    Q_EMIT calibrationChanged();
    armWakeUp();
}

// ---- time passing

void SchoolLifeController::armWakeUp()
{
    // Midnight is the start of the day after m_today, the date last announced; with no valid date
    // there is none.
    const std::optional<Instant> midnight = m_today.isValid() ? Calendar::startOfDay(m_today.addDays(1)) : std::nullopt;
    std::optional<Instant> at = midnight;
    // The earlier time wins. Example: a window ending at 08:30:10 comes before midnight, so the
    // wake-up is at 08:30:10, and that wake-up then arms midnight.
    if (m_undoUntil && (!at || *m_undoUntil < *at))
        at = m_undoUntil;
    // With neither time set, any pending wake-up is cancelled.
    if (at)
        m_wakeUp.wakeAt(*at, [this] { onWake(); });
    else
        m_wakeUp.cancel();
}

void SchoolLifeController::onWake()
{
    const Instant now = m_clock.now();
    // A midnight wake-up while the window is still open leaves the window open.
    if (m_undoUntil && now >= *m_undoUntil) {
        endUndoWindow(); // arms the next wake-up
    }
    const QDate date = today();
    // The clock's date is compared, not the timer's target, so a wake that comes late or early
    // still announces a changed day only once.
    if (date != m_today) {
        m_today = date;
        Q_EMIT todayChanged();
    }
    // Armed after m_today has moved, so the next midnight is the one after the new day.
    armWakeUp();
}
