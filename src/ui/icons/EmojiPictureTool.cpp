// Build-time tool: writes one colour-emoji glyph of an emoji font, at the
// font's own bitmap size, so the app can show the emoji as a picture without
// loading the emoji font. The output is the picture as it is kept in memory
// (see EmojiPicture.h), so showing it needs no image decoder.
// Usage: korvalo_emoji_picture FONT HEXCODEPOINT OUTPUT
#include "EmojiPicture.h"

#include <QFile>
#include <QImage>
#include <QString>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FONT HEXCODEPOINT OUTPUT\n", argv[0]);
        return 2;
    }
    const unsigned long codePoint = std::strtoul(argv[2], nullptr, 16);

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0) {
        std::fprintf(stderr, "%s: cannot open the font %s\n", argv[0], argv[1]);
        return 1;
    }
    int status = 1;
    // Colour bitmap fonts hold fixed sizes only: take the first (the only one
    // in Noto Color Emoji).
    const bool sized = FT_HAS_FIXED_SIZES(face) ? FT_Select_Size(face, 0) == 0 : FT_Set_Pixel_Sizes(face, 0, 128) == 0;
    if (!sized || FT_Load_Char(face, codePoint, FT_LOAD_COLOR | FT_LOAD_RENDER) != 0) {
        std::fprintf(stderr, "%s: no glyph for U+%04lX in %s\n", argv[0], codePoint, argv[1]);
    } else if (face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
        std::fprintf(stderr, "%s: U+%04lX in %s is not a colour bitmap\n", argv[0], codePoint, argv[1]);
    } else {
        const FT_Bitmap &bitmap = face->glyph->bitmap;
        // FreeType's BGRA is premultiplied, byte for byte what Qt's ARGB32 is
        // on a little-endian machine.
        QImage image(int(bitmap.width), int(bitmap.rows), QImage::Format_ARGB32_Premultiplied);
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const unsigned char *source = bitmap.buffer + qptrdiff(row) * bitmap.pitch;
            auto *target = reinterpret_cast<quint32 *>(image.scanLine(int(row)));
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const unsigned char *bgra = source + 4 * column;
                target[column]
                    = (quint32(bgra[3]) << 24) | (quint32(bgra[2]) << 16) | (quint32(bgra[1]) << 8) | bgra[0];
            }
        }
        QFile output(QString::fromLocal8Bit(argv[3]));
        if (output.open(QIODevice::WriteOnly) && output.write(EmojiPicture::encode(image)) > 0 && output.flush())
            status = 0;
        else
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return status;
}
