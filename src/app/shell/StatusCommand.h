#pragma once

#include "model/DaySchedule.h"
#include "model/SchoolLife.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class SettingsStore;

// `korvalo --status [--format text|json|waybar]`: where today stands now, for
// a panel that runs it every few seconds. No window, no bus, nothing written.
enum class StatusFormat { Text, Json, Waybar };

std::optional<StatusFormat> statusFormatFromName(const QString &name);

// The stored week's day for the local weekday of `now`.
std::optional<DaySchedule> statusDay(const Week &week, Instant now);

// The status at `now` of `day` as it is tracked today (the school life's bell
// offset and today's change applied, see trackedDay), one line
// (newline-terminated) in the format:
// - text: "Физика · ещё 12 мин · Каб. 400"; a break names what follows;
//   "Сегодня уроков нет", "Уроки закончились" otherwise; on a day off
//   "Сегодня каникулы" or "Сегодня выходной" (kind "dayOff"), as the
//   automatic start leaves such a day alone;
// - json: {"kind", "attributes" (the live status's, as its codec writes
//   them), "contentState" (likewise, or null), "text"};
// - waybar: {"text", "tooltip", "class" (the kind), "percentage"}, text and
//   tooltip escaped for Pango markup (& < > ' "), which waybar reads them as.
QByteArray statusOutput(const std::optional<DaySchedule> &day, const SchoolLife::Settings &schoolLife, Instant now,
                        StatusFormat format);

// Reads the stored week and school life and prints nothing itself: `output` gets the line.
// "" on success, else why the week cannot be read. `ignored` (when given) gets
// one line for each stored school-life value not taken as it is stored.
QString statusFromSettings(const SettingsStore &settings, Instant now, StatusFormat format, QByteArray &output,
                           QStringList *ignored = nullptr);
