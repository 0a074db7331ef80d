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
        if (answerLater)
            waiting.append(std::move(done));
        else
            done(failure);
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
};
