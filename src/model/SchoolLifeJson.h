#pragma once

#include "model/SchoolLife.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The stored forms of the school-life settings that are more than a number.
//
// today_override_v1: one compact JSON object, or the empty value for none (what
// clearing the change writes):
//   {"change":"shortened","date":"2026-12-18","lessonMinutes":35}            breaks as they are
//   {"breakMinutes":5,"change":"shortened","date":"2026-12-18","lessonMinutes":35}
//   {"change":"cancelled","date":"2026-12-18","itemId":"<UUID>","pullForward":false}
//   {"change":"dayOff","date":"2026-12-18"}
//
// days_off_v1: a JSON list of ISO-dated entries, in order of their start. A
// single day without a name is its ISO date; a longer range or a named one is
// an object with its first and last day:
//   ["2027-02-23",{"end":"2027-01-08","name":"Зимние каникулы","start":"2026-12-29"}]
//
// Reading is strict: dates are "yyyy-MM-dd", numbers whole and among the
// allowed choices, a range never ends before it starts; anything else makes
// the value unreadable, with the first problem named. days_off_v1 is read
// entry by entry: an unreadable entry is skipped and the others still hold.
// Unknown keys are ignored, so a later version may add some.
namespace SchoolLifeJson {

template<typename T>
struct Decoded
{
    std::optional<T> value; // present on success
    QString error;
};

QByteArray encodeTodayOverride(const std::optional<SchoolLife::TodayOverride> &change);
Decoded<std::optional<SchoolLife::TodayOverride>> decodeTodayOverride(const QByteArray &bytes);

struct DecodedDaysOff
{
    QList<SchoolLife::DaysOffRange> ranges; // the readable entries, in order of their start
    // Each entry that could not be read, as written (a text entry as its
    // text); the whole value as one when it is not a JSON list.
    QStringList skipped;
    QString error; // the first problem; "" when nothing was skipped
};

QByteArray encodeDaysOff(const QList<SchoolLife::DaysOffRange> &ranges);
DecodedDaysOff decodeDaysOff(const QByteArray &bytes);

// The whole-number settings, stored as their decimal text.
QString encodeInteger(int value);
// Absent when the text is not a plain decimal integer (an optional sign, at
// most nine digits). ASCII white space around it is ignored, as INI readers
// ignore it around any value.
std::optional<qint64> decodeInteger(const QString &text);

} // namespace SchoolLifeJson
