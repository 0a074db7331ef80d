/*
 * Converts ScheduleType to and from its stored spelling; any text but the two spellings reads as
 * absent.
 */
#include "model/ScheduleType.h"

QString rawValue(ScheduleType type)
{
    return type == ScheduleType::Lesson ? QStringLiteral("LESSON") : QStringLiteral("BREAK");
}

std::optional<ScheduleType> scheduleTypeFromRawValue(QStringView raw)
{
    if (raw == u"LESSON")
        return ScheduleType::Lesson;
    if (raw == u"BREAK")
        return ScheduleType::Break;
    return std::nullopt;
}
