#pragma once

#include <QColor>
#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

// Serves "image://icon/<system name>?color=%23rrggbb": the icon's SVG drawn at
// the requested size and filled with the colour. A colour picture's name
// ("emoji.stopwatch") gives that picture scaled to the size in its own colours.
// A name without a picture gives a transparent image, so an unknown icon simply
// shows nothing.
class IconImageProvider final : public QQuickImageProvider
{
public:
    static constexpr int defaultSize = 24;

    IconImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The drawing itself, for callers outside QML: a transparent image when the
    // name is unknown; the SVG's own colours when `color` is invalid; a colour
    // picture whatever `color` is.
    static QImage render(const QString &systemName, const QColor &color, QSize size);
};
