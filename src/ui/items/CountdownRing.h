#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A ring drawn as one stroked arc: an optional full track circle underneath and
// the arc from the 3 o'clock position clockwise over `progress` of the circle,
// stroked with a linear gradient and round caps. Rotate the item by -90 degrees
// to start at 12 o'clock; the gradient turns with it.
//
// The circle's diameter is the item's size minus `lineWidth`, so the stroke,
// centred on the circle, stays inside the item.
class CountdownRing : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // Share of the circle drawn by the arc, 0..1 (clamped); 0 draws no arc.
    // The ring is drawn again only once the arc's end has moved by
    // `visibleStep` of a device pixel since it was last drawn: a slow arc
    // animated frame by frame (a 45-minute lesson moves its end by about a
    // quarter of a pixel a second) would otherwise be drawn sixty times a
    // second to move it by a few thousandths of a pixel each time.
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    // Colour of the full circle under the arc; transparent draws no track.
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY trackColorChanged)
    Q_PROPERTY(QColor gradientStartColor READ gradientStartColor WRITE setGradientStartColor NOTIFY gradientChanged)
    Q_PROPERTY(QColor gradientEndColor READ gradientEndColor WRITE setGradientEndColor NOTIFY gradientChanged)
    // Where the gradient runs across the circle's frame.
    Q_PROPERTY(
        GradientDirection gradientDirection READ gradientDirection WRITE setGradientDirection NOTIFY gradientChanged)

public:
    enum GradientDirection {
        TopToBottom, // start colour along the top edge, end colour along the bottom
        TopLeadingToBottomTrailing // start colour in the top-left corner, end colour in the bottom-right
    };
    Q_ENUM(GradientDirection)

    // The smallest move of the arc's end, in device pixels, that is drawn.
    static constexpr qreal visibleStep = 1.0 / 32;

    explicit CountdownRing(QQuickItem *parent = nullptr);

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);
    QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor &color);
    QColor gradientStartColor() const { return m_gradientStartColor; }
    void setGradientStartColor(const QColor &color);
    QColor gradientEndColor() const { return m_gradientEndColor; }
    void setGradientEndColor(const QColor &color);
    GradientDirection gradientDirection() const { return m_gradientDirection; }
    void setGradientDirection(GradientDirection direction);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void progressChanged();
    void lineWidthChanged();
    void trackColorChanged();
    void gradientChanged();

private:
    bool arcMovesVisibly() const;

    qreal m_progress = 0;
    std::optional<qreal> m_paintedProgress; // as last drawn; none before the first drawing
    qreal m_lineWidth = 16;
    QColor m_trackColor = Qt::transparent;
    QColor m_gradientStartColor = Qt::black;
    QColor m_gradientEndColor = Qt::white;
    GradientDirection m_gradientDirection = TopToBottom;
};
