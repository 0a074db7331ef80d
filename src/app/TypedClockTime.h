#pragma once

#include <QString>

// A clock time as a pupil types it into the first-bell picker: "0800", "800",
// "8:00", "08.00", or the hour alone ("8"). White space around it is dropped;
// the separator may be ":" or "." (or a space). A time that does not exist
// ("25:00", "0860") is refused with the reason in words, for the field to show.
struct TypedClockTime
{
    bool accepted = false;
    int hour = 0;
    int minute = 0;
    // Empty when accepted; otherwise what is wrong, in Russian.
    QString problem;

    static TypedClockTime parse(const QString &typed);
};
