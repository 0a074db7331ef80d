/*
 * Computes the app's palette roles for the light or dark appearance from fixed sRGB values, the
 * stored accent theme and contrast rules. The base surfaces are constants for each appearance. The
 * text, focus and accent roles are derived from them through colorWithContrast, against the
 * window, card and time-box colours. Button labels come from textColorOn over a fill's plain,
 * lighter top and pressed shades.
 */
#include "app/AppColors.h"

#include "app/ColorContrast.h"

#include "platform/SettingsStore.h"

ColorScheme colorSchemeFromText(const QString &text)
{
    // Only the exact text "light" selects Light; an empty or unknown text gives Dark.
    return text == u"light" ? ColorScheme::Light : ColorScheme::Dark;
}

QString colorSchemeText(ColorScheme scheme)
{
    return scheme == ColorScheme::Light ? QStringLiteral("light") : QStringLiteral("dark");
}

// Worked example for the blue fill: red 0.63 becomes 0.63 + 0.37 × 0.12 ≈ 0.674 in the top edge
// and 0.63 / 1.15 ≈ 0.548 when pressed.
SrgbColor labelOnFill(SrgbColor fill)
{
    // Filled buttons draw their top edge 12 % nearer white, and darken by
    // about a quarter of their luminance while pressed.
    const SrgbColor top{fill.red + (1 - fill.red) * 0.12, fill.green + (1 - fill.green) * 0.12,
                        fill.blue + (1 - fill.blue) * 0.12};
    const SrgbColor pressed{fill.red / 1.15, fill.green / 1.15, fill.blue / 1.15};
    return textColorOn({fill, top, pressed});
}

// A stored text that names no theme is returned as it is; buttonAccent then draws it as Blue.
QString storedAppThemeColor(const SettingsStore &settings)
{
    return settings.string(appThemeColorKey).value_or(defaultAppThemeColor);
}

SrgbColor AppColors::background() const
{
    return isLight() ? SrgbColor{0.95, 0.95, 0.97} : SrgbColor{0.07, 0.07, 0.12};
}

SrgbColor AppColors::cardBackground() const
{
    return isLight() ? SrgbColor::white() : SrgbColor{0.13, 0.13, 0.23};
}

SrgbColor AppColors::textPrimary() const
{
    return isLight() ? SrgbColor::black() : SrgbColor::white();
}

SrgbColor AppColors::textSecondary() const
{
    // The grey of captions and notes, taken just far enough from its surfaces
    // to read at 4.5:1 on each (the light grey read 4.2:1 on the window).
    const SrgbColor grey = isLight() ? SrgbColor{0.45, 0.45, 0.50} : SrgbColor{0.54, 0.54, 0.62};
    return colorWithContrast(grey, {background(), cardBackground(), timeBoxBg()}, 4.5);
}

SrgbColor AppColors::timeBoxBg() const
{
    return isLight() ? SrgbColor{0.90, 0.90, 0.94} : SrgbColor{0.09, 0.09, 0.18};
}

SrgbColor AppColors::focusRing() const
{
    return colorWithContrast(buttonAccent(), {background(), cardBackground(), timeBoxBg()}, 3.0);
}

SrgbColor AppColors::accentText() const
{
    return colorWithContrast(buttonAccent(), {background(), cardBackground(), timeBoxBg()}, 4.5);
}

SrgbColor AppColors::dangerText() const
{
    return colorWithContrast(trashRed(), {background(), cardBackground(), timeBoxBg()}, 4.5);
}

SrgbColor AppColors::textOnDanger() const
{
    return labelOnFill(trashRed());
}

SrgbColor AppColors::trashRed() const
{
    return SrgbColor{1.0, 0.32, 0.38};
}

SrgbColor AppColors::buttonAccent() const
{
    // Any stored text that fromRawValue does not recognise, an empty one included, draws as Blue.
    const AppThemeColor theme
        = AppThemeColor::fromRawValue(storedAppThemeColor(*m_settings)).value_or(AppThemeColor::Blue);
    // The white theme would match the white cards of the light appearance, so it draws black there
    // and white in the dark one.
    if (theme == AppThemeColor::White)
        return isLight() ? SrgbColor::black() : SrgbColor::white();
    return theme.color();
}

SrgbColor prominentButtonTextColor(const QString &storedThemeText, ColorScheme colorScheme)
{
    // Takes the theme text from the caller rather than from the settings, so the caller decides
    // which theme is shown.
    const AppThemeColor theme = AppThemeColor::fromRawValue(storedThemeText).value_or(AppThemeColor::Blue);
    if (theme == AppThemeColor::White)
        return labelOnFill(colorScheme == ColorScheme::Light ? SrgbColor::black() : SrgbColor::white());
    return labelOnFill(theme.color());
}
