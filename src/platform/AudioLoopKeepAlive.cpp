/*
 * Starts and ends one silent, endlessly looping player from the audio service, whose playing keeps
 * the app running.
 */
#include "platform/AudioLoopKeepAlive.h"

#include "platform/AudioService.h"

AudioLoopKeepAlive::AudioLoopKeepAlive(AudioService &audio)
    : m_audio(audio)
{
}

AudioLoopKeepAlive::~AudioLoopKeepAlive() = default;

bool AudioLoopKeepAlive::start(const QByteArray &clip, QString *error)
{
    // Any earlier loop is ended first, so a second start replaces it rather than running two at
    // once.
    stop();
    std::unique_ptr<AudioPlayer> player = m_audio.createPlayer(clip, error);
    if (!player)
        return false;
    player->setNumberOfLoops(-1);
    player->setVolume(0.0f);
    player->play();
    m_player = std::move(player);
    return true;
}

void AudioLoopKeepAlive::stop()
{
    if (m_player)
        m_player->stop();
    m_player.reset();
}
