#pragma once

#include "time/Instant.h"

#include <QString>

// What a live status shows, worked out by the tracker and shown as it is: the
// status itself neither reads a clock nor knows the day, so the tracker's tick
// is what brings new words.
struct LiveStatusContent
{
    QString dayName; // the tracked day's short name ("Пн".."Пт"), or empty
    QString title; // the heading: the item's title, or what the day starts with
    QString body; // the line under it: until when, what is left, the room or what follows
    int percent = 0; // the elapsed share in whole percent, 0..100, moving with the body's time left
    Instant startTime; // the range the status follows
    Instant endTime;

    friend bool operator==(const LiveStatusContent &, const LiveStatusContent &) = default;
};
