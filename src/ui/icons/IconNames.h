#pragma once

#include <QString>
#include <QStringList>

// The system icon names the screens use, each drawn with a Material Design
// Icons picture embedded as a resource, and the few colour pictures (emoji
// signs) the screens show in their own colours.
namespace IconNames {

// Every system icon name that has a picture, in table order.
QStringList systemNames();

// The resource path of the SVG drawn for a system icon name, such as
// ":/korvalo/icons/book.svg" for "book.fill"; empty for a name without one.
QString resourcePath(const QString &systemName);

// The resource path of the icon drawn ahead of time at `size` pixels square,
// untinted (EmojiPicture.h), such as ":/korvalo/icons/drawn/book-24.argb";
// the resource exists only for the sizes the build drew.
QString drawnResourcePath(const QString &systemName, int size);

// Every colour picture's name, in table order: "emoji.stopwatch" for "⏱".
QStringList pictureNames();

// The resource path of the colour picture (EmojiPicture.h) for its name, such
// as ":/korvalo/icons/stopwatch.argb" for "emoji.stopwatch"; empty for others.
QString pictureResourcePath(const QString &name);

} // namespace IconNames
