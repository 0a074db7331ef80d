#pragma once

#include "model/DaySchedule.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The week as a file a pupil gives a classmate: the stored JSON form of the
// week alone (no theme, no other setting), named *.korvalo-week.json.
namespace SharedWeek {

inline const QString fileSuffix = QStringLiteral(".korvalo-week.json");

struct ReadResult
{
    std::optional<Week> week; // present when the file reads as a week
    QString error; // the reader's description of why not
};

// Exactly the bytes the settings hold for the week.
std::optional<QByteArray> write(const Week &week);

// Strict, as the stored week is read; a file without any day is refused too.
// Every item gets a fresh id, so two pupils' weeks never share one.
ReadResult read(const QByteArray &bytes);

// What a file holds, one line a day in stored order: "Пн: уроков 3, перемен 2".
QString summary(const Week &week);

} // namespace SharedWeek
