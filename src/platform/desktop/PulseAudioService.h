#pragma once

#include "platform/AudioService.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

// Loops one in-memory linear PCM WAVE into a PulseAudio stream of its own (the
// sound server of the desktop, or PipeWire's stand-in for it), on the default
// output.
//
// The stream asks for a deep buffer: several seconds are queued at once and
// topped up in large pieces, so the player's thread and the sound server wake
// up once every few seconds, not every few milliseconds as a media pipeline
// does. The price is latency, which does not matter for a loop nobody hears: a
// volume change reaches the ear only once the queued audio has played.
//
// All PulseAudio work runs on the player's own thread; failures are told on
// the thread that made the player, through errorOccurred.
class PulseLoopPlayer final : public QObject, public AudioPlayer
{
    Q_OBJECT

public:
    // How much audio the stream keeps queued, and how much it asks for at a time.
    static constexpr int bufferMilliseconds = 6000;
    static constexpr int requestMilliseconds = 2000;

    struct Format
    {
        int sampleRate = 0;
        int channels = 0;
        int bytesPerSample = 0; // 1 (unsigned) or 2 (signed little-endian)
        int bytesPerFrame() const { return channels * bytesPerSample; }
    };

    // The samples and their format from a linear PCM WAVE (8-bit unsigned or
    // 16-bit signed); false with the reason in *error when the bytes are not one.
    static bool readWave(const QByteArray &wave, Format *format, QByteArray *samples, QString *error);

    PulseLoopPlayer(const Format &format, const QByteArray &samples);
    ~PulseLoopPlayer() override;

    void setNumberOfLoops(int loops) override;
    void setVolume(float volume) override;
    void play() override;
    void stop() override;

    bool isPlaying() const { return m_mainloop != nullptr; }
    int numberOfLoops() const { return m_loops; }
    float volume() const { return m_volume; }
    // Bytes of audio handed to the sound server since play(); the server asks
    // for more only as it plays what it holds.
    qint64 bytesWritten() const { return m_bytesWritten.load(); }
    qint64 bufferBytes() const;
    qint64 requestBytes() const;

Q_SIGNALS:
    // The sound server refused the stream or went away; the player stays in
    // place and silent until stopped.
    void errorOccurred(const QString &error);

private:
    static void contextStateChanged(pa_context *context, void *self);
    static void streamStateChanged(pa_stream *stream, void *self);
    static void streamWantsData(pa_stream *stream, size_t length, void *self);

    void openStream();
    void fill(size_t length);
    void fail(const QString &error);
    void release();

    const Format m_format;
    const QByteArray m_samples; // as stored in the clip
    QByteArray m_playedSamples; // at the current volume; read on the player's thread
    int m_loops = 0; // -1: forever
    float m_volume = 1.0f;

    pa_threaded_mainloop *m_mainloop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    // The player's thread alone moves these while playing.
    qint64 m_offset = 0; // next byte of m_playedSamples to write
    qint64 m_passesLeft = 0; // whole passes still to start; -1 forever
    bool m_failed = false;
    std::atomic<qint64> m_bytesWritten{0};
};

// The keep-alive audio on the desktop. The sound server (PulseAudio or
// PipeWire) mixes every stream, so mixing with other programs needs nothing
// from the app, and the stream carries no role that would make the server duck
// or pause other streams. What can fail is the lack of any audio output (no
// sound server, or one without a sink): making a player then fails at once
// with the reason ("no audio output device").
//
// This service lives in the loadable audio module (see LazyAudioService),
// so the sound server's client libraries are mapped only once tracking plays.
//
// A playback error later (the sound server going away) leaves the player in
// place, silently: the loop only keeps the process busy and there is nothing
// to tell the user.
class PulseAudioService final : public AudioService
{
public:
    std::unique_ptr<AudioPlayer> createPlayer(const QByteArray &clip, QString *error) override;
};
