#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The dates a calendar export covers, both included.
struct ExportRange
{
    QDate from;
    QDate until;

    friend bool operator==(const ExportRange &, const ExportRange &) = default;
};

namespace ExportRanges {

// From the coming Monday (today when today is one) to the end of that school
// year: the first 31 May on or after that Monday.
ExportRange defaultRange(QDate today);

// A date as YYYY-MM-DD; absent for any other text or a date that does not exist.
std::optional<QDate> parseDate(const QString &text);

// What calendars read back reliably: dates from 1900 to 2100, and no more
// than ten years in one file (a longer one means thousands of occurrences
// and zone changes for no school).
inline constexpr int maxYears = 10;
QDate earliestDate();
QDate latestDate();

enum class RangeCheck {
    Fine,
    InvalidDate,
    EndsBeforeStart,
    StartsTooEarly, // before earliestDate()
    EndsTooLate, // after latestDate()
    TooLong, // `until` past `from` plus maxYears
};
RangeCheck check(const ExportRange &range);

// Why a range cannot be exported ("" when it can), as one English line for
// the command line: what check() found, with the dates.
QString problem(const ExportRange &range);

} // namespace ExportRanges
