#include "IconNames.h"

#include <array>
#include <utility>

namespace {

// System icon name -> Material Design Icons file (without ".svg"). The SVGs
// embedded by src/ui/icons/CMakeLists.txt are exactly the right-hand column.
constexpr std::array<std::pair<const char *, const char *>, 31> iconTable{{
    // lesson icons offered by the add-lesson sheet
    {"book.fill", "book"},
    {"books.vertical.fill", "bookshelf"},
    {"pencil", "pencil"},
    {"ruler.fill", "ruler"},
    {"triangle.fill", "triangle"},
    {"desktopcomputer", "monitor"},
    {"leaf.fill", "leaf"},
    {"flask.fill", "flask"},
    {"globe.europe.africa.fill", "earth"},
    {"music.note", "music-note"},
    {"paintpalette.fill", "palette"},
    {"figure.run", "run"},
    {"exclamationmark.shield.fill", "shield-alert"},
    {"brain.head.profile", "head-cog"},
    // breaks
    {"cup.and.saucer.fill", "coffee"},
    // editor and cards
    {"info.circle", "information-outline"},
    {"gearshape", "cog-outline"},
    {"calendar.badge.plus", "calendar-plus"},
    {"plus", "plus"},
    {"chevron.up", "chevron-up"},
    {"chevron.down", "chevron-down"},
    {"trash.fill", "delete"},
    // about sheet
    {"bolt.fill", "lightning-bolt"},
    {"bell.badge.fill", "bell-badge"},
    {"arrow.up.arrow.down.square.fill", "swap-vertical-bold"},
    // settings sheet
    {"exclamationmark.triangle.fill", "alert"},
    // tracking overlay and its lock-screen preview
    {"calendar.badge.exclamationmark", "calendar-alert"},
    {"face.smiling.fill", "emoticon-happy"},
    {"arrow.right.circle.fill", "arrow-right-circle"},
    {"hourglass.badge.plus", "timer-sand"},
    {"clock.fill", "clock"},
}};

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
    for (const auto &[systemName, file] : iconTable)
        names.append(QLatin1StringView(systemName));
    return names;
}

QString resourcePath(const QString &systemName)
{
    for (const auto &[name, file] : iconTable) {
        if (systemName == QLatin1StringView(name))
            return QStringLiteral(":/korvalo/icons/%1.svg").arg(QLatin1StringView(file));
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
