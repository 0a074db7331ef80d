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
    QString error; // why writing failed
};

struct DecodeResult
{
    std::optional<Week> week; // present on success
    QString error; // the first problem found, with where it is
};

// Compact JSON, keys in a fixed order, text as UTF-8 itself (only '"', '\\' and
// control characters are escaped), "room" left out when absent, "id" upper-case,
// "firstBellTime" as the shortest number text that reads back to the same double
// (-0.0 is written "-0"). Fails only for an instant that is not a finite number.
EncodeResult encodeWeek(const Week &week);

// Strict: the whole week or nothing; the error names the first problem and where
// it is (day index, item index, key, what was found). Beyond the required rules:
// - "dayOfWeek" and "durationMinutes" may be written in any number form whose
//   exact value is a whole number in signed 64-bit range (45, 45.0, 4.5e1);
//   45.5, 2^63 and beyond are refused, never rounded. A fraction too small for
//   a double (1e-400) reads as 0, as it would as any JSON number.
// - "firstBellTime" takes any JSON number up to the largest double; one below
//   the smallest subnormal reads as zero with its sign (-1e-400 gives -0), one
//   beyond the largest double (it would be infinite) is refused. The sign of -0
//   is kept.
// - "id" may use lower- or mixed-case hexadecimal; it is written back upper-case.
//   Braces, missing dashes or other lengths are refused.
// - "room" null or missing gives an absent room; any other non-string is refused.
// - Unknown keys are ignored; when a key appears twice in one object the last wins.
// - The text must be UTF-8 JSON and nothing else; a leading byte order mark is skipped.
DecodeResult decodeWeek(const QByteArray &bytes);

} // namespace ScheduleJson
