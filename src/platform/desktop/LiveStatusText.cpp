/*
 * Builds the text pieces for the live-status notification. countdown() formats the time left,
 * body() joins the lesson type, the optional room and that countdown, summary() sets the title
 * apart, and percent() turns a progress fraction into a whole percentage.
 */
#include "platform/desktop/LiveStatusText.h"

#include "platform/NotificationText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace LiveStatusText {

QString countdown(double seconds)
{
    // NaN, infinity and values of zero or below all count as 0, and fractions are cut off. For
    // example, 3725.9 s becomes 3725, which gives 1 h 2 min 5 s, or "01:02:05".
    const qint64 total = std::isfinite(seconds) && seconds > 0 ? qint64(seconds) : 0;
    const qint64 hours = total / 3600;
    const qint64 minutes = total % 3600 / 60;
    const qint64 secs = total % 60;
    const auto twoDigits = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // The hours field appears only from one hour up. So 125 s gives "02:05" and 0 gives "00:00".
    if (hours > 0)
        return twoDigits(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(secs);
    return twoDigits(minutes) + u':' + twoDigits(secs);
}

QString body(const VantikAttributes::ContentState &content, Instant now)
{
    QStringList parts{content.type};
    // A missing or empty room is left out entirely. For example, "Урок · Осталось 12:00" has no
    // room part.
    if (content.room && !content.room->isEmpty())
        parts.append(QStringLiteral("Кабинет ") + NotificationText::isolated(*content.room));
    parts.append(QStringLiteral("Осталось ") + countdown(content.endTime - now));
    return parts.join(QStringLiteral(" · "));
}

QString summary(const VantikAttributes::ContentState &content)
{
    return NotificationText::alone(content.title);
}

int percent(double progress)
{
    if (!std::isfinite(progress))
        return 0;
    // Out-of-range progress is clamped first. For example, 0.456 gives 46, 1.7 gives 100 and NaN
    // gives 0.
    return int(std::lround(std::clamp(progress, 0.0, 1.0) * 100.0));
}

} // namespace LiveStatusText
