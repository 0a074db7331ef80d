/*
 * Turns a QImage into the flat byte layout the header describes, and back. encode converts to
 * premultiplied ARGB32 and writes each pixel little-endian after an eight-byte width and height
 * header. decode checks that header against the byte count before copying the rows back. A 24×24
 * picture takes 8 + 24·24·4 = 2312 bytes.
 */
#include "EmojiPicture.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr qsizetype headerSize = 8;
constexpr quint32 largestSide = 4096;

} // namespace

namespace EmojiPicture {

QByteArray encode(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray data(headerSize + qsizetype(pixels.width()) * pixels.height() * 4, Qt::Uninitialized);
    qToLittleEndian<quint32>(quint32(pixels.width()), data.data());
    qToLittleEndian<quint32>(quint32(pixels.height()), data.data() + 4);
    char *row = data.data() + headerSize;
    for (int y = 0; y < pixels.height(); ++y, row += pixels.width() * 4) {
        const auto *source = reinterpret_cast<const quint32 *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            qToLittleEndian<quint32>(source[x], row + 4 * x);
    }
    return data;
}

QImage decode(const QByteArray &data)
{
    if (data.size() < headerSize)
        return {};
    const quint32 width = qFromLittleEndian<quint32>(data.constData());
    const quint32 height = qFromLittleEndian<quint32>(data.constData() + 4);
    // Sides above largestSide are refused, so the int casts and the expected size cannot overflow,
    // and a length off by even one byte gives a null image.
    if (width == 0 || height == 0 || width > largestSide || height > largestSide
        || data.size() != headerSize + qsizetype(width) * height * 4)
        return {};
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    const char *row = data.constData() + headerSize;
    for (int y = 0; y < image.height(); ++y, row += image.width() * 4) {
        auto *target = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            target[x] = qFromLittleEndian<quint32>(row + 4 * x);
    }
    return image;
}

} // namespace EmojiPicture
