// The "icon" image provider: every system icon name the screens use has an
// embedded picture, tinting recolours only the icon's shape, and an unknown
// name draws nothing.
#include "EmojiPicture.h"
#include "IconImageProvider.h"
#include "IconNames.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>

namespace {

// Pixels with any coverage, and whether every one of them has the colour.
struct Coverage
{
    // Counts every pixel with any coverage at all, however faint, so a picture that draws nothing
    // leaves this at zero.
    int painted = 0;
    // Counts only pixels above half coverage whose red, green or blue differs from the expected
    // colour by more than 3, so a zero here means the solid parts all carry the colour.
    int offColour = 0;
};

// Counts painted pixels and off-colour pixels in one pass. Faint edge pixels, at alpha 128 or
// less, are counted as painted but never checked for colour, because un-premultiplying them
// magnifies rounding.
Coverage coverage(const QImage &image, const QColor &expected)
{
    Coverage result;
    // Converting to non-premultiplied ARGB32 lets each pixel's channels be compared directly with
    // the expected colour, whatever its coverage.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QColor pixel = argb.pixelColor(x, y);
            if (pixel.alpha() == 0)
                continue;
            ++result.painted;
            // Anti-aliased edges keep the hue; allow rounding of the un-premultiplied value.
            if (pixel.alpha() > 128
                && (qAbs(pixel.red() - expected.red()) > 3 || qAbs(pixel.green() - expected.green()) > 3
                    || qAbs(pixel.blue() - expected.blue()) > 3))
                ++result.offColour;
        }
    }
    return result;
}

} // namespace

