#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A player of one in-memory clip.
class AudioPlayer
{
public:
    virtual ~AudioPlayer() = default;
    virtual void setNumberOfLoops(int loops) = 0; // -1: forever
    virtual void setVolume(float volume) = 0; // 0.0 .. 1.0
    virtual void play() = 0;
    virtual void stop() = 0;
};

// Makes players of in-memory clips, mixed with other programs' sound. A
// failure returns no player with a description in *error (no audio output
// device, a clip that is not a WAVE); nothing blocks.
class AudioService
{
public:
    virtual ~AudioService() = default;
    virtual std::unique_ptr<AudioPlayer> createPlayer(const QByteArray &clip, QString *error) = 0;
};
