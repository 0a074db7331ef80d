/*
 * Draws the ring with QPainter. paint() strokes the track, records the progress it drew, then
 * strokes the gradient arc. setProgress repaints only when arcMovesVisibly() finds that the arc's
 * end has moved at least visibleStep device pixels since that drawing, or that the ring has
 * crossed empty or full. The other setters repaint on every real change.
 */
#include "CountdownRing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

CountdownRing::CountdownRing(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CountdownRing::setProgress(qreal progress)
{
    progress = std::clamp(progress, qreal(0), qreal(1));
    // qFuzzyCompare is relative and fails when one value is 0, so both values are shifted by 1
    // before comparing.
    if (qFuzzyCompare(m_progress + 1, progress + 1))
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
    // progressChanged is still emitted on every real change, even when the repaint is skipped.
    if (arcMovesVisibly())
        update();
}

bool CountdownRing::arcMovesVisibly() const
{
    if (!m_paintedProgress)
        return true;
    const qreal painted = *m_paintedProgress;
    // Appearing, vanishing and closing the circle change more than the arc's end.
    if ((painted <= 0) != (m_progress <= 0) || (painted >= 1) != (m_progress >= 1))
        return true;
    const qreal diameter = std::min(width(), height()) - m_lineWidth;
    const qreal pixelRatio = window() ? window()->effectiveDevicePixelRatio() : 1;
    // This is the arc length the end has moved along the circumference, in device pixels. Example:
    // diameter 200 at pixel ratio 2 needs a change of about 0.000025 in progress to reach 1/32
    // pixel.
    const qreal movedPixels = std::abs(m_progress - painted) * M_PI * diameter * pixelRatio;
    return movedPixels >= visibleStep;
}

void CountdownRing::setLineWidth(qreal width)
{
    if (qFuzzyCompare(m_lineWidth, width))
        return;
    m_lineWidth = width;
    Q_EMIT lineWidthChanged();
    update();
}

void CountdownRing::setTrackColor(const QColor &color)
{
    if (m_trackColor == color)
        return;
    m_trackColor = color;
    Q_EMIT trackColorChanged();
    update();
}

void CountdownRing::setGradientStartColor(const QColor &color)
{
    if (m_gradientStartColor == color)
        return;
    m_gradientStartColor = color;
    Q_EMIT gradientChanged();
    update();
}

void CountdownRing::setGradientEndColor(const QColor &color)
{
    if (m_gradientEndColor == color)
        return;
    m_gradientEndColor = color;
    Q_EMIT gradientChanged();
    update();
}

void CountdownRing::setGradientDirection(GradientDirection direction)
{
    if (m_gradientDirection == direction)
        return;
    m_gradientDirection = direction;
    Q_EMIT gradientChanged();
    update();
}

void CountdownRing::paint(QPainter *painter)
{
    const qreal inset = m_lineWidth / 2;
    const QRectF circle = boundingRect().adjusted(inset, inset, -inset, -inset);
    if (circle.width() <= 0 || circle.height() <= 0)
        return;

    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);

    if (m_trackColor.alpha() > 0) {
        painter->setPen(QPen(m_trackColor, m_lineWidth));
        painter->drawEllipse(circle);
    }

    // Recorded before the zero check, so a later move away from 0 is measured against the empty
    // ring.
    m_paintedProgress = m_progress;
    // A zero-length arc with round caps would still leave a dot.
    if (m_progress <= 0)
        return;

    QLinearGradient gradient = m_gradientDirection == TopToBottom
        ? QLinearGradient(circle.center().x(), circle.top(), circle.center().x(), circle.bottom())
        : QLinearGradient(circle.topLeft(), circle.bottomRight());
    gradient.setColorAt(0, m_gradientStartColor);
    gradient.setColorAt(1, m_gradientEndColor);

    painter->setPen(QPen(QBrush(gradient), m_lineWidth, Qt::SolidLine, Qt::RoundCap));
    // QPainter counts angles in 1/16 degree, counter-clockwise from 3 o'clock;
    // a negative span runs clockwise on screen.
    const int span = -qRound(m_progress * 360 * 16);
    // Example: progress 0.25 gives span -1440, a quarter turn from 3 to 6 o'clock. When progress
    // is near 1, the span rounds to -5760 and the ring is stroked as a closed ellipse instead of
    // an arc whose round caps meet.
    if (span <= -360 * 16)
        painter->drawEllipse(circle);
    else
        painter->drawArc(circle, 0, span);
}
