#pragma once

#include "platform/SettingsStore.h"

#include <QString>

#include <memory>
#include <optional>

class AppearanceMonitor;
class AutoStartScheduler;
class BackgroundLife;
class Clock;
class CommandLine;
class ConsoleLog;
class ContentView;
class LoginAutostart;
class QQuickWindow;

// What the first steps of a run work on, once the window is built and wired.
struct StartUpParts
{
    ContentView &contentView;
    AutoStartScheduler &autoStart;
    BackgroundLife &life;
    AppearanceMonitor &appearance;
    // The desktop's appearance is known (or will never be asked for).
    bool appearanceSettled;
};

// How this run of the app starts, as the command line asks: the pupil's app,
// the same app started hidden at login, the demo on its sample week, or a
// screenshot of the settled window. Every run builds the same objects; the
// few places where the runs differ are decided here.
class StartUpMode
{
public:
    explicit StartUpMode(const CommandLine &commandLine);

    // The pupil's own app: one per session, its status on the session bus, its
    // automatic start decided. A demo or a screenshot runs beside it and never
    // tracks the user's week nor touches the login entry.
    bool isSessionApp() const { return !m_demo && !m_screenshotPath; }
    // The user's settings file, which other programs may change; the demo's
    // week lives in memory.
    bool usesSettingsFile() const { return !m_demo; }
    // Started at login without a window.
    bool startsHidden() const { return m_background; }

    // The settings the run works on: the user's file, or the demo's sample week.
    std::unique_ptr<SettingsStore> makeSettings(const QString &settingsPath, const QString &unreadableCopies,
                                                Clock &clock, ConsoleLog &log) const;
    // The login switch: the desktop's for the pupil's app, the one in memory otherwise.
    LoginAutostart &loginAutostart(LoginAutostart &desktop, LoginAutostart &inMemory) const;

    // The run's first steps once the window is up: the automatic start's
    // decision, the demo's day, the screenshot. The exit code when the run
    // ends here instead of entering the event loop.
    std::optional<int> begin(QQuickWindow *window, const StartUpParts &parts) const;

private:
    void takeScreenshot(QQuickWindow *window, const StartUpParts &parts) const;

    bool m_demo = false;
    bool m_background = false;
    std::optional<QString> m_screenshotPath;
};
