#pragma once

#include <QObject>

#include <functional>

class QWindow;

// Asks before a window closes (the window manager's close button, Alt+F4):
// mayClose() answers whether it may; when it may not, the close is refused
// and the owner has done what it wanted instead (hidden the window, say).
class WindowCloseGuard : public QObject
{
    Q_OBJECT

public:
    WindowCloseGuard(QWindow *window, std::function<bool()> mayClose);

    // The app is quitting: Qt closes every window on the way out, and a
    // refused close would cancel the quit. Called before quitting.
    void stopGuarding();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWindow *m_window;
    std::function<bool()> m_mayClose;
    bool m_guarding = true;
};
