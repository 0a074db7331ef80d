/*
 * Filters the window's events so a close is refused whenever mayClose() says no, until
 * stopGuarding switches the check off. The guard is the window's child.
 */
#include "WindowCloseGuard.h"

#include <QEvent>
#include <QWindow>

WindowCloseGuard::WindowCloseGuard(QWindow *window, std::function<bool()> mayClose)
    : QObject(window)
    , m_window(window)
    , m_mayClose(std::move(mayClose))
{
    window->installEventFilter(this);
}

void WindowCloseGuard::stopGuarding()
{
    m_guarding = false;
}

bool WindowCloseGuard::eventFilter(QObject *watched, QEvent *event)
{
    // mayClose is asked only for this window's Close events while guarding, never once quitting
    // has begun.
    if (m_guarding && watched == m_window && event->type() == QEvent::Close && !m_mayClose()) {
        // Marks the close unaccepted; returning true keeps the window from handling it.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
