// The one entry point of the loadable calendar module: makes the libical
// calendar writer. LazyCalendarWriter looks it up by this name.
#include "export/CalendarModuleEntry.h"
#include "export/IcalCalendarWriter.h"

extern "C" Q_DECL_EXPORT CalendarWriter *korvalo_calendar_writer_create_v1()
{
    return new IcalCalendarWriter;
}
