// The real repeating timer: its own thread, an immediate first tick, a steady
// period, and a cancel that stops it from anywhere without deadlock.
#include "platform/desktop/ThreadTickSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Collects tick moments from the timer thread.
struct TickLog
{
    std::mutex mutex;
    std::condition_variable ticked;
    std::vector<qint64> atMs; // since the log's clock started
    std::vector<QThread *> threads;
    QElapsedTimer clock;

    TickLog() { clock.start(); }

    void record()
    {
        std::lock_guard lock(mutex);
        atMs.push_back(clock.elapsed());
        threads.push_back(QThread::currentThread());
        ticked.notify_all();
    }
    bool waitForCount(size_t count, std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(mutex);
        return ticked.wait_for(lock, timeout, [&] { return atMs.size() >= count; });
    }
    size_t count()
    {
        std::lock_guard lock(mutex);
        return atMs.size();
    }
};

} // namespace

class TestDesktopTickSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstTickAtOnceOffTheMainThreadThenEverySecond()
    {
        ThreadTickSource source;
        TickLog log;
        auto timer = source.startRepeating(1.0, [&] { log.record(); });

        QVERIFY(log.waitForCount(1, 200ms));
        QVERIFY2(log.atMs[0] < 50, qPrintable(QString::number(log.atMs[0])));
        QVERIFY(log.threads[0] != QCoreApplication::instance()->thread());

        QVERIFY(log.waitForCount(2, 1200ms));
        const qint64 period = log.atMs[1] - log.atMs[0];
        QVERIFY2(period >= 990 && period <= 1100, qPrintable(QString::number(period)));
        QCOMPARE(log.threads[1], log.threads[0]);

        timer->cancel();
        const size_t afterCancel = log.count();
        QThread::msleep(50);
        QCOMPARE(log.count(), afterCancel);
    }

    void cancelStopsTicksAndIsSafeTwice()
    {
        ThreadTickSource source;
        TickLog log;
        auto timer = source.startRepeating(0.02, [&] { log.record(); });
        QVERIFY(log.waitForCount(3, 1000ms));
        timer->cancel();
        const size_t afterCancel = log.count();
        QThread::msleep(80);
        QCOMPARE(log.count(), afterCancel);
        timer->cancel();
    }

    void destroyingTheHandleCancels()
    {
        ThreadTickSource source;
        TickLog log;
        auto timer = source.startRepeating(0.02, [&] { log.record(); });
        QVERIFY(log.waitForCount(2, 1000ms));
        timer.reset();
        const size_t afterReset = log.count();
        QThread::msleep(80);
        QCOMPARE(log.count(), afterReset);
    }

    void cancelFromInsideTheHandler()
    {
        ThreadTickSource source;
        TickLog log;
        std::unique_ptr<RepeatingTimer> timer;
        std::mutex handleMutex;
        std::unique_lock holdUntilStored(handleMutex);
        timer = source.startRepeating(0.02, [&] {
            log.record();
            if (log.count() == 3) {
                std::lock_guard lock(handleMutex);
                timer->cancel();
            }
        });
        holdUntilStored.unlock();
        QVERIFY(log.waitForCount(3, 1000ms));
        QThread::msleep(80);
        QCOMPARE(log.count(), size_t(3));
        timer.reset(); // the handle outlives its detached thread safely
    }

    void cancelFromThePostTargetWhileTicksKeepPosting()
    {
        // The tracker's handler posts every tick to the main thread; the main
        // thread cancels while ticks are still arriving.
        ThreadTickSource source;
        std::atomic<int> posted = 0;
        std::atomic<int> handled = 0;
        std::unique_ptr<RepeatingTimer> timer;
        QObject context;
        timer = source.startRepeating(0.005, [&] {
            ++posted;
            QMetaObject::invokeMethod(
                &context,
                [&] {
                    if (++handled == 5)
                        timer->cancel();
                },
                Qt::QueuedConnection);
        });
        QTRY_VERIFY_WITH_TIMEOUT(handled >= 5, 2000);
        const int postedAtCancel = posted;
        QThread::msleep(50);
        QCOMPARE(posted.load(), postedAtCancel);
        QCoreApplication::processEvents();
    }

    void slowHandlerSkipsMissedTicksInsteadOfBursting()
    {
        ThreadTickSource source;
        TickLog log;
        auto timer = source.startRepeating(0.02, [&] {
            log.record();
            if (log.count() == 1)
                QThread::msleep(110); // overruns five periods
        });
        QVERIFY(log.waitForCount(3, 1000ms));
        timer->cancel();
        // Without skipping, ticks 2.. would follow one another at once.
        QVERIFY2(log.atMs[2] - log.atMs[1] >= 15, qPrintable(QString::number(log.atMs[2] - log.atMs[1])));
    }
};

QTEST_GUILESS_MAIN(TestDesktopTickSource)
#include "test_desktop_tick_source.moc"
