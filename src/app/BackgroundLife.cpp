/*
 * Decides what closing the window means: with no tracking active the close goes ahead; otherwise
 * the window is hidden and the app keeps running, after the sandbox has said yes when an ask
 * function was given. hide() raises hideWindow and posts the explaining notification, remembered
 * in the settings under hintShownKey. The hidden flag is set by hide() and startedWithoutWindow()
 * and cleared by windowShown(), and while it is set, tracking going inactive raises quitRequested.
 */
#include "app/BackgroundLife.h"

#include "platform/Clock.h"
#include "platform/ConsoleLog.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "tracking/LiveTracker.h"

#include <QPointer>

BackgroundLife::BackgroundLife(LiveTracker &tracker, NotificationCenter &notifications, const Clock &clock,
                               SettingsStore &settings, ConsoleLog &log, AskToRunInBackground ask, QObject *parent)
    : QObject(parent)
    , m_tracker(tracker)
    , m_notifications(notifications)
    , m_clock(clock)
    , m_settings(settings)
    , m_log(log)
    , m_ask(std::move(ask))
{
    // This connection is what lets a stop quit the app while the window is hidden; while the
    // window is visible the handler does nothing.
    connect(&m_tracker, &LiveTracker::isTrackingActiveChanged, this, &BackgroundLife::onTrackingActiveChanged);
}

bool BackgroundLife::closeRequested()
{
    if (!m_tracker.isTrackingActive())
        return true;
    if (!m_ask) {
        hide();
        return false;
    }
    // A second close while the sandbox's answer is awaited is refused without asking again, so at
    // most one question is open.
    if (m_asking)
        return false;
    m_asking = true;
    // The answer may arrive after this object is destroyed; the QPointer turns the callback into a
    // no-op then.
    m_ask([self = QPointer(this)](bool allowed, const QString &why) {
        if (!self)
            return;
        self->m_asking = false;
        if (!self->m_tracker.isTrackingActive())
            return; // stopped meanwhile: the window stays, nothing to run
        if (allowed)
            self->hide();
        else
            self->m_log.line(QStringLiteral("Running in the background was refused: ")
                             + (why.isEmpty() ? QStringLiteral("the portal said no") : why));
    });
    return false;
}

void BackgroundLife::hide()
{
    m_windowHidden = true;
    Q_EMIT hideWindow();
    // After the first hide the stored "true" makes every later hide skip the notification.
    if (m_settings.string(hintShownKey) == QStringLiteral("true"))
        return;
    m_notifications.add(NotificationRequest{
        hintIdentifier,
        QStringLiteral("Трекинг продолжается в фоне"),
        QStringLiteral("Звонки и статус урока будут приходить и с закрытым окном. Чтобы выключить трекинг, "
                       "откройте приложение или нажмите «Выключить трекинг» в уведомлении."),
        m_clock.now().addingTimeInterval(0.1),
        AlertKind::Notice,
    });
    m_settings.setString(hintShownKey, QStringLiteral("true"));
}

void BackgroundLife::startedWithoutWindow()
{
    m_windowHidden = true;
}

void BackgroundLife::windowShown()
{
    m_windowHidden = false;
}

void BackgroundLife::onTrackingActiveChanged()
{
    if (m_windowHidden && !m_tracker.isTrackingActive())
        Q_EMIT quitRequested();
}
