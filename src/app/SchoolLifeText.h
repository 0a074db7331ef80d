#pragma once

#include "tracking/BellCalibration.h"
#include "tracking/TrackedDay.h"

#include <QString>
#include <QStringList>

// What the screens say about the school-life settings; pure functions.
namespace SchoolLifeText {

// "звонок на 40 с раньше" (negative), "звонок на 40 с позже" (positive),
// "звонок вовремя" (0).
QString bellOffset(int seconds);

// "Выключено" for 0, otherwise "За 2 мин".
QString reminderChoice(int minutes);

// The lines that tell a tracked day from the stored week, in this order:
// "Сегодня каникулы", "Сегодня выходной", "Сегодня: сокращённые уроки",
// "Отменено: Физика". Empty for a day as stored.
QStringList dayNotes(const TrackedDay &day);

// The answer to "Звонок прозвенел": "Звонок сдвинут: звонок на 40 с раньше";
// at the limit "Сдвиг не больше 5 минут: звонок на 300 с раньше"; with no bell
// within 5 minutes "Ближайший звонок дальше 5 минут — сдвиг не изменён".
QString calibration(const BellCalibration &result);

// "29.12.2026 — 08.01.2027 · Зимние каникулы", one day as "23.02.2027".
QString daysOffRange(const SchoolLife::DaysOffRange &range);

// What the pupil reads about entries of the stored days off that could not
// be read: "Пропущено записей: 1 (не удалось прочитать: «2027-13-01»).
// Весь прежний список сохранён в файле /…/days-off-20261212T224200Z.json",
// the first three entries named (each cut short), "и ещё 4" for the rest;
// without a copy the second sentence is "Копию прежнего списка сохранить не
// удалось." "" when nothing was skipped.
QString skippedDaysOff(const QStringList &skipped, const QString &copyPath);

// A start of the tracked day as the editor shows it: "08:30", or "08:29:20"
// when the bell offset leaves seconds.
QString clockTime(Instant instant);

} // namespace SchoolLifeText
