#pragma once

#include "platform/LoginAutostart.h"

// Start at login as the demo keeps it: in memory only, so trying the switch in
// the demo never changes how the user's session starts.
class VolatileLoginAutostart final : public LoginAutostart
{
public:
    void setStartAtLogin(bool enabled, Done done) override
    {
        m_enabled = enabled;
        done(QString());
    }
    bool enabled() const { return m_enabled; }
    EntryState entryState() const override { return m_enabled ? EntryState::Ours : EntryState::Missing; }

private:
    bool m_enabled = false;
};
