#pragma once

#include <QString>
#include <QVariantMap>

// The animation a command's state changes are made in, handed to the drawing
// with the change: none, the toolkit's default, or a spring given by its
// response (seconds) and damping fraction.
struct CommandAnimation
{
    enum class Kind { None, Default, Spring };

    Kind kind = Kind::None;
    double response = 0;
    double dampingFraction = 0;

    static constexpr CommandAnimation none() { return {}; }
    static constexpr CommandAnimation defaultAnimation() { return {Kind::Default, 0, 0}; }
    static constexpr CommandAnimation spring(double response, double dampingFraction)
    {
        return {Kind::Spring, response, dampingFraction};
    }

    // {kind: "none"|"default"|"spring", response, dampingFraction}
    QVariantMap toVariantMap() const
    {
        static const QString kinds[] = {QStringLiteral("none"), QStringLiteral("default"), QStringLiteral("spring")};
        return QVariantMap{
            {QStringLiteral("kind"), kinds[int(kind)]},
            {QStringLiteral("response"), response},
            {QStringLiteral("dampingFraction"), dampingFraction},
        };
    }

    friend constexpr bool operator==(const CommandAnimation &, const CommandAnimation &) = default;
};
