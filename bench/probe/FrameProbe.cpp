// Preloaded into a Qt Quick program; driven by environment variables:
//   BENCH_PROBE_OUT           file that receives one line per event, each with
//                             the CLOCK_MONOTONIC time in nanoseconds;
//   BENCH_PROBE_MODE          "first-frame": report the first frame and end the
//                             process at once (start-up time and its memory);
//                             "run": report the first frame and keep running;
//                             "hide": as "run", and hide every window
//                             BENCH_PROBE_HIDE_AFTER_MS after the first frame;
//                             "screenshot": grab the window once its first
//                             frame is drawn, save it to BENCH_PROBE_SCREENSHOT
//                             (PNG) and end the process;
//   BENCH_PROBE_REPORT_AFTER_MS  in "run" and "hide": how long after the first
//                             frame (or the hiding) to report the frames drawn
//                             since then.
//
// The probe costs one event filter and one connection per window, the same in
// every program it is loaded into.
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QObject>
#include <QQuickWindow>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

int envMilliseconds(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

class FrameProbe : public QObject
{
public:
    FrameProbe()
        : m_mode(qEnvironmentVariable("BENCH_PROBE_MODE", QStringLiteral("first-frame")))
        , m_out(std::fopen(qgetenv("BENCH_PROBE_OUT").constData(), "a"))
    {
    }

    void report(const char *event, long long value = -1)
    {
        if (!m_out)
            return;
        if (value >= 0)
            std::fprintf(m_out, "%s %lld %lld\n", event, monotonicNanoseconds(), value);
        else
            std::fprintf(m_out, "%s %lld\n", event, monotonicNanoseconds());
        std::fflush(m_out);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Expose) {
            auto *window = qobject_cast<QQuickWindow *>(watched);
            if (window && !window->property("benchProbeWatched").toBool()) {
                window->setProperty("benchProbeWatched", true);
                watch(window);
            }
        }
        return false;
    }

private:
    void watch(QQuickWindow *window)
    {
        // frameSwapped may come from the render thread: count there, act on the main thread.
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this, window] {
                m_frames.fetch_add(1, std::memory_order_relaxed);
                if (m_sawFirstFrame.exchange(true))
                    return;
                report("first-frame");
                if (m_mode == QStringLiteral("first-frame"))
                    std::_Exit(0); // no teardown: only the way to the first frame is measured
                QMetaObject::invokeMethod(
                    qApp, [this, window] { afterFirstFrame(window); }, Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    }

    void afterFirstFrame(QQuickWindow *window)
    {
        if (m_mode == QStringLiteral("screenshot")) {
            // The scene as the first frame drew it: nothing has changed since.
            const bool saved = window->grabWindow().save(qEnvironmentVariable("BENCH_PROBE_SCREENSHOT"), "PNG");
            report(saved ? "screenshot" : "screenshot-failed");
            std::_Exit(saved ? 0 : 1);
        }
        const int reportAfter = envMilliseconds("BENCH_PROBE_REPORT_AFTER_MS", -1);
        if (m_mode != QStringLiteral("hide")) {
            startCounting(reportAfter);
            return;
        }
        QTimer::singleShot(envMilliseconds("BENCH_PROBE_HIDE_AFTER_MS", 2000), qApp, [this, reportAfter] {
            const QWindowList windows = QGuiApplication::topLevelWindows();
            for (QWindow *window : windows)
                window->hide();
            report("hidden", windows.size());
            startCounting(reportAfter);
        });
    }

    void startCounting(int reportAfter)
    {
        m_frames.store(0);
        if (reportAfter >= 0)
            QTimer::singleShot(reportAfter, qApp, [this] { report("frames", m_frames.load()); });
    }

    QString m_mode;
    std::FILE *m_out;
    std::atomic<long long> m_frames{0};
    std::atomic<bool> m_sawFirstFrame{false};
};

void installProbe()
{
    if (!qEnvironmentVariableIsSet("BENCH_PROBE_OUT"))
        return;
    auto *probe = new FrameProbe; // lives as long as the process
    QCoreApplication::instance()->installEventFilter(probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
