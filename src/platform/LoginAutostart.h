#pragma once

#include <QString>

#include <functional>

// Whether the session starts the app in the background when the pupil logs
// in. Some implementations ask another process (a portal), so the answer
// arrives later: done runs once, on the main thread, with an empty text on
// success or a one-line description of the failure.
class LoginAutostart
{
public:
    using Done = std::function<void(const QString &error)>;

    virtual ~LoginAutostart() = default;
    virtual void setStartAtLogin(bool enabled, Done done) = 0;
};
