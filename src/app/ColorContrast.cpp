/*
 * Computes WCAG luminance and contrast for sRGB colours given as 0–1 components, and uses them to
 * pick a focus-ring colour and a label colour that read on a set of surfaces. colorWithContrast
 * walks from the colour towards black or white in 1% steps and returns the first rounded mix whose
 * weakest ratio meets the minimum.
 */
#include "app/ColorContrast.h"

#include <algorithm>
#include <cmath>

namespace {

double linear(double component)
{
    // Undoes the sRGB transfer curve: components up to 0.04045 are scaled by 1/12.92, larger ones
    // go through the 2.4 power.
    return component <= 0.04045 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

SrgbColor mix(SrgbColor from, SrgbColor to, double share)
{
    return {from.red + (to.red - from.red) * share, from.green + (to.green - from.green) * share,
            from.blue + (to.blue - from.blue) * share};
}

double weakestContrast(SrgbColor color, std::initializer_list<SrgbColor> backgrounds)
{
    // Starts at 21, the highest ratio there is, so an empty background list gives 21.
    double weakest = 21;
    for (const SrgbColor &background : backgrounds)
        weakest = std::min(weakest, contrastRatio(color, background));
    return weakest;
}

} // namespace

double relativeLuminance(SrgbColor color)
{
    return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

double contrastRatio(SrgbColor a, SrgbColor b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

SrgbColor colorWithContrast(SrgbColor color, std::initializer_list<SrgbColor> backgrounds, double minimumRatio)
{
    // With no backgrounds the brightest stays 0, and the mix goes towards white.
    double brightest = 0;
    for (const SrgbColor &background : backgrounds)
        brightest = std::max(brightest, relativeLuminance(background));
    // Light surfaces take a darker ring, dark ones a lighter ring.
    const SrgbColor towards = brightest > 0.18 ? SrgbColor::black() : SrgbColor::white();
    // The hex text rounds each component, so the search stops only on a mix
    // that still passes once rounded.
    for (int step = 0; step <= 100; ++step) {
        const SrgbColor candidate = mix(color, towards, step / 100.0);
        const SrgbColor rounded{std::round(candidate.red * 255) / 255, std::round(candidate.green * 255) / 255,
                                std::round(candidate.blue * 255) / 255};
        if (weakestContrast(rounded, backgrounds) >= minimumRatio)
            return rounded;
    }
    // Reached only when even pure black or white misses the ratio; it is returned anyway.
    return towards;
}

SrgbColor textColorOn(std::initializer_list<SrgbColor> surfaces)
{
    // Ties go to white.
    return weakestContrast(SrgbColor::white(), surfaces) >= weakestContrast(SrgbColor::black(), surfaces)
        ? SrgbColor::white()
        : SrgbColor::black();
}
