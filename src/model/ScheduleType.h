#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// A schedule item is either a lesson or a break.
enum class ScheduleType { Lesson, Break };

inline constexpr std::array<ScheduleType, 2> allScheduleTypes{ScheduleType::Lesson, ScheduleType::Break};

// The stored spelling: "LESSON" or "BREAK".
QString rawValue(ScheduleType type);
// Exactly the two stored spellings, case-sensitive, nothing trimmed.
std::optional<ScheduleType> scheduleTypeFromRawValue(QStringView raw);
