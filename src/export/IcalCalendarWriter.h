#pragma once

#include "export/CalendarWriter.h"

// The writer itself, built on libical: what the calendar module makes, and
// what tests use directly.
class IcalCalendarWriter final : public CalendarWriter
{
public:
    CalendarExport::Result exportWeek(const Week &week, const CalendarExport::Options &options) override
    {
        return CalendarExport::exportWeek(week, options);
    }
};
