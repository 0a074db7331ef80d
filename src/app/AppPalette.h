#pragma once

#include "app/AppColors.h"
#include "platform/Haptics.h"

#include <QObject>
#include <QString>
#include <QVariantList>

class SettingsStore;

// The palette as QML reads it: every role as "#rrggbb", computed from the
// appearance and the stored theme on each read, with the theme picker's
// swatches and its command. One notification covers all roles; it is sent
// whenever the appearance or the theme changes. Main thread only.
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
    Q_PROPERTY(QString accentText READ accentText NOTIFY paletteChanged)
    Q_PROPERTY(QString dangerText READ dangerText NOTIFY paletteChanged)
    Q_PROPERTY(QString textOnDanger READ textOnDanger NOTIFY paletteChanged)
    // The appearance as text, "light" or "dark".
    Q_PROPERTY(QString colorScheme READ colorSchemeText WRITE setColorSchemeText NOTIFY colorSchemeChanged)
    Q_PROPERTY(QString appThemeColor READ appThemeColor NOTIFY appThemeColorChanged)
    Q_PROPERTY(QVariantList themeSwatches READ themeSwatches NOTIFY themeSwatchesChanged)

public:
    AppPalette(SettingsStore &settings, Haptics &haptics, QObject *parent = nullptr);

    ColorScheme colorScheme() const { return m_colorScheme; }
    // Announces the palette, the appearance and the swatches when the appearance differs.
    void setColorScheme(ColorScheme scheme);
    QString colorSchemeText() const { return ::colorSchemeText(m_colorScheme); }
    void setColorSchemeText(const QString &scheme) { setColorScheme(colorSchemeFromText(scheme)); }

    // The stored theme text, "blue" when nothing is stored; read anew each time.
    QString appThemeColor() const;
    // The stored theme was written; everything that follows it is announced.
    void notifyThemeChanged();

    // A fresh palette for the current appearance.
    AppColors colors() const { return AppColors(m_colorScheme, m_settings); }
    // The label colour of the prominent buttons, from the stored theme text.
    SrgbColor prominentButtonText() const { return ::prominentButtonTextColor(appThemeColor(), m_colorScheme); }

    QString background() const { return colors().background().hexText(); }
    QString cardBackground() const { return colors().cardBackground().hexText(); }
    QString textPrimary() const { return colors().textPrimary().hexText(); }
    QString textSecondary() const { return colors().textSecondary().hexText(); }
    QString timeBoxBg() const { return colors().timeBoxBg().hexText(); }
    QString trashRed() const { return colors().trashRed().hexText(); }
    QString buttonAccent() const { return colors().buttonAccent().hexText(); }
    QString focusRing() const { return colors().focusRing().hexText(); }
    QString prominentButtonTextColor() const { return prominentButtonText().hexText(); }
    QString accentText() const { return colors().accentText().hexText(); }
    QString dangerText() const { return colors().dangerText().hexText(); }
    QString textOnDanger() const { return colors().textOnDanger().hexText(); }
    QVariantList themeSwatches() const;

public Q_SLOTS:
    // The theme picker's choice, written as given; felt even when it changes nothing.
    void chooseTheme(const QString &rawValue);

Q_SIGNALS:
    void paletteChanged();
    void colorSchemeChanged();
    void appThemeColorChanged();
    void themeSwatchesChanged();

private:
    SettingsStore &m_settings;
    Haptics &m_haptics;
    ColorScheme m_colorScheme = ColorScheme::Light;
};
