#pragma once

#include <functional>

// Queues `task` on the main thread's event loop; callable from any thread and
// returns at once. The task runs later, so it must hold whatever it touches
// weakly and check it is still there. Without an application object there is
// no loop to run it, and the task is dropped.
void postToMainThread(std::function<void()> task);
