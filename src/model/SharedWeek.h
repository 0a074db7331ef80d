#pragma once

#include "model/DaySchedule.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The week as a file a pupil gives a classmate: the stored JSON form of the
// week alone (no theme, no other setting), named *.korvalo-week.json.
namespace SharedWeek {

inline const QString fileSuffix = QStringLiteral(".korvalo-week.json");

// The longest item an editor makes: a whole day.
inline constexpr qint64 minutesInADay = 1440;

struct ReadResult
{
    std::optional<Week> week; // present when the file reads as a week
    QString error; // the reader's description of why not
};

// Exactly the bytes the settings hold for the week.
std::optional<QByteArray> write(const Week &week);

// Strict, as the stored week is read, and more: the file must be a week a
// pupil's editor could have made, each of Monday to Friday once (Saturday may
// be there too, once), every item 1 to 1440 minutes long; anything else is
// refused with the first problem in Russian. Every item gets a fresh id, so two
// pupils' weeks never share one.
ReadResult read(const QByteArray &bytes);

// What a file holds, one line a day in stored order, the lessons by title:
// "Пн: Физика, Алгебра, Химия (уроков 3, перемен 2)", "Ср: нет уроков".
// Titles are put on one line and shortened; a day of many lessons names its
// first 20 and counts the rest.
QString summary(const Week &week);

} // namespace SharedWeek
