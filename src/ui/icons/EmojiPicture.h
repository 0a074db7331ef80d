#pragma once

#include <QByteArray>
#include <QImage>

// A colour picture stored the way it is drawn: its width and height (32 bits
// each, little-endian) and then its premultiplied 32-bit ARGB pixels, row by
// row, as QImage keeps them on a little-endian machine. Reading one is a copy,
// not a decode: no image plugin is looked for and nothing is inflated.
namespace EmojiPicture {

QByteArray encode(const QImage &image);

// A null image when `data` is not a whole picture.
QImage decode(const QByteArray &data);

} // namespace EmojiPicture
