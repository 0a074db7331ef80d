#include "export/ExportRange.h"

#include <QRegularExpression>

namespace ExportRanges {

ExportRange defaultRange(QDate today)
{
    const QDate monday = today.addDays((8 - today.dayOfWeek()) % 7);
    QDate endOfYear(monday.year(), 5, 31);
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
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString problem(const ExportRange &range)
{
    if (!range.from.isValid() || !range.until.isValid())
        return QStringLiteral("the range needs two valid dates");
    if (range.until < range.from)
        return QStringLiteral("the range ends (%1) before it starts (%2)")
            .arg(range.until.toString(Qt::ISODate), range.from.toString(Qt::ISODate));
    return QString();
}

} // namespace ExportRanges
