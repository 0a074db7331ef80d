#include "app/AppColors.h"

#include "app/ColorContrast.h"

#include "platform/SettingsStore.h"

ColorScheme colorSchemeFromText(const QString &text)
{
    return text == u"light" ? ColorScheme::Light : ColorScheme::Dark;
}

QString colorSchemeText(ColorScheme scheme)
{
    return scheme == ColorScheme::Light ? QStringLiteral("light") : QStringLiteral("dark");
}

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
    return isLight() ? SrgbColor{0.45, 0.45, 0.50} : SrgbColor{0.54, 0.54, 0.62};
}

SrgbColor AppColors::timeBoxBg() const
{
    return isLight() ? SrgbColor{0.90, 0.90, 0.94} : SrgbColor{0.09, 0.09, 0.18};
}

SrgbColor AppColors::focusRing() const
{
    return colorWithContrast(buttonAccent(), {background(), cardBackground(), timeBoxBg()}, 3.0);
}

SrgbColor AppColors::trashRed() const
{
    return SrgbColor{1.0, 0.32, 0.38};
}

SrgbColor AppColors::buttonAccent() const
{
    const AppThemeColor theme
        = AppThemeColor::fromRawValue(storedAppThemeColor(*m_settings)).value_or(AppThemeColor::Blue);
    if (theme == AppThemeColor::White)
        return isLight() ? SrgbColor::black() : SrgbColor::white();
    return theme.color();
}

SrgbColor prominentButtonTextColor(const QString &storedThemeText, ColorScheme colorScheme)
{
    if (storedThemeText == u"white")
        return colorScheme == ColorScheme::Light ? SrgbColor::white() : SrgbColor::black();
    return SrgbColor::white();
}
