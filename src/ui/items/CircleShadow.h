#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The soft shadow of a disc: the colour fading out over `blurRadius` on both
// sides of the disc's edge. The disc's diameter is the item's size minus twice
// the blur radius, so the whole blur stays inside the item. (The software scene
// graph has no blur effect of its own.)
class CircleShadow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY blurRadiusChanged)

public:
    explicit CircleShadow(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal blurRadius() const { return m_blurRadius; }
    void setBlurRadius(qreal radius);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void colorChanged();
    void blurRadiusChanged();

private:
    QColor m_color = QColor(0, 0, 0, 64);
    qreal m_blurRadius = 5;
};
