#pragma once

#include "model/ScheduleType.h"

#include <QString>
#include <QUuid>

#include <optional>

// One lesson or break of a day. A plain value: every field takes part in equality.
struct ScheduleItem
{
    QUuid id; // identity for life; moves keep it
    ScheduleType type = ScheduleType::Lesson;
    QString title;
    std::optional<QString> room; // absent differs from the empty text
    qint64 durationMinutes = 0;
    QString iconName; // a system icon name such as "book.fill"

    // A new item with a fresh random (version 4) identifier.
    static ScheduleItem create(ScheduleType type, const QString &title, const std::optional<QString> &room,
                               qint64 durationMinutes, const QString &iconName);

    friend bool operator==(const ScheduleItem &, const ScheduleItem &) = default;
};

// The canonical identifier text: 36 characters, upper-case hex, 8-4-4-4-12.
QString canonicalUuidText(const QUuid &id);
