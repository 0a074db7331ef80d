/*
 * Turns one tracker state into the overlay's texts by testing its alternatives in turn. Pre-school
 * and active fill the ring, the item and the preview card. Completed, empty and every other state
 * set only the mode and an idle preview. Fields a state does not touch keep their defaults, and
 * dayNotes is not filled here. As a result, two results compare equal exactly when they hold the
 * same texts and values.
 */
#include "app/OverlayContent.h"

#include "app/TimeFormat.h"

namespace {

// Prints the whole qint64, so a length beyond int is shown as stored.
QString minutesText(qint64 minutes)
{
    return QString::number(minutes) + QStringLiteral(" мин");
}

void setItem(OverlayContent &content, const ScheduleItem &item)
{
    content.itemTitle = item.title;
    // hasItemRoom tells a room given as empty text apart from no room at all, since itemRoom is
    // empty in both cases.
    content.hasItemRoom = item.room.has_value();
    content.itemRoom = item.room.value_or(QString());
    content.itemIcon = item.iconName;
}

void setIdlePreview(OverlayContent &content, const QString &line1, const QString &line2)
{
    content.previewIcon = QStringLiteral("clock.fill");
    content.previewLine1 = line1;
    content.previewLine2 = line2;
}

} // namespace

OverlayContent overlayContent(const TrackerState &state, const QStringList &days, int selectedDayIndex)
{
    OverlayContent content;
    // The index comes from the screen's own day tabs; an index outside the
    // labels still gets the suffix rather than reading past the list.
    const QString dayName
        = selectedDayIndex >= 0 && selectedDayIndex < days.size() ? days.at(selectedDayIndex) : QString();
    content.dayLabel = dayName + QStringLiteral(" — Расписание");

    if (const auto *preSchool = state.get<TrackerStates::PreSchool>()) {
        content.mode = QStringLiteral("preSchool");
        content.ringLabel = QStringLiteral("ДО НАЧАЛА");
        content.countdownText = formatTimeInterval(preSchool->secondsUntilStart);
        setItem(content, preSchool->firstItem);
        content.previewIcon = preSchool->firstItem.iconName;
        content.previewLine1 = QStringLiteral("До начала: ") + preSchool->firstItem.title;
        content.previewLine2 = QStringLiteral("Скоро первый урок");
    } else if (const auto *active = state.get<TrackerStates::Active>()) {
        content.mode = QStringLiteral("active");
        // Any item type other than Lesson shows ПЕРЕМЕНА on the ring.
        content.ringLabel
            = active->item.type == ScheduleType::Lesson ? QStringLiteral("ОСТАЛОСЬ") : QStringLiteral("ПЕРЕМЕНА");
        content.countdownText = formatTimeInterval(active->secondsRemaining);
        content.progress = active->progress;
        // The stored length of the current item, e.g. 45 gives "45 мин всего".
        content.totalText = QString::number(active->item.durationMinutes) + QStringLiteral(" мин всего");
        setItem(content, active->item);
        if (active->nextItem) {
            const ScheduleItem &next = *active->nextItem;
            content.hasNextItem = true;
            content.nextTitle = next.title;
            // Example: room 301 gives "(301)"; no room gives an empty text, unlike the preview
            // line below, which keeps its blank.
            content.nextRoomText = next.room ? QStringLiteral("(") + *next.room + QStringLiteral(")") : QString();
            content.nextDurationText = minutesText(next.durationMinutes);
        }
        content.previewIcon = active->item.iconName;
        // The blank after the title is always there, also without a room.
        content.previewLine1 = active->item.title + QLatin1Char(' ')
            + (active->item.room ? QStringLiteral("(") + *active->item.room + QStringLiteral(")") : QString());
        // The second preview line repeats the ring's countdown and is flagged as monospaced.
        content.previewLine2 = content.countdownText;
        content.previewLine2Monospaced = true;
    } else if (state.is<TrackerStates::Completed>()) {
        content.mode = QStringLiteral("completed");
        setIdlePreview(content, QStringLiteral("Уроки закончились"), QStringLiteral("Расписание завершено"));
    } else if (state.is<TrackerStates::Empty>()) {
        content.mode = QStringLiteral("empty");
        setIdlePreview(content, QStringLiteral("Нет активных уроков"), QStringLiteral("Ожидание"));
    } else {
        content.mode = QStringLiteral("idle");
        setIdlePreview(content, QStringLiteral("Нет активных уроков"), QStringLiteral("Ожидание"));
    }
    return content;
}
