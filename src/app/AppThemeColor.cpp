/*
 * Maps each accent theme case to its stored raw text, its display name and its sRGB fill. It also
 * maps raw text back to a case, and hashes themes by their raw text.
 */
#include "app/AppThemeColor.h"

#include <QHashFunctions>

std::optional<AppThemeColor> AppThemeColor::fromRawValue(QStringView raw)
{
    // A linear search over the six cases. The match must be exact, so "Blue" or " blue" gives no
    // theme.
    for (const AppThemeColor theme : allCases()) {
        if (raw == theme.rawValue())
            return theme;
    }
    return std::nullopt;
}

QString AppThemeColor::rawValue() const
{
    switch (m_case) {
    case Blue: return QStringLiteral("blue");
    case Green: return QStringLiteral("green");
    case Orange: return QStringLiteral("orange");
    case Pink: return QStringLiteral("pink");
    case Purple: return QStringLiteral("purple");
    case White: return QStringLiteral("white");
    }
    // Every case returns inside the switch; the lines after it are reached only by a value outside
    // the enum.
    Q_UNREACHABLE();
    return QString();
}

QString AppThemeColor::name() const
{
    switch (m_case) {
    case Blue: return QStringLiteral("Синий");
    case Green: return QStringLiteral("Мятный");
    case Orange: return QStringLiteral("Персик");
    case Pink: return QStringLiteral("Розовый");
    case Purple: return QStringLiteral("Лаванда");
    case White: return QStringLiteral("Белый");
    }
    Q_UNREACHABLE();
    return QString();
}

SrgbColor AppThemeColor::color() const
{
    switch (m_case) {
    case Blue: return {0.63, 0.72, 0.98};
    case Green: return {0.52, 0.82, 0.65};
    case Orange: return {0.98, 0.67, 0.52};
    case Pink: return {0.98, 0.58, 0.72};
    case Purple: return {0.81, 0.66, 0.98};
    case White: return SrgbColor::white();
    }
    Q_UNREACHABLE();
    return SrgbColor();
}

size_t qHash(AppThemeColor theme, size_t seed)
{
    // Equal themes share a raw value, so they always hash alike.
    return qHash(theme.rawValue(), seed);
}
