/*
 * Maps icon names to embedded resource paths by a linear search through two tables: iconTable for
 * the tintable SVGs and their pre-drawn sizes, and pictureTable for the colour pictures. An
 * unknown name gives an empty string, which the icon provider treats as nothing to draw.
 */
#include "IconNames.h"

#include "IconTable.h"

#include <array>
#include <utility>

namespace {

// Colour pictures -> embedded picture (EmojiPicture.h; see CMakeLists.txt).
constexpr std::array<std::pair<const char *, const char *>, 1> pictureTable{{
    {"emoji.stopwatch", "stopwatch.argb"}, // "⏱", from the colour emoji font
}};

} // namespace

namespace IconNames {

QStringList systemNames()
{
    QStringList names;
    names.reserve(qsizetype(iconTable.size()));
    for (const IconTableRow &row : iconTable)
        names.append(QLatin1StringView(row.systemName));
    return names;
}

QString resourcePath(const QString &systemName)
{
    // The first row whose system name matches wins, and the SVG path is built from that row's
    // picture file, not from the system name.
    for (const IconTableRow &row : iconTable) {
        if (systemName == QLatin1StringView(row.systemName))
            return QStringLiteral(":/korvalo/icons/%1.svg").arg(QLatin1StringView(row.pictureFile));
    }
    return {};
}

QString drawnResourcePath(const QString &systemName, int size)
{
    for (const IconTableRow &row : iconTable) {
        if (systemName == QLatin1StringView(row.systemName))
            return QStringLiteral(":/korvalo/icons/drawn/%1-%2.argb").arg(QLatin1StringView(row.pictureFile)).arg(size);
    }
    return {};
}

QStringList pictureNames()
{
    QStringList names;
    for (const auto &[name, file] : pictureTable)
        names.append(QLatin1StringView(name));
    return names;
}

QString pictureResourcePath(const QString &name)
{
    for (const auto &[pictureName, file] : pictureTable) {
        if (name == QLatin1StringView(pictureName))
            return QStringLiteral(":/korvalo/icons/") + QLatin1StringView(file);
    }
    return {};
}

} // namespace IconNames
