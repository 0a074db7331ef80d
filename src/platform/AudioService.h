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

// The app's audio session and the players made in it. Failures return false
// (or no player) with a description in *error; nothing blocks.
class AudioService
{
public:
    virtual ~AudioService() = default;
    // Playback category, default mode, mixed with other apps' audio.
    virtual bool setCategoryPlaybackMixWithOthers(QString *error) = 0;
    virtual bool setActive(bool active, QString *error) = 0;
    virtual std::unique_ptr<AudioPlayer> createPlayer(const QByteArray &clip, QString *error) = 0;
};
