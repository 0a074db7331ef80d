/*
 * Paints a ring for Qt Quick: a light grey track circle, then a round-capped arc in a vertical
 * blue-to-white gradient over the fraction progress of the circle. Each setter ignores an
 * unchanged value; otherwise it stores the value, emits its signal and schedules a repaint.
 */
#include "BareRingItem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

BareRingItem::BareRingItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void BareRingItem::setProgress(qreal progress)
{
    // Adding 1 to both sides lets qFuzzyCompare judge values near zero, where comparing with 0
    // itself never matches.
    if (qFuzzyCompare(m_progress + 1, progress + 1))
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
    update();
}

void BareRingItem::setLineWidth(qreal width)
{
    if (qFuzzyCompare(m_lineWidth, width))
        return;
    m_lineWidth = width;
    Q_EMIT lineWidthChanged();
    update();
}

void BareRingItem::paint(QPainter *painter)
{
    const qreal inset = m_lineWidth / 2;
    // Insetting by half the pen width keeps the stroke, which is centred on the outline, inside
    // the item.
    const QRectF circle = boundingRect().adjusted(inset, inset, -inset, -inset);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor(0xe5, 0xe5, 0xea), m_lineWidth));
    painter->drawEllipse(circle);

    QLinearGradient gradient(circle.center().x(), circle.top(), circle.center().x(), circle.bottom());
    gradient.setColorAt(0, QColor(0x00, 0x7a, 0xff));
    gradient.setColorAt(1, Qt::white);
    painter->setPen(QPen(QBrush(gradient), m_lineWidth, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree and a negative span runs clockwise from three o'clock,
    // so progress 0.25 gives -1440, a quarter turn.
    painter->drawArc(circle, 0, -qRound(m_progress * 360 * 16));
}
