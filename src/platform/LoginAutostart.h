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

    // What the session holds now of what setStartAtLogin(true) made.
    enum class EntryState {
        Ours, // there, as this app wrote it
        Missing, // gone: removed from outside (or never made)
        NotOurs, // there, but changed or for another program: not what this app wrote
        Unknown, // this way of starting at login cannot be looked at
    };

    virtual ~LoginAutostart() = default;
    virtual void setStartAtLogin(bool enabled, Done done) = 0;
    // Looks now, on the calling thread, without changing anything.
    virtual EntryState entryState() const = 0;
};
