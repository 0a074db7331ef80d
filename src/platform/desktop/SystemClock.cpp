#include "platform/desktop/SystemClock.h"

#include <ctime>

Instant SystemClock::now() const
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // Subtract the reference first so the fraction keeps its precision.
    const double seconds = double(qint64(ts.tv_sec) - Instant::referenceDateUnixSeconds) + double(ts.tv_nsec) * 1e-9;
    return Instant{seconds};
}
