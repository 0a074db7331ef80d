/*
 * Builds the Russian texts that the school-life screens show, using only plain values: bell
 * offsets, reminder choices, a tracked day's notes, calibration results, days-off ranges, skipped
 * entries and clock times. Each function reads only its arguments. calibration() reuses
 * bellOffset() for the moved and clamped outcomes, and daysOffRange() and skippedDaysOff() shorten
 * their parts through DateText and DisplayText.
 */
#include "app/SchoolLifeText.h"

#include "app/DateText.h"

#include "app/DisplayText.h"

#include <QDateTime>

#include <cmath>
#include <cstdlib>

namespace SchoolLifeText {

QString bellOffset(int seconds)
{
    if (seconds == 0)
        return QStringLiteral("звонок вовремя");
    // The sign picks the word and the magnitude gives the number, so −40 reads "звонок на 40 с
    // раньше" and +40 ends with "позже".
    return QStringLiteral("звонок на ") + QString::number(std::abs(seconds)) + QStringLiteral(" с ")
        + (seconds < 0 ? QStringLiteral("раньше") : QStringLiteral("позже"));
}

QString reminderChoice(int minutes)
{
    if (minutes == 0)
        return QStringLiteral("Выключено");
    return QStringLiteral("За ") + QString::number(minutes) + QStringLiteral(" мин");
}

QStringList dayNotes(const TrackedDay &day)
{
    QStringList notes;
    // The notes keep this fixed order whichever flags are set, with one line per cancelled title.
    if (day.holiday)
        notes.append(QStringLiteral("Сегодня каникулы"));
    if (day.dayOffToday)
        notes.append(QStringLiteral("Сегодня выходной"));
    if (day.shortened)
        notes.append(QStringLiteral("Сегодня: сокращённые уроки"));
    for (const QString &title : day.cancelledTitles)
        notes.append(QStringLiteral("Отменено: ") + title);
    return notes;
}

QString calibration(const BellCalibration &result)
{
    switch (result.outcome) {
    case BellCalibration::Outcome::Moved: return QStringLiteral("Звонок сдвинут: ") + bellOffset(result.offsetSeconds);
    case BellCalibration::Outcome::Clamped:
        return QStringLiteral("Сдвиг не больше 5 минут: ") + bellOffset(result.offsetSeconds);
    case BellCalibration::Outcome::TooFar: return QStringLiteral("Ближайший звонок дальше 5 минут — сдвиг не изменён");
    }
    // This is reached only for an outcome value outside the three listed cases, and gives an empty
    // text.
    return QString();
}

QString daysOffRange(const SchoolLife::DaysOffRange &range)
{
    QString text = DateText::shown(range.start);
    // A one-day range, whose end equals its start, shows only the start date.
    if (range.end != range.start)
        text += QStringLiteral(" — ") + DateText::shown(range.end);
    if (!range.name.isEmpty())
        text += QStringLiteral(" · ") + range.name;
    return text;
}

QString skippedDaysOff(const QStringList &skipped, const QString &copyPath)
{
    if (skipped.isEmpty())
        return QString();
    // Up to three entries are quoted, each cut to 40 characters and simplified, so a line break
    // inside an entry cannot split the message.
    constexpr qsizetype named = 3;
    constexpr qsizetype entryLength = 40;
    QStringList quoted;
    for (const QString &entry : skipped.mid(0, named))
        quoted.append(QStringLiteral("«") + DisplayText::shown(entry, entryLength).simplified() + QStringLiteral("»"));
    QString text = QStringLiteral("Пропущено записей: %1 (не удалось прочитать: %2")
                       .arg(skipped.size())
                       .arg(quoted.join(QStringLiteral(", ")));
    // With 5 skipped entries, three are named and " и ещё 2" is added.
    if (skipped.size() > named)
        text += QStringLiteral(" и ещё %1").arg(skipped.size() - named);
    text += QStringLiteral("). ");
    text += copyPath.isEmpty() ? QStringLiteral("Копию прежнего списка сохранить не удалось.")
                               : QStringLiteral("Весь прежний список сохранён в файле ") + copyPath;
    return text;
}

QString clockTime(Instant instant)
{
    // Non-finite instants and instants more than 1e13 seconds from the epoch give an empty text
    // rather than a date conversion.
    if (!instant.isFinite() || std::abs(instant.unixSeconds()) > 1e13)
        return QString();
    // Flooring instead of truncating keeps instants before the epoch on the earlier second, so
    // −0.5 s becomes −1.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(std::floor(instant.unixSeconds())), Qt::LocalTime);
    const QTime time = local.time();
    // Seconds appear only when nonzero, so a −40 s offset turns 08:30 into 08:29:20.
    return time.toString(time.second() == 0 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
}

} // namespace SchoolLifeText
