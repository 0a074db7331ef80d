#pragma once

#include "model/DaySchedule.h"

#include <QByteArray>
#include <QString>

#include <optional>

class SettingsStore;

// `korvalo --status [--format text|json|waybar]`: where today stands now, for
// a panel that runs it every few seconds. No window, no bus, nothing written.
enum class StatusFormat { Text, Json, Waybar };

std::optional<StatusFormat> statusFormatFromName(const QString &name);

// The day the status follows today: the stored week's day for the local
// weekday of `now`. The one place the status picks its day, so that a
// tracked-day rule (a changed day, a day off) can take its place.
std::optional<DaySchedule> statusDay(const Week &week, Instant now);

// The status of `day` at `now`, one line (newline-terminated) in the format:
// - text: "Физика · ещё 12 мин · Каб. 400"; a break names what follows;
//   "Сегодня уроков нет", "Уроки закончились" otherwise;
// - json: {"kind", "attributes" (the live status's, as its codec writes
//   them), "contentState" (likewise, or null), "text"};
// - waybar: {"text", "tooltip", "class" (the kind), "percentage"}.
QByteArray statusOutput(const std::optional<DaySchedule> &day, Instant now, StatusFormat format);

// Reads the stored week and prints nothing itself: `output` gets the line.
// "" on success, else why the week cannot be read.
QString statusFromSettings(const SettingsStore &settings, Instant now, StatusFormat format, QByteArray &output);
