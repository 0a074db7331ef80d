/*
 * Renders one SVG, antialiased, into a transparent premultiplied image of exactly the given size.
 */
#include "IconDrawing.h"

#include <QPainter>
#include <QSvgRenderer>

namespace IconDrawing {

QImage drawSvg(const QString &path, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    // An unreadable SVG still yields the transparent image at that size.
    if (!renderer.isValid())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

} // namespace IconDrawing
