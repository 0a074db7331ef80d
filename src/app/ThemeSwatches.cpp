/*
 * Works out how each theme disc of the picker is drawn for the current light or dark scheme, then
 * flattens the result into maps for QML. themeSwatches() decides the chosen mark, the ring colour,
 * the outline and the shadow. themeSwatchesForQml() only converts them, turning colours into
 * "#rrggbb" text.
 */
#include "app/ThemeSwatches.h"

#include <QVariantMap>

QList<ThemeSwatch> themeSwatches(const QString &storedThemeText, const AppColors &colors)
{
    // Any scheme other than Light is treated as dark here.
    const bool light = colors.colorScheme() == ColorScheme::Light;
    QList<ThemeSwatch> swatches;
    for (const AppThemeColor theme : AppThemeColor::allCases()) {
        const bool isWhite = theme == AppThemeColor::White;
        // Every placeholder field is overwritten below before the swatch is appended.
        ThemeSwatch swatch{theme, false, SrgbColor(), 0, 0};
        swatch.chosen = storedThemeText == theme.rawValue();
        // A black ring shows on the light sheet; on the dark sheet a white ring
        // would vanish against the white disc, so it takes the blue theme's colour.
        if (isWhite)
            swatch.ringColor = light ? SrgbColor::black() : AppThemeColor(AppThemeColor::Blue).color();
        else
            swatch.ringColor = colors.textPrimary();
        swatch.outlineWidth = isWhite ? 1.0 : 0.0;
        // The shadow is stronger on the dark scheme: 0.35 against 0.15.
        swatch.shadowOpacity = light ? 0.15 : 0.35;
        swatches.append(swatch);
    }
    return swatches;
}

QVariantList themeSwatchesForQml(const QList<ThemeSwatch> &swatches)
{
    QVariantList list;
    for (const ThemeSwatch &swatch : swatches) {
        // The disc colour comes from the theme itself, not from the swatch.
        list.append(QVariantMap{
            {QStringLiteral("rawValue"), swatch.theme.rawValue()},
            {QStringLiteral("name"), swatch.theme.name()},
            {QStringLiteral("color"), swatch.theme.color().hexText()},
            {QStringLiteral("chosen"), swatch.chosen},
            {QStringLiteral("ringColor"), swatch.ringColor.hexText()},
            {QStringLiteral("outlineWidth"), swatch.outlineWidth},
            {QStringLiteral("shadowOpacity"), swatch.shadowOpacity},
        });
    }
    return list;
}
