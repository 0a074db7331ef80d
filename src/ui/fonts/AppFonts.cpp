#include "AppFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {

const QStringList embeddedFaces{
    QStringLiteral(":/korvalo/fonts/Nunito-Regular.ttf"),
    QStringLiteral(":/korvalo/fonts/Nunito-Medium.ttf"),
    QStringLiteral(":/korvalo/fonts/Nunito-SemiBold.ttf"),
    QStringLiteral(":/korvalo/fonts/Nunito-Bold.ttf"),
    QStringLiteral(":/korvalo/fonts/Nunito-ExtraBold.ttf"),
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
            if (QFontDatabase::addApplicationFont(face) < 0)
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
