#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A ring painted the plain way: a track circle and a gradient-stroked arc with
// round caps over `progress` of the circle.
class BareRingItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)

public:
    explicit BareRingItem(QQuickItem *parent = nullptr);

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void progressChanged();
    void lineWidthChanged();

private:
    qreal m_progress = 0;
    qreal m_lineWidth = 16;
};
