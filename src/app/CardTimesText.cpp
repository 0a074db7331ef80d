/*
 * Builds the short Russian texts the schedule cards show about time and the screen-reader and
 * button names of a card; every function is pure and leaves empty parts out rather than printing
 * blanks or stray separators.
 */
#include "app/CardTimesText.h"

#include "app/SchoolLifeText.h"

#include <QStringList>

namespace CardTimesText {

QString range(std::optional<Instant> start, std::optional<Instant> end)
{
    if (!start || !end)
        return QString();
    const QString from = SchoolLifeText::clockTime(*start);
    const QString to = SchoolLifeText::clockTime(*end);
    // A clock time that SchoolLifeText cannot render also gives an empty range rather than half of
    // one.
    if (from.isEmpty() || to.isEmpty())
        return QString();
    return from + u'\u2013' + to;
}

QString dayEnd(Instant end)
{
    const QString time = SchoolLifeText::clockTime(end);
    return time.isEmpty() ? QString() : QStringLiteral("Конец в ") + time;
}

QString todayNote(bool changedToday, bool bellOffset)
{
    // The combined case is tested first; otherwise it would fall into the "с изменением" branch
    // and drop the bell offset.
    if (changedToday && bellOffset)
        return QStringLiteral("Время на карточках — на сегодня, с изменением и сдвигом звонка");
    if (changedToday)
        return QStringLiteral("Время на карточках — на сегодня, с изменением");
    if (bellOffset)
        return QStringLiteral("Время на карточках — на сегодня, со сдвигом звонка");
    return QString();
}

namespace {

QString neighbourWords(const Card &card)
{
    if (card.neighbour.isEmpty())
        return QString();
    // neighbourIsBefore picks the word: true reads "после X", false "перед X".
    return (card.neighbourIsBefore ? QStringLiteral("после ") : QStringLiteral("перед ")) + card.neighbour;
}

// "Перемена 10 мин": a break is told apart by its length first.
QString breakHead(const Card &card)
{
    return card.minutes.isEmpty() ? card.title : card.title + u' ' + card.minutes;
}

QString joined(const QStringList &parts)
{
    // Dropping empty parts keeps the ", " separator from doubling: {"Алгебра", "", "45 мин"} gives
    // "Алгебра, 45 мин".
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            kept << part;
    }
    return kept.join(QStringLiteral(", "));
}

} // namespace

QString cardName(const Card &card)
{
    const QString cancelled = card.cancelledToday ? QStringLiteral("отменено сегодня") : QString();
    if (card.isLesson)
        return joined({card.title, card.range, card.room, card.minutes, QStringLiteral("урок"), cancelled});
    // A break's room is never read out, even if the card carries one.
    return joined({breakHead(card), card.range, neighbourWords(card), cancelled});
}

QString controlSubject(const Card &card)
{
    if (card.isLesson)
        return card.title;
    return joined({breakHead(card), neighbourWords(card)});
}

} // namespace CardTimesText
