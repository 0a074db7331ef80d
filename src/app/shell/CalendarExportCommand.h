#pragma once

#include "time/Instant.h"

#include <QDate>
#include <QList>
#include <QString>

class CalendarWriter;
class ConsoleLog;
class SettingsStore;

// `korvalo --export-ics FILE [--from YYYY-MM-DD] [--until YYYY-MM-DD]
// [--include-breaks]`: the stored week as an iCalendar file, without a window.
struct CalendarExportRequest
{
    QString path;
    QString from; // as typed; empty: the default range's
    QString until;
    bool includeBreaks = false;
};

// Reads the week and the days off ("Каникулы и выходные", left out of the
// events) from `settings` (never writes them) and writes the file as a
// whole or not at all, made by `calendar`. "" on success, else the one line that says why: a
// date that is not YYYY-MM-DD, a range that ends before it starts or lies
// outside what calendars read (see ExportRanges::check), a week that cannot
// be read or has no lessons in the range, a path that cannot be written or is
// not a file to replace (writeWholeFile()). A warning about the file that was
// written (an unknown zone) goes to `log`.
QString exportCalendarFile(const CalendarExportRequest &request, const SettingsStore &settings, Instant now,
                           CalendarWriter &calendar, ConsoleLog &log);
