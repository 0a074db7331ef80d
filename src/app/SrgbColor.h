#pragma once

#include <QString>

// An opaque sRGB colour, components 0..1. The core has no QColor, so the palette
// is computed with these and handed to QML as "#rrggbb" text.
struct SrgbColor
{
    double red = 0;
    double green = 0;
    double blue = 0;

    static constexpr SrgbColor white() { return {1, 1, 1}; }
    static constexpr SrgbColor black() { return {0, 0, 0}; }

    // "#rrggbb", each component rounded to the nearest of 256 steps.
    QString hexText() const;

    friend constexpr bool operator==(const SrgbColor &, const SrgbColor &) = default;
};
