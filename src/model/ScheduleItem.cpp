#include "model/ScheduleItem.h"

ScheduleItem ScheduleItem::create(ScheduleType type, const QString &title, const std::optional<QString> &room,
                                  qint64 durationMinutes, const QString &iconName)
{
    // QUuid::createUuid() draws from the system's random source and sets version 4.
    return ScheduleItem{QUuid::createUuid(), type, title, room, durationMinutes, iconName};
}

QString canonicalUuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}
