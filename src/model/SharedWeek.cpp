/*
 * Turns a week into the bytes of a shared file and back, and describes one in a few lines. read
 * decodes with ScheduleJson, refuses an empty week and any week notAnEditorsWeek faults, and only
 * then gives each item a new id. write is just the stored encoding. dayName and previewTitle keep
 * the messages and the summary short and readable whatever the file holds.
 */
#include "model/SharedWeek.h"

#include "model/ScheduleJson.h"

#include <QStringList>

#include <array>

namespace SharedWeek {
namespace {

// Indexed by dayOfWeek, 0 being Monday.
const std::array<QString, 7> dayNames{QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"),
                                      QStringLiteral("Чт"), QStringLiteral("Пт"), QStringLiteral("Сб"),
                                      QStringLiteral("Вс")};

QString dayName(qint64 day)
{
    // A number outside 0–6 is shown as a number rather than indexing past the array.
    return day >= 0 && day < qint64(dayNames.size()) ? dayNames[std::size_t(day)] : QStringLiteral("День %1").arg(day);
}

// Monday to Friday must be there; Saturday may be.
constexpr qint64 requiredDays = 5;
// Also the size of the presence array, so a dayOfWeek of 6 or more is refused before it is used as
// an index.
constexpr qint64 possibleDays = 6;

// What a title looks like in the one-line-a-day preview: on one line, and
// short enough that a file of megabytes of title cannot hold up the window.
QString previewTitle(const QString &title)
{
    constexpr qsizetype longest = 60;
    QString line = title.simplified();
    if (line.isEmpty())
        return QStringLiteral("(без названия)");
    if (line.size() > longest) {
        qsizetype cut = longest;
        // Cutting between a surrogate pair would leave half a character: when unit 59 is a high
        // surrogate the cut becomes 59, and its pair goes with the dropped rest.
        if (line.at(cut - 1).isHighSurrogate())
            --cut;
        line = line.left(cut) + QStringLiteral("…");
    }
    return line;
}

// The week a pupil's editor could have made: each school day once, every item
// between a minute and a whole day long. "" when it is one.
QString notAnEditorsWeek(const Week &week)
{
    std::array<bool, possibleDays> present{};
    // Out-of-range and repeated days are found in stored order, before missing days are looked
    // for, so the first such day is the one reported.
    for (const DaySchedule &day : week) {
        if (day.dayOfWeek < 0 || day.dayOfWeek >= possibleDays)
            return QStringLiteral("день с номером %1 — такого дня в школьной неделе нет (бывают 0–5, Пн–Сб)")
                .arg(day.dayOfWeek);
        if (present[std::size_t(day.dayOfWeek)])
            return QStringLiteral("%1 записан дважды").arg(dayName(day.dayOfWeek));
        present[std::size_t(day.dayOfWeek)] = true;
    }
    QStringList missing;
    for (qint64 day = 0; day < requiredDays; ++day) {
        if (!present[std::size_t(day)])
            missing.append(dayName(day));
    }
    if (!missing.isEmpty())
        return QStringLiteral("в файле нет дней: %1").arg(missing.join(QStringLiteral(", ")));
    // Durations are checked only once the set of days is known to be right.
    for (const DaySchedule &day : week) {
        for (qsizetype i = 0; i < day.items.size(); ++i) {
            const ScheduleItem &item = day.items[i];
            if (item.durationMinutes < 1 || item.durationMinutes > minutesInADay)
                // One arg() call: a title holding "%1" stays as it is.
                return QStringLiteral("%1, пункт %2 («%3»): длительность %4 мин, а бывает от 1 до %5")
                    .arg(dayName(day.dayOfWeek), QString::number(i + 1), previewTitle(item.title),
                         QString::number(item.durationMinutes), QString::number(minutesInADay));
        }
    }
    return QString();
}

} // namespace

std::optional<QByteArray> write(const Week &week)
{
    return ScheduleJson::encodeWeek(week).bytes;
}

ReadResult read(const QByteArray &bytes)
{
    ScheduleJson::DecodeResult decoded = ScheduleJson::decodeWeek(bytes);
    if (!decoded.week)
        return ReadResult{std::nullopt, decoded.error};
    // An empty array decodes as a week but gets its own message here, before notAnEditorsWeek
    // would list every weekday as missing.
    if (decoded.week->isEmpty())
        return ReadResult{std::nullopt, QStringLiteral("the file holds no days")};
    if (const QString problem = notAnEditorsWeek(*decoded.week); !problem.isEmpty())
        return ReadResult{std::nullopt, problem};
    // Ids are replaced only after every check has passed.
    for (DaySchedule &day : *decoded.week) {
        for (ScheduleItem &item : day.items)
            item.id = QUuid::createUuid();
    }
    return ReadResult{std::move(decoded.week), QString()};
}

QString summary(const Week &week)
{
    constexpr qsizetype titlesShown = 20;
    QStringList lines;
    for (const DaySchedule &day : week) {
        QStringList lessons;
        qsizetype lessonCount = 0;
        qsizetype breakCount = 0;
        for (const ScheduleItem &item : day.items) {
            // Every item that is not a Lesson counts as a break.
            if (item.type != ScheduleType::Lesson) {
                ++breakCount;
                continue;
            }
            // Counting goes on past 20 so the totals stay right; only the titles stop.
            if (++lessonCount <= titlesShown)
                lessons.append(previewTitle(item.title));
        }
        if (lessonCount > titlesShown)
            lessons.append(QStringLiteral("и ещё %1").arg(lessonCount - titlesShown));
        const QString name = dayName(day.dayOfWeek);
        if (lessonCount > 0)
            lines.append(QStringLiteral("%1: %2 (уроков %3, перемен %4)")
                             .arg(name, lessons.join(QStringLiteral(", ")), QString::number(lessonCount),
                                  QString::number(breakCount)));
        else if (breakCount > 0)
            lines.append(QStringLiteral("%1: нет уроков (перемен %2)").arg(name).arg(breakCount));
        else
            lines.append(QStringLiteral("%1: нет уроков").arg(name));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace SharedWeek
