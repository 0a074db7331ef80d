#pragma once

#include "export/CalendarExport.h"

// Makes the iCalendar file for a week (see CalendarExport::exportWeek). The
// program's writer loads the iCalendar library only when a file is made.
class CalendarWriter
{
public:
    virtual ~CalendarWriter() = default;
    virtual CalendarExport::Result exportWeek(const Week &week, const CalendarExport::Options &options) = 0;
};
