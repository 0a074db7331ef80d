// The countdown ring's drawing: where the arc lies for a progress, that a zero
// progress leaves no dot, which end of the gradient lies where, and that a
// moving arc is drawn again as soon as, and only when, its end visibly moves.
#include "CountdownRing.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QTest>

#include <cmath>

namespace {

constexpr int side = 118; // a 100-point circle with an 18-point stroke around it
constexpr double radius = 50;

QImage draw(CountdownRing &ring)
{
    ring.setSize(QSizeF(side, side));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ring.paint(&painter);
    painter.end();
    return image;
}

// The pixel on the circle at a clock angle in degrees, clockwise from 12 o'clock,
// as the unrotated item draws it (its own 0 lies at 3 o'clock).
QColor onCircle(const QImage &image, double clockDegrees)
{
    const double radians = (clockDegrees - 90) * M_PI / 180;
    const int x = int(std::lround(side / 2.0 + radius * std::cos(radians)));
    const int y = int(std::lround(side / 2.0 + radius * std::sin(radians)));
    return image.pixelColor(x, y);
}

// Counts its drawings.
class CountingRing : public CountdownRing
{
public:
    void paint(QPainter *painter) override
    {
        ++paints;
        CountdownRing::paint(painter);
    }
    int paints = 0;
};

} // namespace

class CountdownRingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arcCoversItsShareClockwiseFromThreeOClock_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("paintedUpTo"); // clock degrees from 12, item unrotated

        QTest::newRow("a quarter") << 0.25 << 180.0;
        QTest::newRow("a half") << 0.5 << 270.0;
        QTest::newRow("almost all") << 0.97 << 90.0 + 0.97 * 360;
    }
    void arcCoversItsShareClockwiseFromThreeOClock()
    {
        QFETCH(double, progress);
        QFETCH(double, paintedUpTo);
        CountdownRing ring;
        ring.setLineWidth(18);
        ring.setGradientStartColor(Qt::red);
        ring.setGradientEndColor(Qt::red);
        ring.setProgress(progress);
        const QImage image = draw(ring);

        // Inside the arc (3 o'clock is 90 degrees from 12), clear of the round caps.
        for (double at = 90 + 15; at < paintedUpTo - 15; at += 10)
            QVERIFY2(onCircle(image, at).alpha() > 200, qPrintable(QStringLiteral("unpainted at %1").arg(at)));
        // Beyond it, clear of the caps.
        for (double at = paintedUpTo + 15; at < 90 + 360 - 15; at += 10)
            QVERIFY2(onCircle(image, at).alpha() == 0, qPrintable(QStringLiteral("painted at %1").arg(at)));
    }

    void zeroProgressDrawsOnlyTheTrack()
    {
        CountdownRing ring;
        ring.setLineWidth(18);
        ring.setGradientStartColor(Qt::red);
        ring.setGradientEndColor(Qt::red);
        ring.setProgress(0);
        QImage image = draw(ring);
        for (double at = 0; at < 360; at += 5)
            QCOMPARE(onCircle(image, at).alpha(), 0);

        ring.setTrackColor(Qt::blue);
        image = draw(ring);
        for (double at = 0; at < 360; at += 30)
            QCOMPARE(onCircle(image, at), QColor(Qt::blue));
    }

    void progressIsKeptWithinTheCircle()
    {
        CountdownRing ring;
        ring.setProgress(1.7);
        QCOMPARE(ring.progress(), 1.0);
        ring.setProgress(-0.2);
        QCOMPARE(ring.progress(), 0.0);
    }

    void gradientRunsAcrossTheCirclesFrame_data()
    {
        QTest::addColumn<CountdownRing::GradientDirection>("direction");
        QTest::addColumn<double>("startEndAt"); // clock degrees where the start colour lies
        QTest::addColumn<double>("endEndAt");

        QTest::newRow("top to bottom") << CountdownRing::TopToBottom << 0.0 << 180.0;
        QTest::newRow("top-leading to bottom-trailing") << CountdownRing::TopLeadingToBottomTrailing << 315.0 << 135.0;
    }
    void gradientRunsAcrossTheCirclesFrame()
    {
        QFETCH(CountdownRing::GradientDirection, direction);
        QFETCH(double, startEndAt);
        QFETCH(double, endEndAt);
        CountdownRing ring;
        ring.setLineWidth(18);
        ring.setGradientStartColor(Qt::red);
        ring.setGradientEndColor(Qt::blue);
        ring.setGradientDirection(direction);
        ring.setProgress(1);
        const QImage image = draw(ring);

        const QColor nearStart = onCircle(image, startEndAt);
        const QColor nearEnd = onCircle(image, endEndAt);
        QVERIFY2(nearStart.red() > nearStart.blue(), qPrintable(nearStart.name()));
        QVERIFY2(nearEnd.blue() > nearEnd.red(), qPrintable(nearEnd.name()));
    }

    // The overlay's ring (a 230-point circle under an 18-point stroke) stepped
    // frame by frame as its linear animation does over one second.
    void drawnAgainOnlyWhenTheArcsEndVisiblyMoves_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("perFrame");
        QTest::addColumn<int>("frames");

        // About a quarter of a pixel in the whole second: a few drawings, not sixty.
        QTest::newRow("45-minute lesson") << 0.3 << 1.0 / 2700 / 60 << 60;
        // Over a thirty-second of a pixel on every frame: drawn on every frame.
        QTest::newRow("5-minute break") << 0.3 << 1.0 / 300 / 60 << 60;
        QTest::newRow("a jump, as while hidden") << 0.3 << 0.2 << 1;
        QTest::newRow("the arc appears") << 0.0 << 1e-6 << 1;
        QTest::newRow("the circle closes") << 1 - 1e-6 << 1e-6 << 1;
        QTest::newRow("the arc vanishes") << 1e-6 << -1e-6 << 1;
    }
    void drawnAgainOnlyWhenTheArcsEndVisiblyMoves()
    {
        QFETCH(double, from);
        QFETCH(double, perFrame);
        QFETCH(int, frames);
        QQuickWindow window;
        window.resize(300, 300);
        auto *ring = new CountingRing;
        ring->setParent(&window); // the window owns it
        ring->setParentItem(window.contentItem());
        ring->setSize(QSizeF(248, 248));
        ring->setLineWidth(18);
        ring->setTrackColor(Qt::gray);
        ring->setProgress(from);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grabWindow(); // the first drawing
        QCOMPARE_GE(ring->paints, 1);

        const double pixelsPerProgress = M_PI * 230 * window.effectiveDevicePixelRatio();
        double drawnAt = ring->progress();
        int expected = 0;
        ring->paints = 0;
        for (int frame = 1; frame <= frames; ++frame) {
            ring->setProgress(from + frame * perFrame);
            window.grabWindow(); // a frame: draws the ring if it asked to be drawn
            const bool crossed = (drawnAt <= 0) != (ring->progress() <= 0) || (drawnAt >= 1) != (ring->progress() >= 1);
            if (crossed || std::abs(ring->progress() - drawnAt) * pixelsPerProgress >= CountdownRing::visibleStep) {
                ++expected;
                drawnAt = ring->progress();
            }
            QCOMPARE(ring->paints, expected);
            // What is shown never lags behind the value by a visible amount.
            QVERIFY(std::abs(ring->progress() - drawnAt) * pixelsPerProgress < CountdownRing::visibleStep);
        }
        if (perFrame * pixelsPerProgress >= CountdownRing::visibleStep || frames == 1)
            QCOMPARE(ring->paints, frames);
        else
            QCOMPARE_LE(ring->paints,
                        int(std::ceil(frames * perFrame * pixelsPerProgress / CountdownRing::visibleStep)));
    }

    // Anything else about the ring still draws it at once, however small the arc's move.
    void otherChangesDrawAtOnce()
    {
        QQuickWindow window;
        window.resize(300, 300);
        auto *ring = new CountingRing;
        ring->setParent(&window); // the window owns it
        ring->setParentItem(window.contentItem());
        ring->setSize(QSizeF(248, 248));
        ring->setProgress(0.4);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grabWindow();
        ring->paints = 0;
        ring->setProgress(0.4 + 1e-7);
        ring->setGradientEndColor(Qt::blue);
        window.grabWindow();
        QCOMPARE(ring->paints, 1);
    }
};

QTEST_MAIN(CountdownRingTest)

#include "test_countdown_ring.moc"