// QTest runs each private slot in turn; a slot ending in _data supplies the rows for the test slot
// of the same name.
class TestIconProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One row per icon name, tagged with the name itself, so a failure names the icon.
    void everyNameUsedOnScreenHasAPicture_data()
    {
        QTest::addColumn<QString>("name");
        // Every system icon name the screens draw, lesson icons included.
        const char *const names[] = {"book.fill",
                                     "books.vertical.fill",
                                     "pencil",
                                     "ruler.fill",
                                     "triangle.fill",
                                     "desktopcomputer",
                                     "leaf.fill",
                                     "flask.fill",
                                     "globe.europe.africa.fill",
                                     "music.note",
                                     "paintpalette.fill",
                                     "figure.run",
                                     "exclamationmark.shield.fill",
                                     "brain.head.profile",
                                     "cup.and.saucer.fill",
                                     "chevron.up",
                                     "chevron.down",
                                     "trash.fill",
                                     "info.circle",
                                     "gearshape",
                                     "exclamationmark.triangle.fill",
                                     "calendar.badge.plus",
                                     "plus",
                                     "bolt.fill",
                                     "bell.badge.fill",
                                     "arrow.up.arrow.down.square.fill",
                                     "calendar.badge.exclamationmark",
                                     "face.smiling.fill",
                                     "arrow.right.circle.fill",
                                     "hourglass.badge.plus",
                                     "clock.fill"};
        for (const char *name : names)
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyNameUsedOnScreenHasAPicture()
    {
        QFETCH(QString, name);
        // Each name must be in the table, have an existing resource, and that resource must parse
        // as SVG, before its drawing is checked.
        QVERIFY(IconNames::systemNames().contains(name));
        const QString path = IconNames::resourcePath(name);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QVERIFY(QSvgRenderer(path).isValid());

        // Drawn in black at 32 by 32, which is 1024 pixels. Only the painted count matters here;
        // more than 20 rules out an empty or nearly empty picture.
        const Coverage drawn = coverage(IconImageProvider::render(name, QColor(Qt::black), QSize(32, 32)), Qt::black);
        QVERIFY2(drawn.painted > 20, "the picture draws almost nothing");
    }

    void everyTableEntryIsEmbedded()
    {
        // The build packs the pictures the table names; a name repeated or a
        // picture left out of the resources would otherwise draw nothing, silently.
        const QStringList names = IconNames::systemNames();
        // A repeated name shrinks the set but not the list: 31 names with one repeat give a set of
        // 30, and the sizes differ.
        QCOMPARE(names.size(), QSet<QString>(names.begin(), names.end()).size());
        for (const QString &name : names)
            QVERIFY2(QFile::exists(IconNames::resourcePath(name)), qPrintable(name));
    }

    // The first screen's icons come drawn from the build. They must be the
    // pixels drawing the SVG now gives, tinted or not, or the screen would
    // change with the build: compared with a drawing made in one pass, SVG
    // and tint on one painter.
    void iconsDrawnAheadAreTheSameAsDrawnNow()
    {
        // Every pre-drawn file is named name-size.argb. The sizes found across all files are
        // collected, so every table name is then checked at every size any drawn file uses.
        const QDir drawnDir(QStringLiteral(":/korvalo/icons/drawn"));
        const QStringList drawn = drawnDir.entryList(QDir::Files);
        QVERIFY(!drawn.isEmpty());
        QSet<QString> sizes;
        for (const QString &file : drawn) {
            // The greedy name part lets names hold dashes. For example, "a-b-32.argb" gives "a-b"
            // and "32".
            const QRegularExpressionMatch match
                = QRegularExpression(QStringLiteral("^(.+)-(\\d+)\\.argb$")).match(file);
            QVERIFY2(match.hasMatch(), qPrintable(file));
            // The second capture is the size digits, so "book.fill-32.argb" adds "32".
            sizes.insert(match.captured(2));
        }
        const QColor tint(0x12, 0x9a, 0x4e);
        for (const QString &name : IconNames::systemNames()) {
            for (const QString &sizeText : sizes) {
                const QSize size(sizeText.toInt(), sizeText.toInt());
                const QString path = IconNames::drawnResourcePath(name, size.width());
                QVERIFY2(QFile::exists(path), qPrintable(path));
                // An invalid QColor stands for the untinted drawing, so each icon is compared both
                // tinted and plain.
                for (const QColor &colour : {tint, QColor()}) {
                    QImage reference(size, QImage::Format_ARGB32_Premultiplied);
                    reference.fill(Qt::transparent);
                    QPainter painter(&reference);
                    // Antialiased SVG on a transparent image. Then SourceIn recolours only the
                    // pixels the SVG covered and keeps their alpha, so the tint follows the shape.
                    painter.setRenderHint(QPainter::Antialiasing);
                    QSvgRenderer(IconNames::resourcePath(name)).render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
                    if (colour.isValid()) {
                        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
                        painter.fillRect(reference.rect(), colour);
                    }
                    painter.end();
                    const QImage shown = IconImageProvider::render(name, colour, size);
                    // Formats are compared first, so a format mismatch is reported as such rather
                    // than as differing pixels.
                    QCOMPARE(shown.format(), reference.format());
                    // Exact equality, with no tolerance: any pixel differing between the
                    // drawn-ahead icon and the one-pass drawing fails.
                    QVERIFY2(shown == reference, qPrintable(path + u' ' + colour.name()));
                }
            }
        }
    }

    // Each id is what the provider receives: a name, optionally followed by a ?color= query.
    void unknownNameDrawsNothing_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("unknown, sized") << QStringLiteral("no.such.icon?color=%23ff0000") << QSize(40, 40)
                                        << QSize(40, 40);
        // With no size requested, the provider falls back to 24 by 24.
        QTest::newRow("unknown, no size") << QStringLiteral("sparkles") << QSize() << QSize(24, 24);
        // Nothing before the '?' means an empty name, which is still unknown.
        QTest::newRow("empty name") << QStringLiteral("?color=%23ff0000") << QSize(16, 16) << QSize(16, 16);
        // Lookup is case-sensitive, so a known name in other case draws nothing.
        QTest::newRow("case differs") << QStringLiteral("Book.Fill") << QSize(16, 16) << QSize(16, 16);
    }

    void unknownNameDrawsNothing()
    {
        QFETCH(QString, id);
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        IconImageProvider provider;
        QSize size;
        // Any warning logged during the request fails the test, so an unknown name must be handled
        // quietly.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        const QImage image = provider.requestImage(id, &size, requested);
        QCOMPARE(image.size(), expected);
        QCOMPARE(size, expected);
        // Zero painted pixels means the image is wholly transparent.
        QCOMPARE(coverage(image, Qt::black).painted, 0);
    }

    void tintColourFillsTheShape_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QColor>("colour");
        // The colour may arrive percent-encoded, with %23 for '#', or already decoded; both must
        // give the same tint.
        QTest::newRow("percent-encoded") << QStringLiteral("trash.fill?color=%23ff3b30") << QColor(0xff, 0x3b, 0x30);
        QTest::newRow("already decoded") << QStringLiteral("chevron.up?color=#007aff") << QColor(0x00, 0x7a, 0xff);
        QTest::newRow("white") << QStringLiteral("clock.fill?color=%23ffffff") << QColor(Qt::white);
    }

    void tintColourFillsTheShape()
    {
        QFETCH(QString, id);
        QFETCH(QColor, colour);
        IconImageProvider provider;
        QSize size;
        const QImage image = provider.requestImage(id, &size, QSize(48, 48));
        QCOMPARE(size, QSize(48, 48));
        const Coverage tinted = coverage(image, colour);
        // More than 50 of the 2304 pixels at 48 by 48 must be painted, and none of the solid ones
        // may stray from the tint.
        QVERIFY(tinted.painted > 50);
        QCOMPARE(tinted.offColour, 0);
        // The shape stays a shape: its corners are not painted over.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }

    void colourPictureKeepsItsColours_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("requested");
        // A non-square size is kept as asked, not squared.
        QTest::newRow("stopwatch at 13 x 12") << QStringLiteral("emoji.stopwatch") << QSize(13, 12);
        QTest::newRow("stopwatch, a tint asked") << QStringLiteral("emoji.stopwatch?color=%23ff0000") << QSize(26, 24);
        // A zero width takes the height for both sides, so 0 by 40 becomes 40 by 40.
        QTest::newRow("stopwatch, one side") << QStringLiteral("emoji.stopwatch") << QSize(0, 40);
    }

    void colourPictureKeepsItsColours()
    {
        QFETCH(QString, id);
        QFETCH(QSize, requested);
        // Strips any ?color= query, leaving the bare picture name for the table lookups.
        const QString name = id.section(QLatin1Char('?'), 0, 0);
        QVERIFY(IconNames::pictureNames().contains(name));
        QVERIFY2(QFile::exists(IconNames::pictureResourcePath(name)), qPrintable(name));
        // A colour picture has no SVG resource path; resourcePath gives empty for it.
        QVERIFY(IconNames::resourcePath(name).isEmpty());

        IconImageProvider provider;
        QSize size;
        const QImage image = provider.requestImage(id, &size, requested);
        // For example, 13 by 12 stays 13 by 12, while 0 by 40 becomes 40 by 40.
        const QSize expected = requested.width() > 0 ? requested : QSize(requested.height(), requested.height());
        QCOMPARE(image.size(), expected);
        QCOMPARE(size, expected);
        // Painted in several colours of its own, never filled with the tint,
        // and properly premultiplied (no colour brighter than its coverage).
        QSet<QRgb> colours;
        int painted = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 0)
                    continue;
                ++painted;
                // In premultiplied form no channel can exceed alpha, so a larger channel shows the
                // data was stored un-premultiplied.
                QVERIFY(qRed(pixel) <= qAlpha(pixel) && qGreen(pixel) <= qAlpha(pixel)
                        && qBlue(pixel) <= qAlpha(pixel));
                // Only opaque pixels count as distinct colours, so blended edges cannot inflate
                // the count past 5.
                if (qAlpha(pixel) == 255)
                    colours.insert(pixel);
            }
        }
        // More than a third must be painted. At 13 by 12 that means more than 52 of 156 pixels.
        QVERIFY(painted > image.width() * image.height() / 3);
        QVERIFY(colours.size() > 5);
        QVERIFY(!colours.contains(qRgb(255, 0, 0)));
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    }

    void pictureSurvivesItsStoredForm()
    {
        QImage picture(5, 3, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        // This value is already valid premultiplied data, since every channel is at most its alpha
        // of 40.
        picture.setPixel(0, 0, qRgba(10, 20, 30, 40));
        picture.setPixel(4, 2, qRgba(200, 100, 50, 255));
        // qPremultiply turns a half-covered pure red into its premultiplied form, so the stored
        // value stays valid.
        picture.setPixel(2, 1, qPremultiply(qRgba(255, 0, 0, 128)));
        const QByteArray stored = EmojiPicture::encode(picture);
        // 8 header bytes plus 4 bytes for each of the 15 pixels: 8 + 60 = 68.
        QCOMPARE(stored.size(), 8 + 5 * 3 * 4);
        // The round trip must give back an image equal to the original, pixel for pixel.
        QCOMPARE(EmojiPicture::decode(stored), picture);
    }

    void brokenStoredPictureReadsAsNothing_data()
    {
        QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
        picture.fill(qRgba(1, 2, 3, 4));
        // A valid 4 by 4 encoding of 8 + 64 = 72 bytes, from which each broken form below is
        // derived.
        const QByteArray whole = EmojiPicture::encode(picture);
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << whole.left(8);
        // The length must match the header exactly: one byte short and one byte over are both
        // rejected.
        QTest::newRow("one byte short") << whole.chopped(1);
        QTest::newRow("one byte over") << whole + QByteArray(1, '\0');
        QByteArray zeroWide = whole;
        zeroWide[0] = 0;
        QTest::newRow("no width") << zeroWide;
        QByteArray huge = whole;
        huge[3] = char(0x7f);
        QTest::newRow("absurd width") << huge;
    }

    void brokenStoredPictureReadsAsNothing()
    {
        QFETCH(QByteArray, data);
        // Every broken input must give a null image, never a partial one.
        QVERIFY(EmojiPicture::decode(data).isNull());
    }

    void oneSideGivenMakesASquare()
    {
        IconImageProvider provider;
        QSize size;
        // A zero width takes the height, giving 30 by 30. In the next check a negative height is
        // treated as missing too, and 20 by -1 gives 20 by 20.
        QCOMPARE(provider.requestImage(QStringLiteral("plus"), &size, QSize(0, 30)).size(), QSize(30, 30));
        QCOMPARE(size, QSize(30, 30));
        QCOMPARE(provider.requestImage(QStringLiteral("plus"), &size, QSize(20, -1)).size(), QSize(20, 20));
    }
};

// Creates the application object and runs every private slot in order.
QTEST_MAIN(TestIconProvider)
#include "test_icon_provider.moc"
