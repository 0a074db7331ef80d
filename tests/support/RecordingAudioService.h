#pragma once

#include "EventLog.h"
#include "platform/AudioService.h"

#include <QByteArray>

// Players in memory. Records "audio: create player (<bytes> bytes)" and, for
// each player, "audio: loops <n>", "audio: volume <v>", "audio: play",
// "audio: stop". Making a player can be told to fail with a description.
class RecordingAudioService final : public AudioService
{
public:
    explicit RecordingAudioService(EventLog &events)
        : m_events(events)
    {
    }

    std::unique_ptr<AudioPlayer> createPlayer(const QByteArray &clip, QString *error) override;

    // Empty: making a player succeeds.
    void setCreateError(const QString &error) { m_createError = error; }

    int livePlayers() const { return m_livePlayers; }
    int playingPlayers() const { return m_playingPlayers; }
    const QByteArray &lastClip() const { return m_lastClip; }

private:
    class Player;

    EventLog &m_events;
    QString m_createError;
    int m_livePlayers = 0;
    int m_playingPlayers = 0;
    QByteArray m_lastClip;
};
