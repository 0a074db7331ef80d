#include "tracking/MainThreadPost.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <mutex>

namespace {
// Qt's event queue already orders the post before the run, but it does so inside
// the Qt library, where the thread sanitizer cannot see it and would report the
// task's captures as racing. Holding this mutex across the post and taking it
// before the run states the same order in code the sanitizer does see.
std::mutex handoff;
} // namespace

void postToMainThread(std::function<void()> task)
{
    const std::lock_guard lock(handoff);
    // The application object lives on the main thread for as long as any event
    // loop runs, unlike the objects the task is about.
    QCoreApplication *const application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application,
        [task = std::move(task)] {
            {
                const std::lock_guard sync(handoff);
            }
            task();
        },
        Qt::QueuedConnection);
}
