#pragma once

#include "model/DaySchedule.h"

#include <QString>
#include <QStringList>

// Which of a lesson's texts a field is typing.
enum class RecentTextKind { Title, Room };

// What the week's own lessons offer for a field while it is typed: the
// titles (or rooms) of every day, each once however it is capitalised (in
// the spelling used most), matching the typed text case-insensitively.
// Those it begins are offered before those it only appears in; within each,
// the most used first, then in alphabetical order. Nothing is offered for
// blank text, nor the very text already typed; at most `limit` texts.
QStringList recentTexts(const Week &week, RecentTextKind kind, const QString &typed, int limit);
