#pragma once

#include "EventLog.h"
#include "platform/AudioService.h"

#include <QByteArray>

// An audio session in memory. Records "audio: category playback, mix with others",
// "audio: activate", "audio: deactivate", "audio: create player (<bytes> bytes)"
// and, for each player, "audio: loops <n>", "audio: volume <v>", "audio: play",
// "audio: stop". Each step can be told to fail with a description.
class RecordingAudioService final : public AudioService
{
public:
    explicit RecordingAudioService(EventLog &events)
        : m_events(events)
    {
    }

    bool setCategoryPlaybackMixWithOthers(QString *error) override;
    bool setActive(bool active, QString *error) override;
    std::unique_ptr<AudioPlayer> createPlayer(const QByteArray &clip, QString *error) override;

    // Empty: the step succeeds.
    void setCategoryError(const QString &error) { m_categoryError = error; }
    void setActivateError(const QString &error) { m_activateError = error; }
    void setDeactivateError(const QString &error) { m_deactivateError = error; }
    void setCreateError(const QString &error) { m_createError = error; }

    bool isActive() const { return m_active; }
    int livePlayers() const { return m_livePlayers; }
    int playingPlayers() const { return m_playingPlayers; }
    const QByteArray &lastClip() const { return m_lastClip; }

private:
    class Player;

    EventLog &m_events;
    QString m_categoryError, m_activateError, m_deactivateError, m_createError;
    bool m_active = false;
    int m_livePlayers = 0;
    int m_playingPlayers = 0;
    QByteArray m_lastClip;
};
