/*
 * Fake audio players that count themselves in the service: each Player adds to the live count for
 * as long as it exists and to the playing count while it is playing. createPlayer records the call
 * and keeps the clip before it checks for a configured failure. A Player holds a reference to its
 * service, so it must not outlive it.
 */
#include "RecordingAudioService.h"

class RecordingAudioService::Player final : public AudioPlayer
{
public:
    explicit Player(RecordingAudioService &service)
        : m_service(service)
    {
        ++m_service.m_livePlayers;
    }
    // A player destroyed while playing also leaves the playing count, so both counters stay
    // balanced.
    ~Player() override
    {
        if (m_playing)
            --m_service.m_playingPlayers;
        --m_service.m_livePlayers;
    }
    void setNumberOfLoops(int loops) override
    {
        m_service.m_events.record(QStringLiteral("audio: loops %1").arg(loops));
    }
    void setVolume(float volume) override { m_service.m_events.record(QStringLiteral("audio: volume %1").arg(volume)); }
    void play() override
    {
        m_service.m_events.record(QStringLiteral("audio: play"));
        // Repeated play() calls count once.
        if (!m_playing)
            ++m_service.m_playingPlayers;
        m_playing = true;
    }
    void stop() override
    {
        m_service.m_events.record(QStringLiteral("audio: stop"));
        if (m_playing)
            --m_service.m_playingPlayers;
        m_playing = false;
    }

private:
    RecordingAudioService &m_service;
    bool m_playing = false;
};

std::unique_ptr<AudioPlayer> RecordingAudioService::createPlayer(const QByteArray &clip, QString *error)
{
    m_events.record(QStringLiteral("audio: create player (%1 bytes)").arg(clip.size()));
    m_lastClip = clip;
    // On failure the description is written through `error` and no player is made, though the clip
    // has already been kept.
    if (!m_createError.isEmpty()) {
        *error = m_createError;
        return nullptr;
    }
    return std::make_unique<Player>(*this);
}
