/*
 * Paints a radial gradient filling the item's inscribed circle: solid colour out to blurRadius
 * inside the disc's edge, then a fade to transparent at the circle's rim. Each setter repaints
 * only on a real change.
 */
#include "CircleShadow.h"

#include <QPainter>
#include <QRadialGradient>

CircleShadow::CircleShadow(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CircleShadow::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void CircleShadow::setBlurRadius(qreal radius)
{
    if (qFuzzyCompare(m_blurRadius, radius))
        return;
    m_blurRadius = radius;
    Q_EMIT blurRadiusChanged();
    update();
}

void CircleShadow::paint(QPainter *painter)
{
    const QRectF bounds = boundingRect();
    const qreal outer = qMin(bounds.width(), bounds.height()) / 2;
    if (outer <= 0 || m_color.alpha() == 0)
        return;
    const qreal edge = outer - m_blurRadius; // the disc's own radius
    // Example: a 40 by 40 item with blur 5 gives outer 20, edge 15 and solidUntil 10/20 = 0.5, so
    // the fade spans radii 10 to 20. A blur of outer/2 or more leaves no solid core.
    const qreal solidUntil = qMax<qreal>(0, edge - m_blurRadius) / outer;

    QColor clear = m_color;
    clear.setAlpha(0);
    QRadialGradient gradient(bounds.center(), outer);
    gradient.setColorAt(0, m_color);
    gradient.setColorAt(solidUntil, m_color);
    gradient.setColorAt(1, clear);

    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(bounds.center(), outer, outer);
}
