#pragma once

#include "app/AppColors.h"

#include <QObject>
#include <QString>

class SettingsStore;

// The palette as QML reads it: every role as "#rrggbb", computed from the
// appearance and the stored theme on each read. One notification covers all
// roles; the screen state sends it whenever the appearance or the theme changes.
class AppPalette : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString background READ background NOTIFY paletteChanged)
    Q_PROPERTY(QString cardBackground READ cardBackground NOTIFY paletteChanged)
    Q_PROPERTY(QString textPrimary READ textPrimary NOTIFY paletteChanged)
    Q_PROPERTY(QString textSecondary READ textSecondary NOTIFY paletteChanged)
    Q_PROPERTY(QString timeBoxBg READ timeBoxBg NOTIFY paletteChanged)
    Q_PROPERTY(QString trashRed READ trashRed NOTIFY paletteChanged)
    Q_PROPERTY(QString buttonAccent READ buttonAccent NOTIFY paletteChanged)
    Q_PROPERTY(QString focusRing READ focusRing NOTIFY paletteChanged)
    Q_PROPERTY(QString prominentButtonTextColor READ prominentButtonTextColor NOTIFY paletteChanged)

public:
    explicit AppPalette(const SettingsStore &settings, QObject *parent = nullptr);

    ColorScheme colorScheme() const { return m_colorScheme; }
    // Emits paletteChanged when the appearance differs.
    void setColorScheme(ColorScheme scheme);
    // The stored theme was written; the accent and label colours follow.
    void notifyThemeChanged() { Q_EMIT paletteChanged(); }

    // A fresh palette for the current appearance.
    AppColors colors() const { return AppColors(m_colorScheme, m_settings); }

    QString background() const { return colors().background().hexText(); }
    QString cardBackground() const { return colors().cardBackground().hexText(); }
    QString textPrimary() const { return colors().textPrimary().hexText(); }
    QString textSecondary() const { return colors().textSecondary().hexText(); }
    QString timeBoxBg() const { return colors().timeBoxBg().hexText(); }
    QString trashRed() const { return colors().trashRed().hexText(); }
    QString buttonAccent() const { return colors().buttonAccent().hexText(); }
    QString focusRing() const { return colors().focusRing().hexText(); }
    QString prominentButtonTextColor() const;

Q_SIGNALS:
    void paletteChanged();

private:
    const SettingsStore &m_settings;
    ColorScheme m_colorScheme = ColorScheme::Light;
};
