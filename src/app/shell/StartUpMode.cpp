#include "StartUpMode.h"

#include "AppearanceMonitor.h"
#include "CommandLine.h"
#include "DemoWeek.h"
#include "VolatileSettingsStore.h"
#include "WhenTrue.h"

#include "app/AutoStartScheduler.h"
#include "app/BackgroundLife.h"
#include "app/ContentView.h"
#include "model/ScheduleJson.h"
#include "model/ScheduleStore.h"
#include "platform/Clock.h"
#include "platform/ConsoleLog.h"
#include "platform/desktop/IniSettingsStore.h"

#include <QCoreApplication>
#include <QQuickWindow>

#include <cstdio>
#include <functional>

namespace {

// The demo's sample week, written into memory as the stored form so the store
// loads it exactly as it would load the user's week.
std::unique_ptr<SettingsStore> demoSettings(const Clock &clock, ConsoleLog &log)
{
    auto settings = std::make_unique<VolatileSettingsStore>();
    const ScheduleJson::EncodeResult encoded = ScheduleJson::encodeWeek(demoWeek(clock.now()));
    if (encoded.bytes)
        settings->setData(ScheduleStore::saveKey, *encoded.bytes);
    else
        log.line(QStringLiteral("Failed to encode schedules: ") + encoded.error);
    return settings;
}

// Runs `action` once the tracking overlay has slid fully in over the editor:
// the window builds it just after the first frame, and it slides in when
// tracking starts. At once when no overlay is on its way.
void whenOverlayInPlace(QQuickWindow *window, const std::function<void()> &action)
{
    const bool watching = WhenTrue::run(window, "overlayReady", [window, action] {
        QObject *overlay = window->findChild<QObject *>(QStringLiteral("trackingOverlay"));
        if (!overlay || !overlay->property("shown").toBool() || !WhenTrue::run(overlay, "covering", action))
            action();
    });
    if (!watching)
        action();
}

} // namespace

StartUpMode::StartUpMode(const CommandLine &commandLine)
    : m_demo(commandLine.demo())
    , m_background(commandLine.background())
    , m_screenshotPath(commandLine.screenshotPath())
{
}

std::unique_ptr<SettingsStore> StartUpMode::makeSettings(const QString &settingsPath, const QString &unreadableCopies,
                                                         Clock &clock, ConsoleLog &log) const
{
    if (m_demo)
        return demoSettings(clock, log);
    return std::make_unique<IniSettingsStore>(settingsPath, unreadableCopies, clock, log);
}

LoginAutostart &StartUpMode::loginAutostart(LoginAutostart &desktop, LoginAutostart &inMemory) const
{
    return isSessionApp() ? desktop : inMemory;
}

std::optional<int> StartUpMode::begin(QQuickWindow *window, const StartUpParts &parts) const
{
    if (m_background) {
        parts.life.startedWithoutWindow();
        if (!parts.autoStart.enabled()) {
            std::fprintf(stderr,
                         "korvalo: nothing to do in the background: the school day does not start by "
                         "itself (switch it on in Настройки)\n");
            return 0;
        }
    }
    // Today's day may be due already (a login after the first bell).
    if (isSessionApp())
        parts.autoStart.decide();

    if (m_demo) {
        // The window builds the overlay just after its first frame; the demo's
        // day starts once it is there, so it slides in as when the user starts.
        ContentView &contentView = parts.contentView;
        if (!WhenTrue::run(window, "overlayReady", [&contentView] { contentView.startDayTracking(); }))
            contentView.startDayTracking();
    }

    if (m_screenshotPath)
        takeScreenshot(window, parts);
    return std::nullopt;
}

void StartUpMode::takeScreenshot(QQuickWindow *window, const StartUpParts &parts) const
{
    auto grab = [window, path = *m_screenshotPath] {
        const bool saved = window->grabWindow().save(path, "PNG");
        if (!saved)
            std::fprintf(stderr, "korvalo: could not write the screenshot to %s\n", qPrintable(path));
        QCoreApplication::exit(saved ? 0 : 1);
    };
    auto grabNextFrame = [window, grab] {
        QObject::connect(window, &QQuickWindow::frameSwapped, qApp, grab, Qt::SingleShotConnection);
        window->update();
    };
    // The picture shows what the user sees once the window has settled:
    // in the demo the tracking overlay, which arrives after the first
    // frame, slid fully in; otherwise the first frame.
    auto grabSettled = [window, isDemo = m_demo, grabNextFrame] {
        if (isDemo)
            whenOverlayInPlace(window, grabNextFrame);
        else
            grabNextFrame();
    };
    // Drawn once the desktop's appearance is known (or the portal gave
    // up), so the picture shows the colours the user would see.
    if (parts.appearanceSettled)
        grabSettled();
    else
        QObject::connect(&parts.appearance, &AppearanceMonitor::settled, window, grabSettled, Qt::SingleShotConnection);
}
