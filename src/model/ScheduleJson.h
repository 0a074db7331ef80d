#pragma once

#include "model/DaySchedule.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The week's stored form: one compact UTF-8 JSON array of day objects.
namespace ScheduleJson {

struct EncodeResult
{
    std::optional<QByteArray> bytes; // present on success
    QString error;                   // why writing failed
};

struct DecodeResult
{
    std::optional<Week> week; // present on success
    QString error;            // the first problem found, with where it is
};

// Fails only for an instant that is not a finite number.
EncodeResult encodeWeek(const Week &week);
// Strict: the whole week or nothing.
DecodeResult decodeWeek(const QByteArray &bytes);

} // namespace ScheduleJson
