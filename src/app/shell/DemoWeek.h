#pragma once

#include "model/DaySchedule.h"

// A sample week of Russian school subjects for showing the app (--demo).
// Monday's first bell is chosen from `now` so that Monday's first lesson is
// running at `now`, some twenty minutes in; the other days ring at 08:30.
Week demoWeek(Instant now);
