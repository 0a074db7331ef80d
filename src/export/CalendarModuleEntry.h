#pragma once

class CalendarWriter;

// The entry point the calendar module exports: a new calendar writer, owned
// by the caller. The suffix changes whenever CalendarWriter or the types it
// takes change shape, so an old module left beside a new program is refused
// instead of misused.
inline constexpr char calendarModuleEntryName[] = "korvalo_calendar_writer_create_v1";
using CalendarModuleEntry = CalendarWriter *(*)();
