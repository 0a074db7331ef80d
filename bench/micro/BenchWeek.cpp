/*
 * Builds repeatable schedule data for benchmarks. benchDay fills one day with lessons and breaks
 * taking turns, and benchWeek calls it for days 0 to 4. A subject and its icon share one index, so
 * each subject always draws the same icon.
 */
#include "BenchWeek.h"

#include <QDateTime>
#include <QStringList>

DaySchedule benchDay(qint64 dayOfWeek, int items)
{
    static const QStringList subjects = {
        QStringLiteral("Алгебра"),         QStringLiteral("Геометрия"), QStringLiteral("Русский язык"),
        QStringLiteral("Литература"),      QStringLiteral("История"),   QStringLiteral("Физика"),
        QStringLiteral("Химия"),           QStringLiteral("Биология"),  QStringLiteral("География"),
        QStringLiteral("Английский язык"),
    };
    // Names from the app's lesson icon table, so every card draws its icon.
    static const QStringList icons = {
        QStringLiteral("pencil"),
        QStringLiteral("triangle.fill"),
        QStringLiteral("book.fill"),
        QStringLiteral("books.vertical.fill"),
        QStringLiteral("brain.head.profile"),
        QStringLiteral("ruler.fill"),
        QStringLiteral("flask.fill"),
        QStringLiteral("leaf.fill"),
        QStringLiteral("globe.europe.africa.fill"),
        QStringLiteral("desktopcomputer"),
    };
    // A fixed local date keeps runs comparable, though the seconds it converts to depend on the
    // machine's time zone.
    const QDateTime firstBell(QDate(2026, 12, 14), QTime(8, 30), Qt::LocalTime);
    DaySchedule day{dayOfWeek, Instant::fromUnixSeconds(double(firstBell.toSecsSinceEpoch())), {}};
    for (int i = 0; i < items; ++i) {
        if (i % 2 == 0) {
            // The subject turns with both position and day: item 4 on day 2 takes (2 + 2) % 10 =
            // 4, so each day starts on a different subject.
            const int subject = int((i / 2 + dayOfWeek) % subjects.size());
            // The room follows day and position: day 1, item 2 gives 200 + 10 + 2 = 212.
            day.items.append(ScheduleItem::create(ScheduleType::Lesson, subjects.at(subject),
                                                  QString::number(200 + 10 * dayOfWeek + i), 45, icons.at(subject)));
        } else {
            day.items.append(ScheduleItem::create(ScheduleType::Break, QStringLiteral("Перемена"), std::nullopt, 10,
                                                  QStringLiteral("cup.and.saucer.fill")));
        }
    }
    return day;
}

Week benchWeek(int itemsPerDay)
{
    Week week;
    for (qint64 day = 0; day < 5; ++day)
        week.append(benchDay(day, itemsPerDay));
    return week;
}
