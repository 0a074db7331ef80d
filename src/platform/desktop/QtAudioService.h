#pragma once

#include "platform/AudioService.h"

class QAudioOutput;
class QBuffer;
class QMediaPlayer;

// Plays one in-memory clip through Qt Multimedia, from a buffer it owns.
class QtAudioPlayer final : public AudioPlayer
{
public:
    explicit QtAudioPlayer(const QByteArray &clip);
    ~QtAudioPlayer() override;

    void setNumberOfLoops(int loops) override;
    void setVolume(float volume) override;
    void play() override;
    void stop() override;

    QMediaPlayer *mediaPlayer() const { return m_player; }

private:
    QBuffer *m_buffer;
    QAudioOutput *m_output;
    QMediaPlayer *m_player;
};

// The keep-alive audio on the desktop. The sound server (PulseAudio or
// PipeWire) mixes every stream, so "mixed with others" needs nothing from the
// app; Qt 6.4 has no stream role to set, and leaving it unset keeps other
// streams from being ducked or paused. What can fail is the lack of any audio
// output: the session then refuses at once with "no audio output device".
// Activation has nothing to switch and always succeeds.
//
// A playback error later (the sound server going away) leaves the player in
// place, silently: the loop only keeps the process busy and there is nothing
// to tell the user.
class QtAudioService final : public AudioService
{
public:
    bool setCategoryPlaybackMixWithOthers(QString *error) override;
    bool setActive(bool active, QString *error) override;
    std::unique_ptr<AudioPlayer> createPlayer(const QByteArray &clip, QString *error) override;
};
