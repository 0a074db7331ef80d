#include "AppFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>

namespace {

const QStringList embeddedFaces{
    QStringLiteral(":/korvalo/fonts/Nunito-Regular.ttf"),  QStringLiteral(":/korvalo/fonts/Nunito-Medium.ttf"),
    QStringLiteral(":/korvalo/fonts/Nunito-SemiBold.ttf"), QStringLiteral(":/korvalo/fonts/Nunito-Bold.ttf"),
    QStringLiteral(":/korvalo/fonts/Nunito-Black.ttf"),
};

// fonts-noto-mono; fontconfig normally lists these already.
const QStringList systemMonoFaces{
    QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansMono-Regular.ttf"),
    QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansMono-Bold.ttf"),
};

} // namespace

QStringList AppFonts::registerAll()
{
    static const QStringList failures = [] {
        QStringList failed;
        for (const QString &face : embeddedFaces) {
            // The faces are stored uncompressed in the program, so they are
            // registered in place: only the pages the font code reads come
            // into memory, and no copy of them goes on the heap.
            const QResource resource(face);
            const QByteArray data = resource.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size()))
                : resource.uncompressedData();
            if (data.isEmpty() || QFontDatabase::addApplicationFontFromData(data) < 0)
                failed.append(face);
        }
        if (!QFontDatabase::hasFamily(monoFamily)) {
            for (const QString &face : systemMonoFaces) {
                if (!QFile::exists(face) || QFontDatabase::addApplicationFont(face) < 0)
                    failed.append(face);
            }
        }
        return failed;
    }();
    return failures;
}

void AppFonts::applyApplicationDefault()
{
    QFont font = QGuiApplication::font();
    font.setFamilies({roundedFamily});
    QGuiApplication::setFont(font);
}
