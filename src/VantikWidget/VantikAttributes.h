#pragma once

#include "time/Instant.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The live status's payload, shared with whatever draws it outside the app.
// Stored form: JSON objects keyed by the field names; instants as seconds since
// 2001-01-01T00:00:00Z (as in the stored week); "room" left out when absent.
struct VantikAttributes
{
    // Short weekday name of the tracked day: "Пн".."Пт", or empty.
    QString dayName;

    struct ContentState
    {
        QString title; // item title, or "До начала: " + first title while waiting
        std::optional<QString> room;
        QString type; // "УРОК", "ПЕРЕМЕНА" or "ОЖИДАНИЕ"
        Instant startTime;
        Instant endTime;
        double progress = 0.0; // elapsed share of the range

        friend bool operator==(const ContentState &, const ContentState &) = default;
    };

    friend bool operator==(const VantikAttributes &, const VantikAttributes &) = default;
};
