#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// How an icon's SVG becomes pixels: drawn antialiased to fill `size`, in its
// own colours, on a transparent premultiplied image. The provider draws this
// way at run time and the build-time tool ahead of time, so both give the
// same pixels.
namespace IconDrawing {

// A transparent image when the SVG cannot be read.
QImage drawSvg(const QString &path, QSize size);

} // namespace IconDrawing
