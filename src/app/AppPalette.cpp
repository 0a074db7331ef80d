#include "app/AppPalette.h"

AppPalette::AppPalette(const SettingsStore &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
}

void AppPalette::setColorScheme(ColorScheme scheme)
{
    if (m_colorScheme == scheme)
        return;
    m_colorScheme = scheme;
    Q_EMIT paletteChanged();
}

QString AppPalette::prominentButtonTextColor() const
{
    return ::prominentButtonTextColor(storedAppThemeColor(m_settings), m_colorScheme).hexText();
}
