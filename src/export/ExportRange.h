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

// Why a range cannot be exported ("" when it can): an invalid date, or
// `until` before `from`.
QString problem(const ExportRange &range);

} // namespace ExportRanges
