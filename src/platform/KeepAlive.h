#pragma once

#include <QByteArray>
#include <QString>

// Keeps the app running while a day is tracked. On the desktop that is an
// inaudible sound loop of the app's own, which the session sees as a program
// at work; nobody hears it.
class KeepAlive
{
public:
    virtual ~KeepAlive() = default;

    // Starts looping `clip` (a linear PCM WAVE) silently until stop(); a loop
    // already running is replaced. False with the reason in *error when it
    // cannot start; nothing then runs.
    virtual bool start(const QByteArray &clip, QString *error) = 0;
    // Stops the loop; without one, nothing happens.
    virtual void stop() = 0;
};
