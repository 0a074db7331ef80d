#pragma once

#include <QString>

// How a user's own text (a title, a room) goes into a notification.
//
// - NULs are removed: D-Bus strings end at the first one, so anything after it
//   (the duration after a room, say) would be lost.
// - Texts longer than maxUserTextLength characters (grapheme clusters) are cut
//   to maxUserTextLength - 1 of them followed by "…"; the stored week keeps
//   them whole.
// - Where the text is composed with the app's own words, it is wrapped in
//   FIRST STRONG ISOLATE (U+2068) … POP DIRECTIONAL ISOLATE (U+2069), so an
//   unclosed right-to-left override or a right-to-left script in it never
//   reorders the words around it. Isolates it opens itself are closed before
//   ours, and stray isolate closers in it are dropped, so ours always pair.
//   A text shown on its own (a summary that is only the title) has nothing
//   around it to protect and is not wrapped.
//
// A text without NULs, within the length and composed with nothing comes out
// byte for byte as it went in.
namespace NotificationText {

inline constexpr qsizetype maxUserTextLength = 100;
inline constexpr char16_t firstStrongIsolate = u'\u2068';
inline constexpr char16_t popDirectionalIsolate = u'\u2069';

// The text without NUL characters.
QString withoutNul(const QString &text);

// A user text shown on its own: without NULs, cut to the length.
QString alone(const QString &userText);

// A user text composed with other words: without NULs, cut to the length,
// isolates balanced, wrapped in FSI … PDI.
QString isolated(const QString &userText);

} // namespace NotificationText
