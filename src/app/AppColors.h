#pragma once

#include "app/AppThemeColor.h"
#include "app/SrgbColor.h"

#include <QString>

class SettingsStore;

// The appearance the windowing system reports.
enum class ColorScheme { Light, Dark };

// "light" is the light appearance; every other text (dark, or anything the
// platform may add) takes the dark column.
ColorScheme colorSchemeFromText(const QString &text);
QString colorSchemeText(ColorScheme scheme);

// The stored theme key and its value when nothing is stored.
inline const QString appThemeColorKey = QStringLiteral("app_theme_color");
inline const QString defaultAppThemeColor = QStringLiteral("blue");

// The palette roles for one appearance. Each role is computed when read; the
// accent reads the stored theme on every read, so a new choice shows at once.
class AppColors
{
public:
    AppColors(ColorScheme colorScheme, const SettingsStore &settings)
        : m_colorScheme(colorScheme)
        , m_settings(&settings)
    {
    }

    ColorScheme colorScheme() const { return m_colorScheme; }

    SrgbColor background() const;
    SrgbColor cardBackground() const;
    SrgbColor textPrimary() const;
    SrgbColor textSecondary() const;
    SrgbColor timeBoxBg() const;
    SrgbColor trashRed() const;
    SrgbColor buttonAccent() const;
    // The keyboard focus ring: the accent, darkened on light surfaces and
    // lightened on dark ones to at least 3:1 against the window, the cards
    // and the time boxes.
    SrgbColor focusRing() const;
    // Text drawn in the accent (action rows, the selected day, notes): the
    // accent darkened on light surfaces and lightened on dark ones to at least
    // 4.5:1 against the window, the cards and the time boxes.
    SrgbColor accentText() const;
    // Text drawn in the warning red on the same surfaces, to the same 4.5:1.
    SrgbColor dangerText() const;
    // The label of a button filled with the warning red.
    SrgbColor textOnDanger() const;

private:
    bool isLight() const { return m_colorScheme == ColorScheme::Light; }

    ColorScheme m_colorScheme;
    const SettingsStore *m_settings;
};

// The stored theme text as the screen holds it: "blue" when nothing is stored.
QString storedAppThemeColor(const SettingsStore &settings);

// The label colour of prominent buttons, filled with the accent of the stored
// theme text: black or white, whichever reads better on the fill and on its
// lighter top edge (black on the pale themes, white on the black of the white
// theme in the light appearance, black on its white in the dark one).
SrgbColor prominentButtonTextColor(const QString &storedThemeText, ColorScheme colorScheme);

// Black or white for a label on a button filled with `fill`.
SrgbColor labelOnFill(SrgbColor fill);
