/*
 * Writes dates as day.month.year and reads typed ones back, taking only the dotted form or the ISO
 * form.
 */
#include "app/DateText.h"

#include <QRegularExpression>

namespace DateText {

QString shown(QDate date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

std::optional<QDate> parse(const QString &text)
{
    // Spelled out in ASCII digits: QDate alone would also take "+2026-12-14",
    // and \\d any script's digits.
    static const QRegularExpression dotted(QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})$"));
    static const QRegularExpression iso(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const QString trimmed = text.trimmed();
    QDate date;
    // The match lives only inside this if and its else branch, so each branch reads its own
    // captures.
    if (const QRegularExpressionMatch match = dotted.match(trimmed); match.hasMatch())
        date = QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    else if (const QRegularExpressionMatch match = iso.match(trimmed); match.hasMatch())
        date = QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // The date is still null (invalid) when neither pattern matched, and QDate also makes an
    // impossible day such as 31.02.2027 invalid, so both give nothing.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace DateText
