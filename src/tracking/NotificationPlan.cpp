/*
 * Turns a placed day into the alerts to schedule. It walks the timeline once and, for each entry,
 * appends an optional heads-up, then an optional start alert, then the end-of-day alert on the
 * last entry only. The three builders below fill one NotificationRequest each. notificationPlan
 * decides which of them apply from `now`, the cancelled flag and the entry's type.
 */
#include "tracking/NotificationPlan.h"

#include "platform/NotificationText.h"

namespace {

// A lesson names its room only when there is one to name; an empty room reads
// like no room at all. The user's title and room are set apart from our words
// (see NotificationText), so neither can reorder or cut them.
NotificationRequest startOf(const ScheduleItem &item, Instant start)
{
    // The duration shown is the item's durationMinutes, not endTime less startTime. A bell offset
    // therefore never changes it, while a shortened day's minutes do show, because trackedDay
    // writes them into the item before placing it.
    const QString minutes = QString::number(item.durationMinutes);
    NotificationRequest request;
    request.identifier = QStringLiteral("start_") + canonicalUuidText(item.id);
    request.at = start;
    switch (item.type) {
    case ScheduleType::Lesson:
        request.title = QStringLiteral("Начался урок: ") + NotificationText::isolated(item.title);
        if (item.room && !item.room->isEmpty())
            request.body = QStringLiteral("Кабинет: ") + NotificationText::isolated(*item.room)
                + QStringLiteral(" (Длительность: ") + minutes + QStringLiteral(" мин.)");
        else
            request.body = QStringLiteral("Длительность: ") + minutes + QStringLiteral(" мин.");
        break;
    case ScheduleType::Break:
        request.title = QStringLiteral("Началась перемена!");
        request.body = QStringLiteral("Время отдыхать: ") + minutes + QStringLiteral(" мин.");
        break;
    }
    return request;
}

NotificationRequest soonBefore(const ScheduleItem &item, int reminderMinutes, Instant reminder)
{
    NotificationRequest request;
    request.identifier = QStringLiteral("soon_") + canonicalUuidText(item.id);
    request.title = QStringLiteral("Через ") + QString::number(reminderMinutes) + QStringLiteral(" мин: ")
        + NotificationText::isolated(item.title);
    if (item.room && !item.room->isEmpty())
        request.body = NotificationText::isolated(*item.room); // as typed: "Каб. 400"
    request.at = reminder;
    request.kind = AlertKind::Reminder;
    return request;
}

NotificationRequest endOfDay(Instant end)
{
    return NotificationRequest{QStringLiteral("end_all"), QStringLiteral("Расписание завершено!"),
                               QStringLiteral("Все уроки и перемены на сегодня закончились. Ура!"), end};
}

} // namespace

QList<NotificationRequest> notificationPlan(const QList<TimeRangeItem> &timeline, Instant now, int reminderMinutes)
{
    QList<NotificationRequest> plan;
    for (qsizetype index = 0; index < timeline.size(); ++index) {
        const TimeRangeItem &entry = timeline.at(index);
        if (reminderMinutes > 0 && !entry.cancelled && entry.item.type == ScheduleType::Lesson) {
            // For example, a lesson at 09:00 with reminderMinutes 5 gives a reminder at 08:55. If
            // now is 08:57, the heads-up is dropped but the start alert at 09:00 is still added.
            const Instant reminder = entry.startTime.addingTimeInterval(-60.0 * reminderMinutes);
            if (reminder > now)
                plan.append(soonBefore(entry.item, reminderMinutes, reminder));
        }
        if (entry.startTime > now && !entry.cancelled)
            plan.append(startOf(entry.item, entry.startTime));
        // Only the last entry's end counts, so a day whose last entry is already over gets no end
        // alert, and the fixed "end_all" identifier appears at most once per plan.
        if (entry.endTime > now && index == timeline.size() - 1)
            plan.append(endOfDay(entry.endTime));
    }
    return plan;
}
