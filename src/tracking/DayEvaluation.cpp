/*
 * Evaluates a placed day at one instant. It picks the empty, waiting, running or completed state,
 * and for waiting and running it builds the live status content that evaluateDay returns next to
 * the state. It also provides the short weekday names, type words and state kinds that the status
 * and panels show.
 */
#include "tracking/DayEvaluation.h"

#include <array>

QString liveStatusDayName(qint64 dayIndex)
{
    static const std::array<QString, 5> names{QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"),
                                              QStringLiteral("Чт"), QStringLiteral("Пт")};
    // Only 0..4 (Monday..Friday) have a name; any other index gives an empty string.
    if (dayIndex < 0 || dayIndex >= qint64(names.size()))
        return QString();
    return names[std::size_t(dayIndex)];
}

QString liveStatusType(ScheduleType type)
{
    switch (type) {
    case ScheduleType::Lesson: return QStringLiteral("УРОК");
    case ScheduleType::Break: return QStringLiteral("ПЕРЕМЕНА");
    }
    // A type value outside the enumerators gives an empty string.
    return QString();
}

QString stateKind(const TrackerState &state)
{
    if (state.is<TrackerStates::PreSchool>())
        return QStringLiteral("preschool");
    if (state.is<TrackerStates::Active>())
        return QStringLiteral("active");
    if (state.is<TrackerStates::Empty>())
        return QStringLiteral("empty");
    if (state.is<TrackerStates::Completed>())
        return QStringLiteral("completed");
    // Any state that is not one of the four checked above reads as "idle".
    return QStringLiteral("idle");
}

DayEvaluation evaluateDay(const QList<TimeRangeItem> &items, Instant now)
{
    if (items.isEmpty())
        return DayEvaluation{TrackerState(TrackerStates::Empty{}), std::nullopt, std::nullopt};

    const TimeRangeItem &first = items.constFirst();
    // Before the first bell the state carries the seconds until it and the first item. The content
    // is marked waiting with a progress of 0.
    if (now < first.startTime) {
        // While waiting the status's range runs from now to the first bell.
        return DayEvaluation{TrackerState(TrackerStates::PreSchool{first.startTime - now, first.item}), std::nullopt,
                             VantikAttributes::ContentState{QStringLiteral("До начала: ") + first.item.title,
                                                            first.item.room, QStringLiteral("ОЖИДАНИЕ"), now,
                                                            first.startTime, 0.0}};
    }
    // At or after the last item's end the day is complete.
    if (now >= items.constLast().endTime)
        return DayEvaluation{TrackerState(TrackerStates::Completed{}), std::nullopt, std::nullopt};

    // A linear scan for the entry with start <= now < end. At a shared boundary the earlier
    // entry's end excludes now, so the later entry matches. An entry of zero length can never
    // match.
    for (qsizetype index = 0; index < items.size(); ++index) {
        const TimeRangeItem &entry = items.at(index);
        if (!(entry.startTime <= now && now < entry.endTime))
            continue;
        const double secondsRemaining = entry.endTime - now;
        // For example, a lesson 08:30–09:15 at 08:45 gives 900 / 2700 = 1/3.
        const double progress = (now - entry.startTime) / (entry.endTime - entry.startTime);
        std::optional<ScheduleItem> nextItem;
        // The last entry has no following item.
        if (index + 1 < items.size())
            nextItem = items.at(index + 1).item;
        return DayEvaluation{
            TrackerState(TrackerStates::Active{entry.item, secondsRemaining, progress, nextItem}), index,
            VantikAttributes::ContentState{entry.item.title, entry.item.room, liveStatusType(entry.item.type),
                                           entry.startTime, entry.endTime, progress}};
    }
    // Reached only when now falls in a gap between entries, which counts as the day being over.
    return DayEvaluation{TrackerState(TrackerStates::Completed{}), std::nullopt, std::nullopt};
}
