#pragma once

#include "time/Instant.h"

#include <QString>

#include <optional>

// What the schedule cards and the first bell's row say about time, and how a
// card is read out; pure functions. Clock times as the editor writes them
// (SchoolLifeText::clockTime): "08:30", "08:29:20" with a bell offset.
namespace CardTimesText {

// "08:30–09:15" (an en dash); "" when either end is missing.
QString range(std::optional<Instant> start, std::optional<Instant> end);

// "Конец в 13:05".
QString dayEnd(Instant end);

// The note above today's cards when they show today's times rather than the
// week's: "Время на карточках — на сегодня, с изменением" (a shortened day or
// a cancelled item), "…, со сдвигом звонка", "…, с изменением и сдвигом
// звонка"; "" when neither holds.
QString todayNote(bool changedToday, bool bellOffset);

// One card as the screen reader gets it. Empty texts are left out.
struct Card
{
    bool isLesson = true;
    QString title; // as drawn
    QString range; // "08:30–09:15"
    QString room; // as typed, lessons only
    QString minutes; // "45 мин"
    bool cancelledToday = false;
    // For a break: the item before it ("после Алгебра"), or for a first item
    // the one after it ("перед Алгебра"); none for an item alone.
    QString neighbour;
    bool neighbourIsBefore = true;
};

// A lesson: "Алгебра, 08:30–09:15, Каб. 301, 45 мин, урок"; a break:
// "Перемена 10 мин, 09:15–09:25, после Алгебра"; ", отменено сегодня" at the
// end of an item cancelled today.
QString cardName(const Card &card);

// What the card's buttons name after their action ("Удалить: …"): a lesson
// by its title, "Алгебра"; a break, whose title every break shares, with its
// length and neighbour, "Перемена 10 мин, после Алгебра".
QString controlSubject(const Card &card);

} // namespace CardTimesText
