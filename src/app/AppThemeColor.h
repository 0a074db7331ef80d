#pragma once

#include "app/SrgbColor.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <optional>

// One of the six accent themes the user can pick. Identified by its raw value,
// which is also what is stored under "app_theme_color".
class AppThemeColor
{
public:
    enum Case { Blue, Green, Orange, Pink, Purple, White };

    constexpr AppThemeColor(Case value)
        : m_case(value)
    {
    }

    // In the order the theme picker shows them.
    static constexpr std::array<AppThemeColor, 6> allCases() { return {Blue, Green, Orange, Pink, Purple, White}; }
    // Exactly the six raw values, case-sensitive; anything else has no theme.
    static std::optional<AppThemeColor> fromRawValue(QStringView raw);

    constexpr Case value() const { return m_case; }
    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString name() const; // shown to the user
    SrgbColor color() const;

    friend constexpr bool operator==(AppThemeColor, AppThemeColor) = default;

private:
    Case m_case;
};

size_t qHash(AppThemeColor theme, size_t seed = 0);
