/*
 * Builds the demo's five-day sample week from small helpers that make lessons, breaks and days;
 * every lesson lasts 45 minutes and every break 10 or 20. Monday's first bell is worked out from
 * `now` by mondayFirstBell so its first lesson is already under way, while the other four days
 * ring at 08:30 on today's date.
 */
#include "DemoWeek.h"

#include "model/Calendar.h"

#include <optional>

namespace {

// How far into Monday's first lesson `now` falls, in minutes; it is also the threshold below which
// the bell moves to 00:00.
constexpr int minutesIntoFirstLesson = 20;

// A null `room` gives a lesson with no room, as Tuesday's last lesson has; the title and room are
// read as UTF-8, the icon name as Latin-1.
ScheduleItem lesson(const char *title, const char *room, qint64 minutes, const char *icon)
{
    return ScheduleItem::create(ScheduleType::Lesson, QString::fromUtf8(title),
                                room ? std::optional<QString>(QString::fromUtf8(room)) : std::nullopt, minutes,
                                QString::fromLatin1(icon));
}

// Every break has the same title and icon; only its length varies.
ScheduleItem pause(qint64 minutes)
{
    return ScheduleItem::create(ScheduleType::Break, QStringLiteral("Перемена"), std::nullopt, minutes,
                                QStringLiteral("cup.and.saucer.fill"));
}

// dayOfWeek counts from 0 for Monday, the numbering statusDay in StatusCommand.cpp looks for.
DaySchedule day(qint64 dayOfWeek, Instant firstBell, QList<ScheduleItem> items)
{
    return DaySchedule{dayOfWeek, firstBell, std::move(items)};
}

// The instant whose local hour and minute put `now` some twenty minutes into
// the first lesson. Just after midnight the bell rings at 00:00 instead, so it
// stays on today's date (the tracker places the bell's hour and minute on
// today, and yesterday's 23:50 would put the lesson almost a day ahead).
Instant mondayFirstBell(Instant now)
{
    // Example: at 10:05 the wall time is 605 minutes, which is at least 20, so the bell is the
    // hour and minute of 09:45; at 00:12 it is 12 minutes, so the bell stays 00:00 and `now` is
    // only 12 minutes in.
    const Calendar::HourMinute wallNow = Calendar::hourMinute(now);
    Calendar::HourMinute bell{0, 0};
    if (wallNow.hour * 60 + wallNow.minute >= minutesIntoFirstLesson)
        bell = Calendar::hourMinute(now.addingTimeInterval(-minutesIntoFirstLesson * 60.0));
    // When todayAt has no such local time, `now` itself becomes the bell, so the lesson is just
    // starting.
    return Calendar::todayAt(now, bell.hour, bell.minute).value_or(now);
}

} // namespace

Week demoWeek(Instant now)
{
    const Instant usual = Calendar::todayAt(now, 8, 30).value_or(now);
    // Only days 0 to 4 are listed, so on a Saturday or Sunday statusDay finds no day in this week.
    return {
        day(0, mondayFirstBell(now),
            {lesson("Алгебра", "301", 45, "triangle.fill"), pause(10), lesson("Русский язык", "205", 45, "pencil"),
             pause(20), lesson("Литература", "205", 45, "book.fill"), pause(10),
             lesson("История", "112", 45, "globe.europe.africa.fill"), pause(10),
             lesson("Физкультура", "Спортзал", 45, "figure.run")}),
        day(1, usual,
            {lesson("Физика", "310", 45, "flask.fill"), pause(10),
             lesson("Английский язык", "214", 45, "books.vertical.fill"), pause(20),
             lesson("Геометрия", "301", 45, "ruler.fill"), pause(10),
             lesson("Информатика", "Компьютерный класс", 45, "desktopcomputer"), pause(10),
             lesson("Музыка", nullptr, 45, "music.note")}),
        day(2, usual,
            {lesson("Биология", "118", 45, "leaf.fill"), pause(10), lesson("Алгебра", "301", 45, "triangle.fill"),
             pause(20), lesson("Русский язык", "205", 45, "pencil"), pause(10),
             lesson("ОБЖ", "104", 45, "exclamationmark.shield.fill"), pause(10),
             lesson("Изобразительное искусство", "Мастерская", 45, "paintpalette.fill")}),
        day(3, usual,
            {lesson("Химия", "309", 45, "flask.fill"), pause(10), lesson("Литература", "205", 45, "book.fill"),
             pause(20), lesson("География", "120", 45, "globe.europe.africa.fill"), pause(10),
             lesson("Английский язык", "214", 45, "books.vertical.fill"), pause(10),
             lesson("Физкультура", "Спортзал", 45, "figure.run")}),
        day(4, usual,
            {lesson("Обществознание", "112", 45, "brain.head.profile"), pause(10),
             lesson("Геометрия", "301", 45, "ruler.fill"), pause(20), lesson("Физика", "310", 45, "flask.fill"),
             pause(10), lesson("История", "112", 45, "globe.europe.africa.fill")}),
    };
}
