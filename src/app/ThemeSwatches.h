#pragma once

#include "app/AppColors.h"
#include "app/AppThemeColor.h"
#include "app/SrgbColor.h"

#include <QList>
#include <QString>
#include <QVariantList>

// How one swatch of the theme picker is drawn.
struct ThemeSwatch
{
    AppThemeColor theme;
    bool chosen = false; // the stored text equals this theme's raw value exactly
    SrgbColor ringColor; // of the selection ring, drawn only when chosen
    double outlineWidth = 0; // the disc's outline: 1 for the white disc, 0 otherwise
    double shadowOpacity = 0; // of the disc's shadow in its own colour

    friend bool operator==(const ThemeSwatch &, const ThemeSwatch &) = default;
};

// One swatch per theme, in the picker's order. A stored text that is none of the
// raw values marks no swatch.
QList<ThemeSwatch> themeSwatches(const QString &storedThemeText, const AppColors &colors);

// The same as QML reads it: maps with rawValue, name, color, chosen, ringColor,
// outlineWidth and shadowOpacity (colours as "#rrggbb").
QVariantList themeSwatchesForQml(const QList<ThemeSwatch> &swatches);
