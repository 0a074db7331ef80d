#pragma once

#include "platform/LoginAutostart.h"

#include <QList>

// Records every switch and answers at once, with a failure when told to.
class RecordingLoginAutostart final : public LoginAutostart
{
public:
    void setStartAtLogin(bool enabled, Done done) override
    {
        switches.append(enabled);
        done(failure);
    }

    QList<bool> switches;
    QString failure; // "" answers with success
};
