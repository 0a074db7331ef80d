#pragma once

#include <QString>

// What a screen draws of a user text. Cards elide after a few lines and the
// overlay after a few more, so a text far longer than any of them can show is
// cut here, before it reaches a text item: laying out megabytes of a stored
// title would hold up every frame. The stored item keeps its whole text.
namespace DisplayText {

// More than the longest view shows (a few lines at the narrowest width).
inline constexpr qsizetype maximumLength = 2000;

// `text` itself when it is at most `maximum` characters long; otherwise its
// first characters with "…" after them (`maximum` in all), never splitting a
// surrogate pair.
QString shown(const QString &text, qsizetype maximum = maximumLength);

} // namespace DisplayText
