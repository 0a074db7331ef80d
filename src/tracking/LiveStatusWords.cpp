/*
 * Turns the live status content and the tracked day into the title, body, percent and day name
 * that the live status shows. shown() builds the text in one of two forms. While waiting, it shows
 * the first bell's clock time and the first item. Otherwise, it shows the type until the end time,
 * the rounded time left, and the following item for a break or the room for a lesson. timeLeft and
 * the percent both use shownSecondsLeft, so the bar and the text agree.
 */
#include "tracking/LiveStatusWords.h"

#include "platform/NotificationText.h"
#include "tracking/Timeline.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace LiveStatusWords {

namespace {

const QString separator = QStringLiteral(" · ");

// The payload's type words are capitals for the lock screen's label; a
// sentence in a popup starts them with a capital only.
QString sentenceCase(const QString &word)
{
    const QString lower = word.toLower();
    // For example, "ПЕРЕМЕНА" becomes "Перемена"; an empty word stays empty.
    return lower.isEmpty() ? lower : lower.left(1).toUpper() + lower.mid(1);
}

// Hours and minutes of the local wall clock, seconds cut off as a clock shows them.
QString clockTime(Instant instant)
{
    if (!instant.isFinite())
        return QString();
    // Flooring to milliseconds keeps a fractional second from rounding into the next minute.
    const auto msecs = qint64(std::floor(instant.unixSeconds() * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(msecs).toLocalTime().toString(QStringLiteral("HH:mm"));
}

// A user's text trimmed, or nothing when only blanks are left.
std::optional<QString> present(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    // A blank room gives no room text, so titleAndRoom then shows the title alone.
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

// "Физика, Каб. 400", or the title alone without a room.
QString titleAndRoom(const QString &title, const std::optional<QString> &room)
{
    QString text = NotificationText::isolated(title.trimmed());
    if (const auto shownRoom = present(room))
        text += QStringLiteral(", ") + NotificationText::isolated(*shownRoom);
    return text;
}

bool isWaiting(const VantikAttributes::ContentState &content)
{
    // The waiting content is recognised by the type word that evaluateDay gives it.
    return content.type == QStringLiteral("ОЖИДАНИЕ");
}

bool isBreak(const VantikAttributes::ContentState &content)
{
    return content.type == QStringLiteral("ПЕРЕМЕНА");
}

} // namespace

double shownSecondsLeft(double seconds)
{
    // Non-finite, zero or negative seconds give 0, for which timeLeft shows nothing.
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    const double tens = std::ceil(seconds / 10.0) * 10.0;
    // Under a minute the value rounds up to tens of seconds, otherwise up to whole minutes. For
    // example, 43 s gives 50, 55 s gives 60, and 61 s gives 120.
    return tens < 60 ? tens : std::ceil(seconds / 60.0) * 60.0;
}

QString timeLeft(double seconds)
{
    // Capping at 1e9 keeps very large or infinite times finite before rounding.
    const double shownSeconds = shownSecondsLeft(std::min(seconds, 1e9));
    if (shownSeconds <= 0)
        return QString();
    if (shownSeconds < 60)
        return QStringLiteral("ещё %1 с").arg(qint64(shownSeconds));
    const auto minutes = qint64(shownSeconds / 60);
    if (minutes < 60)
        return QStringLiteral("ещё %1 мин").arg(minutes);
    if (minutes % 60 == 0)
        return QStringLiteral("ещё %1 ч").arg(minutes / 60);
    // For example, 125 minutes reads "ещё 2 ч 05 мин"; the minutes are always two digits.
    return QStringLiteral("ещё %1 ч %2 мин").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<FollowingItem> followingItem(const QList<TimeRangeItem> &trackedItems, Instant startTime)
{
    const TimeRangeItem *entry = itemStartingAt(trackedItems, startTime);
    // No tracked entry starts at that instant, so there is no following item.
    if (!entry)
        return std::nullopt;
    return FollowingItem{entry->item.title, entry->item.room, entry->item.type == ScheduleType::Lesson};
}

LiveStatusContent shown(const VantikAttributes::ContentState &content, const std::optional<FollowingItem> &following,
                        Instant now)
{
    LiveStatusContent result;
    result.title = NotificationText::alone(content.title);
    result.startTime = content.startTime;
    result.endTime = content.endTime;

    if (isWaiting(content)) {
        // Nothing counts down before the first bell: its time is what matters.
        const QString start = clockTime(content.endTime);
        if (following && following->isLesson)
            result.body = QStringLiteral("Первый урок в ") + start + separator
                + titleAndRoom(following->title, following->room);
        else if (following)
            result.body
                = QStringLiteral("Начало в ") + start + separator + titleAndRoom(following->title, following->room);
        else
            result.body = QStringLiteral("Начало в ") + start;
        result.percent = percent(content.progress);
        return result;
    }

    QStringList parts{sentenceCase(content.type) + QStringLiteral(" до ") + clockTime(content.endTime)};
    const double secondsLeft = content.endTime - now;
    if (const QString left = timeLeft(secondsLeft); !left.isEmpty())
        parts.append(left);
    if (isBreak(content)) {
        if (following)
            parts.append(QStringLiteral("далее ") + titleAndRoom(following->title, following->room));
        else
            parts.append(QStringLiteral("далее конец дня"));
    } else if (const auto room = present(content.room)) {
        parts.append(NotificationText::isolated(*room));
    }
    result.body = parts.join(separator);

    const double length = content.endTime - content.startTime;
    // The bar uses the rounded seconds left, capped at the length. For example, a 2700 s lesson
    // with 61 s left shows 120 s, so 1 − 120/2700 gives 96. A length that is zero, negative or not
    // finite falls back to the stored progress.
    result.percent = std::isfinite(length) && length > 0
        ? percent(1.0 - std::min(shownSecondsLeft(secondsLeft), length) / length)
        : percent(content.progress);
    return result;
}

LiveStatusContent ofTrackedDay(const VantikAttributes &attributes, const VantikAttributes::ContentState &content,
                               const QList<TimeRangeItem> &trackedItems, Instant now)
{
    // The following item is the tracked entry that starts where the current content ends.
    LiveStatusContent result = shown(content, followingItem(trackedItems, content.endTime), now);
    result.dayName = attributes.dayName;
    return result;
}

int percent(double progress)
{
    if (!std::isfinite(progress))
        return 0;
    // Progress is held to 0..1 before scaling, so the result is always 0..100; for example, 0.333
    // gives 33.
    return int(std::lround(std::clamp(progress, 0.0, 1.0) * 100.0));
}

} // namespace LiveStatusWords
