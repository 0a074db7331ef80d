// The faces the screens draw with are there offscreen: the embedded rounded
// face in every weight with Cyrillic, the monospaced countdown face, and the
// colour emoji reached by fallback from the rounded face.
#include "AppFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

class TestIconFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(AppFonts::registerAll(), QStringList());
        // Registering twice (a second engine, a test) adds nothing and fails nothing.
        QCOMPARE(AppFonts::registerAll(), QStringList());
    }

    void roundedFaceHasEveryWeight_data()
    {
        QTest::addColumn<int>("weight");
        QTest::newRow("regular") << int(QFont::Normal);
        QTest::newRow("medium") << int(QFont::Medium);
        QTest::newRow("semibold") << int(QFont::DemiBold);
        QTest::newRow("bold") << int(QFont::Bold);
        QTest::newRow("black") << int(QFont::Black);
    }

    void roundedFaceHasEveryWeight()
    {
        QFETCH(int, weight);
        QFont font(AppFonts::roundedFamily);
        font.setWeight(QFont::Weight(weight));
        const QFontInfo info(font);
        QCOMPARE(info.family(), AppFonts::roundedFamily);
        QCOMPARE(int(info.weight()), weight);

        const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Cyrillic);
        QVERIFY(raw.isValid());
        for (const QChar c : QStringLiteral("Запустить расписание 0123456789:"))
            QVERIFY2(raw.supportsCharacter(c), qPrintable(QString(c)));
    }

    void roundedDigitsHaveOneWidth()
    {
        // Countdowns in the rounded face must not jitter as digits change.
        const QFontMetricsF metrics(QFont(AppFonts::roundedFamily, 20));
        const qreal width = metrics.horizontalAdvance(QStringLiteral("0"));
        for (const QChar digit : QStringLiteral("123456789"))
            QCOMPARE(metrics.horizontalAdvance(digit), width);
    }

    void monoFaceDrawsCountdownsEvenly()
    {
        QFont font(AppFonts::monoFamily);
        font.setBold(true);
        QCOMPARE(QFontInfo(font).family(), AppFonts::monoFamily);
        const QFontMetricsF metrics(font);
        const qreal width = metrics.horizontalAdvance(QStringLiteral("0"));
        for (const QChar c : QStringLiteral("123456789:"))
            QCOMPARE(metrics.horizontalAdvance(c), width);
    }

    void applicationDefaultIsRounded()
    {
        AppFonts::applyApplicationDefault();
        QCOMPARE(QFontInfo(QGuiApplication::font()).family(), AppFonts::roundedFamily);
        const AppFonts exposed;
        QCOMPARE(exposed.property("rounded").toString(), AppFonts::roundedFamily);
        QCOMPARE(exposed.property("mono").toString(), AppFonts::monoFamily);
    }

    void emojiFallBackToColour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("party popper") << QStringLiteral("🎉");
        QTest::newRow("stopwatch without selector") << QStringLiteral("\u23F1 45 мин");
    }

    void emojiFallBackToColour()
    {
        QFETCH(QString, text);
        // Laid out in the rounded face, which has no emoji: fallback must reach
        // the colour emoji font, never a missing-glyph box.
        QTextLayout layout(text, QFont(AppFonts::roundedFamily, 28));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        bool emojiFontUsed = false;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            for (const quint32 glyph : run.glyphIndexes())
                QVERIFY2(glyph != 0, qPrintable(run.rawFont().familyName()));
            emojiFontUsed = emojiFontUsed || run.rawFont().familyName() == QStringLiteral("Noto Color Emoji");
        }
        QVERIFY(emojiFontUsed);
    }
};

QTEST_MAIN(TestIconFonts)
#include "test_icon_fonts.moc"
