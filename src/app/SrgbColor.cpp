/*
 * Turns a colour's 0..1 components into "#rrggbb" text.
 */
#include "app/SrgbColor.h"

#include <algorithm>
#include <cmath>

namespace {
int toByte(double component)
{
    // Components are clamped first, so 1.2 gives 255 and −0.1 gives 0, and 0.5 rounds to 128.
    return int(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}
} // namespace

QString SrgbColor::hexText() const
{
    return QStringLiteral("#%1%2%3")
        .arg(toByte(red), 2, 16, QLatin1Char('0'))
        .arg(toByte(green), 2, 16, QLatin1Char('0'))
        .arg(toByte(blue), 2, 16, QLatin1Char('0'));
}
