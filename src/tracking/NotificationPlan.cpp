#include "tracking/NotificationPlan.h"

#include "platform/NotificationText.h"

namespace {

// A lesson names its room only when there is one to name; an empty room reads
// like no room at all. The user's title and room are set apart from our words
// (see NotificationText), so neither can reorder or cut them.
NotificationRequest startOf(const ScheduleItem &item, double secondsToStart)
{
    const QString minutes = QString::number(item.durationMinutes);
    NotificationRequest request;
    request.identifier = QStringLiteral("start_") + canonicalUuidText(item.id);
    request.timeIntervalSeconds = secondsToStart;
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

NotificationRequest soonBefore(const ScheduleItem &item, int reminderMinutes, double secondsToReminder)
{
    NotificationRequest request;
    request.identifier = QStringLiteral("soon_") + canonicalUuidText(item.id);
    request.title = QStringLiteral("Через ") + QString::number(reminderMinutes) + QStringLiteral(" мин: ")
        + NotificationText::isolated(item.title);
    if (item.room && !item.room->isEmpty())
        request.body = NotificationText::isolated(*item.room); // as typed: "Каб. 400"
    request.timeIntervalSeconds = secondsToReminder;
    request.kind = AlertKind::Reminder;
    return request;
}

NotificationRequest endOfDay(double secondsToEnd)
{
    return NotificationRequest{QStringLiteral("end_all"), QStringLiteral("Расписание завершено!"),
                               QStringLiteral("Все уроки и перемены на сегодня закончились. Ура!"), secondsToEnd};
}

} // namespace

QList<NotificationRequest> notificationPlan(const QList<TimeRangeItem> &timeline, Instant now, int reminderMinutes)
{
    QList<NotificationRequest> plan;
    for (qsizetype index = 0; index < timeline.size(); ++index) {
        const TimeRangeItem &entry = timeline.at(index);
        const double secondsToStart = entry.startTime - now;
        if (reminderMinutes > 0 && !entry.cancelled && entry.item.type == ScheduleType::Lesson) {
            const double secondsToReminder = secondsToStart - 60.0 * reminderMinutes;
            if (secondsToReminder > 0)
                plan.append(soonBefore(entry.item, reminderMinutes, secondsToReminder));
        }
        if (secondsToStart > 0 && !entry.cancelled)
            plan.append(startOf(entry.item, secondsToStart));
        const double secondsToEnd = entry.endTime - now;
        if (secondsToEnd > 0 && index == timeline.size() - 1)
            plan.append(endOfDay(secondsToEnd));
    }
    return plan;
}
