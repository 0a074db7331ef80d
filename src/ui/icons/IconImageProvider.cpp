#include "IconImageProvider.h"

#include "EmojiPicture.h"
#include "IconDrawing.h"
#include "IconNames.h"

#include <QFile>
#include <QPainter>
#include <QUrlQuery>

namespace {

// An Image that gives only a width or only a height asks for a square icon.
QSize squareSize(const QSize &requested)
{
    int width = requested.width() > 0 ? requested.width() : 0;
    int height = requested.height() > 0 ? requested.height() : 0;
    if (width == 0 && height == 0)
        return {IconImageProvider::defaultSize, IconImageProvider::defaultSize};
    if (width == 0)
        width = height;
    if (height == 0)
        height = width;
    return {width, height};
}

} // namespace

IconImageProvider::IconImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage IconImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype queryStart = id.indexOf(QLatin1Char('?'));
    const QString name = queryStart < 0 ? id : id.left(queryStart);
    QColor color;
    if (queryStart >= 0) {
        // The engine may hand over the query still percent-encoded ("%23") or
        // already decoded ("#"); QUrlQuery reads both.
        const QUrlQuery query(id.mid(queryStart + 1));
        const QString colorText = query.queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded);
        if (!colorText.isEmpty())
            color = QColor::fromString(colorText);
    }
    QImage image = render(name, color, squareSize(requestedSize));
    if (size)
        *size = image.size();
    return image;
}

QImage IconImageProvider::render(const QString &systemName, const QColor &color, QSize size)
{
    const QString picturePath = IconNames::pictureResourcePath(systemName);
    if (!picturePath.isEmpty()) {
        // Scaled premultiplied, so the edges blend like the emoji glyph they stand for.
        QFile file(picturePath);
        const QImage picture = file.open(QIODevice::ReadOnly) ? EmojiPicture::decode(file.readAll()) : QImage();
        if (!picture.isNull())
            return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    const QString path = IconNames::resourcePath(systemName);
    if (path.isEmpty()) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }
    // The sizes the first screens ask for were drawn when the program was
    // built (IconMaskTool.cpp), the same way; any other size is drawn now.
    QImage image;
    if (size.width() == size.height()) {
        QFile drawn(IconNames::drawnResourcePath(systemName, size.width()));
        if (drawn.open(QIODevice::ReadOnly))
            image = EmojiPicture::decode(drawn.readAll());
    }
    if (image.isNull())
        image = IconDrawing::drawSvg(path, size);
    if (color.isValid()) {
        // Keep the icon's shape (its alpha) and replace its colour.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    return image;
}
