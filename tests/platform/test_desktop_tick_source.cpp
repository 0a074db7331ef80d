// The real repeating timer on the main event loop: an immediate first tick, a
// steady period without drift, ticks missed while the loop was busy skipped,
// and cancels from anywhere on its thread, including its own handler.
#include "platform/desktop/EventLoopTickSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <vector>

namespace {

// Tick moments in milliseconds since the log was made.
struct TickLog
{
    std::vector<qint64> atMs;
    std::vector<QThread *> threads;
    QElapsedTimer clock;

    TickLog() { clock.start(); }
    void record()
    {
        atMs.push_back(clock.elapsed());
        threads.push_back(QThread::currentThread());
    }
    int count() const { return int(atMs.size()); }
};

} // namespace

class TestDesktopTickSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstTickAtOnceThenEveryPeriodOnTheLoop()
    {
        EventLoopTickSource source;
        TickLog log;
        auto timer = source.startRepeating(0.2, [&] { log.record(); });
        QCOMPARE(log.count(), 0); // never from inside the start

        QTRY_COMPARE_WITH_TIMEOUT(log.count(), 1, 200);
        QVERIFY2(log.atMs[0] < 50, qPrintable(QString::number(log.atMs[0])));
        QCOMPARE(log.threads[0], QCoreApplication::instance()->thread());

        QTRY_COMPARE_WITH_TIMEOUT(log.count(), 6, 2000);
        timer->cancel();
        // On the schedule from the first tick: the fifth period ends at 1000 ms
        // after it, give or take the loop's lateness, never early.
        const qint64 fifth = log.atMs[5] - log.atMs[0];
        QVERIFY2(fifth >= 999 && fifth <= 1150, qPrintable(QString::number(fifth)));
        const int afterCancel = log.count();
        QTest::qWait(300);
        QCOMPARE(log.count(), afterCancel);
        timer->cancel(); // twice is harmless
    }

    void destroyingTheHandleCancels()
    {
        EventLoopTickSource source;
        TickLog log;
        auto timer = source.startRepeating(0.02, [&] { log.record(); });
        QTRY_VERIFY_WITH_TIMEOUT(log.count() >= 2, 1000);
        timer.reset();
        const int afterReset = log.count();
        QTest::qWait(80);
        QCOMPARE(log.count(), afterReset);
    }

    void cancelFromInsideTheHandler()
    {
        EventLoopTickSource source;
        TickLog log;
        std::unique_ptr<RepeatingTimer> timer;
        timer = source.startRepeating(0.02, [&] {
            log.record();
            if (log.count() == 3)
                timer->cancel();
        });
        QTRY_COMPARE_WITH_TIMEOUT(log.count(), 3, 1000);
        QTest::qWait(80);
        QCOMPARE(log.count(), 3);
    }

    void destroyedFromInsideAPostedTick()
    {
        // The tracker's handler posts each tick; the posted work may drop the
        // timer while later ticks are due.
        EventLoopTickSource source;
        int handled = 0;
        std::unique_ptr<RepeatingTimer> timer;
        QObject context;
        timer = source.startRepeating(0.005, [&] {
            QMetaObject::invokeMethod(
                &context,
                [&] {
                    if (++handled == 5)
                        timer.reset();
                },
                Qt::QueuedConnection);
        });
        QTRY_VERIFY_WITH_TIMEOUT(!timer, 2000);
        QTest::qWait(50);
        QCOMPARE(handled, 5);
    }

    void busyLoopSkipsMissedTicksInsteadOfBursting()
    {
        EventLoopTickSource source;
        TickLog log;
        auto timer = source.startRepeating(0.02, [&] {
            log.record();
            if (log.count() == 1)
                QThread::msleep(110); // the loop is held up for five periods
        });
        QTRY_VERIFY_WITH_TIMEOUT(log.count() >= 3, 1000);
        timer->cancel();
        // Tick 2 comes once the loop is free again; without skipping, the
        // missed ones would follow it at once. Tick 3 keeps the schedule: a
        // whole number of periods after tick 1.
        const qint64 late = log.atMs[1] - log.atMs[0];
        QVERIFY2(late >= 110 && late <= 150, qPrintable(QString::number(late)));
        QVERIFY2(log.atMs[2] - log.atMs[1] >= 5, qPrintable(QString::number(log.atMs[2] - log.atMs[1])));
        const qint64 offSchedule = (log.atMs[2] - log.atMs[0]) % 20;
        QVERIFY2(offSchedule <= 8, qPrintable(QString::number(offSchedule)));
    }
};

QTEST_GUILESS_MAIN(TestDesktopTickSource)
#include "test_desktop_tick_source.moc"
