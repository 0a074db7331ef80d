#pragma once

#include "platform/KeepAlive.h"

#include <memory>

class AudioPlayer;
class AudioService;

// Keeps the app running with a player of the audio service that loops the
// clip forever at volume 0. The player is this object's own: one loop per
// keep-alive, dropped (not stopped) with it.
class AudioLoopKeepAlive final : public KeepAlive
{
public:
    explicit AudioLoopKeepAlive(AudioService &audio);
    ~AudioLoopKeepAlive() override;

    bool start(const QByteArray &clip, QString *error) override;
    void stop() override;

    bool isRunning() const { return m_player != nullptr; }

private:
    AudioService &m_audio;
    std::unique_ptr<AudioPlayer> m_player;
};
