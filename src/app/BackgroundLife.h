#pragma once

#include <QObject>
#include <QString>

#include <functional>

class Clock;
class ConsoleLog;
class LiveTracker;
class NotificationCenter;
class SettingsStore;

// How the app lives around its window, like a desktop clock app: closing the
// window while a day is tracked hides it and the app goes on (the tick, the
// live status, the bells, the inhibitor and the keep-alive loop with it);
// closing it with nothing tracked quits as before. The first time the window
// is hidden, one notification says so. With the window hidden, tracking that
// stops (by the live status's action, or by itself at the end of the day)
// quits the app. Main thread only; the window itself is the caller's.
class BackgroundLife : public QObject
{
    Q_OBJECT

public:
    // Set once the explaining notification has been shown.
    static inline const QString hintShownKey = QStringLiteral("background_hint_shown");
    static inline const QString hintIdentifier = QStringLiteral("background_hint");

    // In a sandbox the app must ask before it runs without a window: the
    // question, answered later with whether it may (and why not). Empty
    // outside a sandbox, where nothing needs asking.
    using AskToRunInBackground = std::function<void(std::function<void(bool allowed, const QString &why)>)>;

    BackgroundLife(LiveTracker &tracker, NotificationCenter &notifications, const Clock &clock, SettingsStore &settings,
                   ConsoleLog &log, AskToRunInBackground ask = {}, QObject *parent = nullptr);

    // The window asks to be closed: true lets it close (the app quits), false
    // keeps it open, because it is hidden instead (hideWindow) or the sandbox
    // refused to let the app run without it.
    bool closeRequested();
    // The app started without a window (--background).
    void startedWithoutWindow();
    // The window is on screen again (relaunch, a notification clicked).
    void windowShown();
    bool windowHidden() const { return m_windowHidden; }

Q_SIGNALS:
    void hideWindow();
    void quitRequested();

private:
    void hide();
    void onTrackingActiveChanged();

    LiveTracker &m_tracker;
    NotificationCenter &m_notifications;
    const Clock &m_clock; // the hint is due just after "now"
    SettingsStore &m_settings;
    ConsoleLog &m_log;
    AskToRunInBackground m_ask;
    bool m_windowHidden = false;
    bool m_asking = false;
};
