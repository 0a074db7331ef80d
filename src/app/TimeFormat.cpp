#include "app/TimeFormat.h"

#include <cmath>
#include <limits>

QString formatTimeInterval(double seconds)
{
    // Non-finite or absurdly large inputs cannot become an integer; the callers
    // only pass positive, bounded values, so these merely avoid undefined conversions.
    if (!std::isfinite(seconds))
        seconds = 0;
    constexpr double limit = double(std::numeric_limits<qint64>::max() / 2);
    const qint64 total = qint64(std::trunc(std::fmax(-limit, std::fmin(limit, seconds))));
    // C++ division and remainder truncate toward zero, the remainder taking the
    // dividend's sign, as the countdown is defined.
    const qint64 hours = total / 3600;
    const qint64 minutes = (total % 3600) / 60;
    const qint64 secs = total % 60;
    if (hours > 0)
        return QString::asprintf("%02lld:%02lld:%02lld", qlonglong(hours), qlonglong(minutes), qlonglong(secs));
    return QString::asprintf("%02lld:%02lld", qlonglong(minutes), qlonglong(secs));
}
