#include "model/ScheduleItem.h"

ScheduleItem ScheduleItem::create(ScheduleType type, const QString &title, const std::optional<QString> &room,
                                  qint64 durationMinutes, const QString &iconName)
{
    // QUuid::createUuid() draws from the system's random source and sets version 4.
    return ScheduleItem{QUuid::createUuid(), type, title, room, durationMinutes, iconName};
}

QString canonicalUuidText(const QUuid &id)
{
    // The text is ASCII hex: upper-case it as bytes. QString::toUpper() goes
    // through the full Unicode tables and was a third of writing the week.
    return QString::fromLatin1(id.toByteArray(QUuid::WithoutBraces).toUpper());
}
