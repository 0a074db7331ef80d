// Build-time tool: draws icon SVGs at the sizes the first screens ask for,
// each as the provider would draw it before tinting, and writes the pixels as
// they are kept in memory (see EmojiPicture.h). The app then shows those
// icons with a copy and a fill instead of parsing and drawing the SVG.
// Usage: korvalo_icon_masks OUTPUT_DIR SIZES SVG...
//   SIZES is a comma-separated list of square sizes in pixels; each SVG
//   "name.svg" gives OUTPUT_DIR/name-SIZE.argb for every size.
#include "EmojiPicture.h"
#include "IconDrawing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR SIZES SVG...\n", argv[0]);
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    QList<int> sizes;
    for (const QString &text : QString::fromLocal8Bit(argv[2]).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int size = text.toInt(&ok);
        if (!ok || size <= 0 || size > 1024) {
            std::fprintf(stderr, "%s: not a size: %s\n", argv[0], qPrintable(text));
            return 2;
        }
        sizes.append(size);
    }
    for (int i = 3; i < argc; ++i) {
        const QString svg = QString::fromLocal8Bit(argv[i]);
        for (const int size : sizes) {
            const QImage image = IconDrawing::drawSvg(svg, QSize(size, size));
            const QString target
                = output.filePath(QStringLiteral("%1-%2.argb").arg(QFileInfo(svg).completeBaseName()).arg(size));
            QFile file(target);
            if (image.isNull() || !file.open(QIODevice::WriteOnly) || file.write(EmojiPicture::encode(image)) <= 0
                || !file.flush()) {
                std::fprintf(stderr, "%s: cannot draw %s into %s\n", argv[0], argv[i], qPrintable(target));
                return 1;
            }
        }
    }
    return 0;
}
