#include "model/SharedWeek.h"

#include "model/ScheduleJson.h"

#include <QStringList>

#include <array>

namespace SharedWeek {

std::optional<QByteArray> write(const Week &week)
{
    return ScheduleJson::encodeWeek(week).bytes;
}

ReadResult read(const QByteArray &bytes)
{
    ScheduleJson::DecodeResult decoded = ScheduleJson::decodeWeek(bytes);
    if (!decoded.week)
        return ReadResult{std::nullopt, decoded.error};
    if (decoded.week->isEmpty())
        return ReadResult{std::nullopt, QStringLiteral("the file holds no days")};
    for (DaySchedule &day : *decoded.week) {
        for (ScheduleItem &item : day.items)
            item.id = QUuid::createUuid();
    }
    return ReadResult{std::move(decoded.week), QString()};
}

QString summary(const Week &week)
{
    static const std::array<QString, 7> names{QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"),
                                              QStringLiteral("Чт"), QStringLiteral("Пт"), QStringLiteral("Сб"),
                                              QStringLiteral("Вс")};
    QStringList lines;
    for (const DaySchedule &day : week) {
        qsizetype lessons = 0;
        qsizetype breaks = 0;
        for (const ScheduleItem &item : day.items)
            ++(item.type == ScheduleType::Lesson ? lessons : breaks);
        const QString name = day.dayOfWeek >= 0 && day.dayOfWeek < qint64(names.size())
            ? names[std::size_t(day.dayOfWeek)]
            : QStringLiteral("День %1").arg(day.dayOfWeek);
        lines.append(QStringLiteral("%1: уроков %2, перемен %3").arg(name).arg(lessons).arg(breaks));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace SharedWeek
