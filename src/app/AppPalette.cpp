/*
 * Exposes the palette to QML by building a fresh AppColors on every read. It signals when the
 * appearance or the stored theme changes, and writes the theme the picker chooses.
 */
#include "app/AppPalette.h"

#include "app/ThemeSwatches.h"
#include "platform/SettingsStore.h"

AppPalette::AppPalette(SettingsStore &settings, Haptics &haptics, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_haptics(haptics)
{
}

void AppPalette::setColorScheme(ColorScheme scheme)
{
    // An unchanged appearance sends nothing, so QML does not re-read every role for nothing.
    if (m_colorScheme == scheme)
        return;
    m_colorScheme = scheme;
    Q_EMIT paletteChanged();
    Q_EMIT colorSchemeChanged();
    Q_EMIT themeSwatchesChanged();
}

QString AppPalette::appThemeColor() const
{
    return storedAppThemeColor(m_settings);
}

void AppPalette::notifyThemeChanged()
{
    Q_EMIT appThemeColorChanged();
    Q_EMIT paletteChanged();
    Q_EMIT themeSwatchesChanged();
}

QVariantList AppPalette::themeSwatches() const
{
    return themeSwatchesForQml(::themeSwatches(appThemeColor(), colors()));
}

void AppPalette::chooseTheme(const QString &rawValue)
{
    m_haptics.impactOccurred(Haptics::ImpactStyle::Medium);
    const QString before = appThemeColor();
    m_settings.setString(appThemeColorKey, rawValue);
    // The stored text is compared before and after writing, so writing text that matches the
    // current one sends no signals.
    if (appThemeColor() != before)
        notifyThemeChanged();
}
