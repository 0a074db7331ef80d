/*
 * Supports calendar export ranges: a default running from the coming Monday to the end of May,
 * strict YYYY-MM-DD parsing, and check. check tests its rules in a fixed order, so problem reports
 * the first one broken.
 */
#include "export/ExportRange.h"

#include <QRegularExpression>

namespace ExportRanges {

ExportRange defaultRange(QDate today)
{
    // (8 - dayOfWeek) % 7 gives the days to the next Monday: Wednesday (3) adds 5, Sunday (7) adds
    // 1, and Monday (1) adds 0, so it stays.
    const QDate monday = today.addDays((8 - today.dayOfWeek()) % 7);
    QDate endOfYear(monday.year(), 5, 31);
    // Once the Monday is past May 31, the range runs to May 31 of the following year.
    if (endOfYear < monday)
        endOfYear = QDate(monday.year() + 1, 5, 31);
    return ExportRange{monday, endOfYear};
}

std::optional<QDate> parseDate(const QString &text)
{
    // Only the one spelling: Qt alone would also take "2026-1-5".
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(text, Qt::ISODate);
    // Text of the right shape but an impossible day, such as month 13, is refused here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QDate earliestDate()
{
    return QDate(1900, 1, 1);
}

QDate latestDate()
{
    return QDate(2100, 12, 31);
}

RangeCheck check(const ExportRange &range)
{
    // Validity is tested first, so the comparisons below only ever see valid dates.
    if (!range.from.isValid() || !range.until.isValid())
        return RangeCheck::InvalidDate;
    if (range.until < range.from)
        return RangeCheck::EndsBeforeStart;
    if (range.from < earliestDate())
        return RangeCheck::StartsTooEarly;
    if (range.until > latestDate())
        return RangeCheck::EndsTooLate;
    // addYears keeps the month and day, so an until on the maxYears anniversary of from still
    // passes, while a day later is TooLong.
    if (range.until > range.from.addYears(maxYears))
        return RangeCheck::TooLong;
    return RangeCheck::Fine;
}

QString problem(const ExportRange &range)
{
    const QString from = range.from.toString(Qt::ISODate);
    const QString until = range.until.toString(Qt::ISODate);
    switch (check(range)) {
    // An empty string means no problem; exportWeek goes on only then.
    case RangeCheck::Fine: return QString();
    case RangeCheck::InvalidDate: return QStringLiteral("the range needs two valid dates");
    case RangeCheck::EndsBeforeStart:
        return QStringLiteral("the range ends (%1) before it starts (%2)").arg(until, from);
    case RangeCheck::StartsTooEarly:
        return QStringLiteral("the range starts (%1) before %2: calendars do not read dates that early")
            .arg(from, earliestDate().toString(Qt::ISODate));
    case RangeCheck::EndsTooLate:
        return QStringLiteral("the range ends (%1) after %2: calendars do not read dates that late")
            .arg(until, latestDate().toString(Qt::ISODate));
    case RangeCheck::TooLong:
        return QStringLiteral("the range from %1 to %2 is longer than %3 years").arg(from, until).arg(maxYears);
    }
    // Reached only for a check result that none of the cases above names.
    return QString();
}

} // namespace ExportRanges
