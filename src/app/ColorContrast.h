#pragma once

#include "app/SrgbColor.h"

#include <initializer_list>

// WCAG relative luminance of an sRGB colour, 0 (black) to 1 (white).
double relativeLuminance(SrgbColor color);

// WCAG contrast ratio of two colours, 1 (same) to 21 (black on white).
double contrastRatio(SrgbColor a, SrgbColor b);

// `color` mixed towards black or white (whichever the backgrounds are farther
// from) just far enough to reach `minimumRatio` against every background: a
// focus ring in the theme's hue that stays visible on every surface it is drawn on.
SrgbColor colorWithContrast(SrgbColor color, std::initializer_list<SrgbColor> backgrounds, double minimumRatio);

// Black or white, whichever reads better on every one of `surfaces`: the label
// of a filled surface (a pale theme's button takes black, a dark one white).
SrgbColor textColorOn(std::initializer_list<SrgbColor> surfaces);
