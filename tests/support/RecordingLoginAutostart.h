#pragma once

#include "platform/LoginAutostart.h"

#include <QList>

// Records every switch and answers at once, with a failure when told to; or,
// like a portal that asks the user first, holds the answers until the test
// gives them.
class RecordingLoginAutostart final : public LoginAutostart
{
public:
    void setStartAtLogin(bool enabled, Done done) override
    {
        switches.append(enabled);
        // A switch that succeeds decides what the session holds.
        auto recorded = [this, enabled, done = std::move(done)](const QString &error) {
            if (error.isEmpty())
                held = enabled ? EntryState::Ours : EntryState::Missing;
            done(error);
        };
        if (answerLater)
            waiting.append(std::move(recorded));
        else
            recorded(failure);
    }

    // What the session is said to hold (see `held`); every look is counted.
    EntryState entryState() const override
    {
        ++entryLooks;
        return held;
    }

    // Answers the oldest request still waiting ("" for success).
    void answer(const QString &error = QString())
    {
        if (!waiting.isEmpty())
            waiting.takeFirst()(error);
    }

    QList<bool> switches;
    QString failure; // "" answers with success
    bool answerLater = false;
    QList<Done> waiting;
    // Ours from the start, as for a session where the app was switched on
    // before; a test sets Missing or NotOurs for an entry changed from outside.
    EntryState held = EntryState::Ours;
    mutable int entryLooks = 0;
};
