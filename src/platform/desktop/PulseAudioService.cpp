/*
 * Turns an in-memory WAVE clip into a PulseAudio stream that repeats it. createPlayer first runs a
 * blocking output check on a private mainloop, then parses the clip with readWave, and only then
 * builds a PulseLoopPlayer. play() starts a threaded mainloop, and control then passes through
 * callbacks: the context becoming ready opens the stream, and each write request calls fill, which
 * copies out the volume-scaled samples pass by pass. Every error goes through fail, which reports
 * once to the owner's thread. setVolume and release take the loop lock because fill reads the
 * shared buffer and stream on the player's thread.
 */
#include "platform/desktop/PulseAudioService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QtEndian>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <cmath>

namespace {

// How long asking the sound server for its outputs may take before the answer
// counts as "none". A local server answers within milliseconds; one that is
// not running refuses the connection at once.
constexpr int outputQueryMilliseconds = 2000;

// What asking the sound server for its outputs found: the reason is empty
// when it has at least one output (a sink) to play into.
struct OutputCheck
{
    QString reason;
};

// Asks the sound server the player would use whether it has an output. A
// server that is not running (or refuses us) is told apart from one that runs
// without any output, so the failure names what the user has to fix.
OutputCheck checkSoundServerOutput()
{
    // A plain mainloop that this function drives by hand, so the caller blocks for up to
    // outputQueryMilliseconds.
    pa_mainloop *mainloop = pa_mainloop_new();
    if (!mainloop)
        return {QStringLiteral("cannot connect to the sound server (out of memory)")};
    pa_context *context = pa_context_new(pa_mainloop_get_api(mainloop), "korvalo-output-check");
    bool answered = false;
    bool found = false;
    // A context that could not be made counts as a failed connection, with connectError left at
    // PA_ERR_UNKNOWN.
    bool connectFailed = context == nullptr;
    pa_operation *query = nullptr;
    int connectError = PA_ERR_UNKNOWN;
    // With NOAUTOSPAWN a server that is not running is not started, so the connection is refused
    // at once.
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        connectFailed = true;
        connectError = pa_context_errno(context);
    } else if (context) {
        // The callback only runs inside pa_mainloop_dispatch below, and the query is cancelled
        // before return, so pointers to these locals stay valid for as long as it can run.
        struct Answer
        {
            bool *answered;
            bool *found;
        } answer{&answered, &found};
        const QDeadlineTimer deadline(outputQueryMilliseconds);
        while (!answered && !deadline.hasExpired()) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state)) {
                // Failed before the query was even sent: the connection itself did.
                connectFailed = !query;
                connectError = pa_context_errno(context);
                break;
            }
            if (state == PA_CONTEXT_READY && !query) {
                // The callback runs once per sink and then once more with last set. With one sink
                // that is two calls: the first sets found, the second sets answered.
                query = pa_context_get_sink_info_list(
                    context,
                    [](pa_context *, const pa_sink_info *sink, int last, void *data) {
                        auto *answer = static_cast<Answer *>(data);
                        if (sink)
                            *answer->found = true;
                        if (last)
                            *answer->answered = true;
                    },
                    &answer);
                // A query that could not be sent leaves both answered and connectFailed false, so
                // the reason says the server did not answer.
                if (!query)
                    break;
            }
            // Wakes at least every 50 ms to look at the deadline.
            if (pa_mainloop_prepare(mainloop, 50 * 1000) < 0 || pa_mainloop_poll(mainloop) < 0
                || pa_mainloop_dispatch(mainloop) < 0)
                break;
        }
    }
    // The query is cancelled before the loop is freed, so its callback cannot write to answered or
    // found after return.
    if (query) {
        pa_operation_cancel(query);
        pa_operation_unref(query);
    }
    if (context) {
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
    pa_mainloop_free(mainloop);

    // Order of precedence: a complete answer wins, then a connection failure, then silence.
    if (answered && found)
        return {};
    if (answered)
        return {QStringLiteral("no audio output device")};
    if (connectFailed)
        return {QStringLiteral("cannot connect to the sound server (") + QString::fromUtf8(pa_strerror(connectError))
                + u')'};
    return {QStringLiteral("the sound server did not answer")};
}

// *error is written only when there is no output, and only if error is not null.
bool hasAudioOutput(QString *error)
{
    const OutputCheck check = checkSoundServerOutput();
    if (check.reason.isEmpty())
        return true;
    if (error)
        *error = check.reason;
    return false;
}

// Writes the reason when a pointer is given and returns false, so callers can return it directly.
bool refuse(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

pa_sample_spec sampleSpec(const PulseLoopPlayer::Format &format)
{
    pa_sample_spec sampleFormat{};
    // readWave lets only 1 or 2 bytes per sample through, so anything other than 1 means 16-bit.
    sampleFormat.format = format.bytesPerSample == 1 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    sampleFormat.rate = uint32_t(format.sampleRate);
    sampleFormat.channels = uint8_t(format.channels);
    return sampleFormat;
}

QString serverError(pa_context *context)
{
    return QString::fromUtf8(pa_strerror(pa_context_errno(context)));
}

// The samples at `volume` (0..1), in the clip's own format.
QByteArray scaled(const QByteArray &samples, int bytesPerSample, float volume)
{
    // Full volume returns the samples unchanged.
    if (volume >= 1.0f)
        return samples;
    QByteArray out(samples.size(), Qt::Uninitialized);
    if (bytesPerSample == 1) {
        for (qsizetype i = 0; i < samples.size(); ++i) {
            // 8-bit samples are unsigned and centred on 128. For example 64 at volume 0.5 gives
            // centred -64, scaled -32, stored 96.
            const int centred = int(uchar(samples[i])) - 128;
            out[i] = char(uchar(128 + std::lround(centred * volume)));
        }
    } else {
        // Steps one 16-bit sample at a time. For example -1000 at volume 0.25 becomes -250; with
        // volume below 1 the result stays in range.
        for (qsizetype i = 0; i + 1 < samples.size(); i += 2) {
            const auto sample = qFromLittleEndian<qint16>(samples.constData() + i);
            qToLittleEndian(qint16(std::lround(sample * volume)), out.data() + i);
        }
    }
    return out;
}

} // namespace

// --- the clip

bool PulseLoopPlayer::readWave(const QByteArray &wave, Format *format, QByteArray *samples, QString *error)
{
    const QString notWave = QStringLiteral("the audio clip is not a linear PCM WAVE file");
    // A RIFF header has "RIFF" at byte 0 and "WAVE" at byte 8; chunks start at byte 12.
    if (wave.size() < 12 || !wave.startsWith("RIFF") || wave.mid(8, 4) != "WAVE")
        return refuse(error, notWave);

    Format found;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= wave.size()) {
        const QByteArray id = wave.mid(at, 4);
        // The 32-bit size is widened to qint64, so the bounds check below cannot wrap.
        const qint64 size = qFromLittleEndian<quint32>(wave.constData() + at + 4);
        const qsizetype body = at + 8;
        // A chunk that claims more bytes than remain makes the whole clip invalid.
        if (size > wave.size() - body)
            return refuse(error, notWave);
        if (id == "fmt ") {
            if (size < 16)
                return refuse(error, notWave);
            const char *fmt = wave.constData() + body;
            // Encoding tag 1 is linear PCM. Channels are at offset 2, rate at 4, block align at 12
            // and bits per sample at 14.
            const int encoding = qFromLittleEndian<quint16>(fmt);
            found.channels = qFromLittleEndian<quint16>(fmt + 2);
            found.sampleRate = int(qFromLittleEndian<quint32>(fmt + 4));
            const int blockAlign = qFromLittleEndian<quint16>(fmt + 12);
            const int bits = qFromLittleEndian<quint16>(fmt + 14);
            found.bytesPerSample = bits / 8;
            // Block align must equal one frame; for example stereo 16-bit needs 4.
            if (encoding != 1 || (bits != 8 && bits != 16) || found.channels < 1
                || found.channels > int(PA_CHANNELS_MAX) || found.sampleRate <= 0
                || quint32(found.sampleRate) > quint32(PA_RATE_MAX) || blockAlign != found.bytesPerFrame())
                return refuse(error, notWave);
            haveFormat = true;
        } else if (id == "data") {
            // A data chunk before any fmt chunk has no known format, so it is refused.
            if (!haveFormat)
                return refuse(error, notWave);
            // Whole frames only: a torn last frame would shift every later pass.
            const qint64 whole = size - size % found.bytesPerFrame();
            if (whole == 0)
                return refuse(error, QStringLiteral("the audio clip holds no samples"));
            *format = found;
            *samples = wave.mid(body, whole);
            return true;
        }
        // For example a 5-byte chunk moves the next chunk to body + 6.
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    // Running out of chunks without finding data means the clip is not a WAVE.
    return refuse(error, notWave);
}

// --- the player

PulseLoopPlayer::PulseLoopPlayer(const Format &format, const QByteArray &samples)
    : m_format(format)
    , m_samples(samples)
    , m_playedSamples(samples)
{
}

PulseLoopPlayer::~PulseLoopPlayer()
{
    release();
}

void PulseLoopPlayer::setNumberOfLoops(int loops)
{
    // Any negative count means forever and is stored as -1.
    m_loops = loops < 0 ? -1 : loops;
}

void PulseLoopPlayer::setVolume(float volume)
{
    // Setting the same volume again does nothing, which skips rescaling the clip.
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == m_volume)
        return;
    m_volume = volume;
    // The scaling runs outside the lock, so the player's thread waits only for the swap.
    QByteArray played = scaled(m_samples, m_format.bytesPerSample, volume);
    if (m_mainloop)
        pa_threaded_mainloop_lock(m_mainloop);
    m_playedSamples = std::move(played);
    if (m_mainloop)
        pa_threaded_mainloop_unlock(m_mainloop);
}

qint64 PulseLoopPlayer::bufferBytes() const
{
    // For example 44100 Hz stereo 16-bit: 44100 * 6000 / 1000 * 4 = 1,058,400 bytes; requestBytes
    // gives 352,800 for the same format.
    return qint64(m_format.sampleRate) * bufferMilliseconds / 1000 * m_format.bytesPerFrame();
}

qint64 PulseLoopPlayer::requestBytes() const
{
    return qint64(m_format.sampleRate) * requestMilliseconds / 1000 * m_format.bytesPerFrame();
}

void PulseLoopPlayer::play()
{
    if (m_mainloop)
        return; // already playing: play() only starts a stopped player
    m_offset = 0;
    // The loop count counts repeats, not passes: 0 loops gives 1 pass, 2 gives 3, and -1 plays
    // forever.
    m_passesLeft = m_loops < 0 ? -1 : qint64(m_loops) + 1;
    m_failed = false;
    m_bytesWritten = 0;

    m_mainloop = pa_threaded_mainloop_new();
    if (!m_mainloop) {
        fail(QStringLiteral("could not start the audio thread"));
        return;
    }
    pa_threaded_mainloop_set_name(m_mainloop, "keepalive-audio");
    const QByteArray name = QCoreApplication::applicationName().toUtf8();
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_mainloop), name.isEmpty() ? "korvalo" : name.constData());
    if (!m_context) {
        release();
        fail(QStringLiteral("could not reach the sound server"));
        return;
    }
    // The state callback is set before connecting, so the READY change cannot be missed.
    pa_context_set_state_callback(m_context, &PulseLoopPlayer::contextStateChanged, this);
    // The connection completes on the player's thread; play() never waits for the server.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0
        || pa_threaded_mainloop_start(m_mainloop) < 0) {
        // The reason is read before release, because release unrefs the context.
        const QString reason = serverError(m_context);
        release();
        fail(reason);
    }
}

void PulseLoopPlayer::stop()
{
    release();
}

void PulseLoopPlayer::release()
{
    if (!m_mainloop)
        return;
    // Callbacks are cleared under the lock, so none runs on a half-released player. The lock is
    // given up before pa_threaded_mainloop_stop, which must not be called while holding it.
    pa_threaded_mainloop_lock(m_mainloop);
    if (m_stream) {
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    pa_threaded_mainloop_unlock(m_mainloop);
    pa_threaded_mainloop_stop(m_mainloop);
    pa_threaded_mainloop_free(m_mainloop);
    m_mainloop = nullptr;
}

void PulseLoopPlayer::fail(const QString &error)
{
    // Only the first failure after play() is reported; play() resets m_failed.
    if (m_failed)
        return;
    m_failed = true;
    // Told from the event loop of the player's owner; dropped with the player.
    QMetaObject::invokeMethod(
        this, [this, error] { Q_EMIT errorOccurred(error); }, Qt::QueuedConnection);
}

// The callbacks below run on the player's thread with its lock held.

void PulseLoopPlayer::contextStateChanged(pa_context *context, void *self)
{
    auto *player = static_cast<PulseLoopPlayer *>(self);
    switch (pa_context_get_state(context)) {
    // Other states, including the TERMINATED that release causes, need no action.
    case PA_CONTEXT_READY: player->openStream(); break;
    case PA_CONTEXT_FAILED: player->fail(serverError(context)); break;
    default: break;
    }
}

void PulseLoopPlayer::openStream()
{
    const pa_sample_spec sampleFormat = sampleSpec(m_format);
    m_stream = pa_stream_new(m_context, "Keep-alive", &sampleFormat, nullptr);
    if (!m_stream) {
        fail(serverError(m_context));
        return;
    }
    pa_stream_set_state_callback(m_stream, &PulseLoopPlayer::streamStateChanged, this);
    pa_stream_set_write_callback(m_stream, &PulseLoopPlayer::streamWantsData, this);

    // A deep queue topped up in large pieces. Without latency adjustment or
    // timing updates the server renders the whole queue's worth at a time and
    // sends no messages in between.
    pa_buffer_attr buffer{};
    // maxlength equals tlength, so the server aims to keep the whole buffer queued, and minreq
    // makes each write request ask for at least requestMilliseconds of audio.
    buffer.maxlength = uint32_t(pa_usec_to_bytes(pa_usec_t(bufferMilliseconds) * 1000, &sampleFormat));
    buffer.tlength = buffer.maxlength;
    buffer.prebuf = uint32_t(-1);
    buffer.minreq = uint32_t(pa_usec_to_bytes(pa_usec_t(requestMilliseconds) * 1000, &sampleFormat));
    buffer.fragsize = uint32_t(-1);
    // On failure m_stream stays set, so release still frees it.
    if (pa_stream_connect_playback(m_stream, nullptr, &buffer, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0)
        fail(serverError(m_context));
}

void PulseLoopPlayer::streamStateChanged(pa_stream *stream, void *self)
{
    // Only FAILED is reported; other stream states need no action.
    if (pa_stream_get_state(stream) == PA_STREAM_FAILED) {
        auto *player = static_cast<PulseLoopPlayer *>(self);
        player->fail(serverError(pa_stream_get_context(stream)));
    }
}

void PulseLoopPlayer::streamWantsData(pa_stream *, size_t length, void *self)
{
    static_cast<PulseLoopPlayer *>(self)->fill(length);
}

void PulseLoopPlayer::fill(size_t length)
{
    // Reads m_playedSamples while the loop lock is held, which is the lock setVolume swaps it
    // under.
    const qint64 size = m_playedSamples.size();
    qint64 wanted = qint64(length);
    while (wanted > 0) {
        // A pass is counted when the offset is back at 0. For example loops = 1 gives passesLeft =
        // 2, and the third return to 0 finds 0 passes left and stops.
        if (m_offset == 0) {
            if (m_passesLeft == 0)
                return; // all passes written; the server plays out what it holds
            if (m_passesLeft > 0)
                --m_passesLeft;
        }
        // For example size 1000, offset 800 and wanted 500: a piece of 200, a wrap to 0, then a
        // piece of 300.
        const qint64 piece = std::min(wanted, size - m_offset);
        if (pa_stream_write(m_stream, m_playedSamples.constData() + m_offset, size_t(piece), nullptr, 0,
                            PA_SEEK_RELATIVE)
            < 0) {
            fail(serverError(pa_stream_get_context(m_stream)));
            return;
        }
        m_bytesWritten += piece;
        m_offset = (m_offset + piece) % size;
        wanted -= piece;
    }
}

// --- the service

std::unique_ptr<AudioPlayer> PulseAudioService::createPlayer(const QByteArray &clip, QString *error)
{
    // An empty clip is refused before the sound server is asked anything.
    if (clip.isEmpty()) {
        if (error)
            *error = QStringLiteral("the audio clip is empty");
        return nullptr;
    }
    // The output check runs before parsing, so a missing output is reported even for a clip that
    // is also malformed.
    if (!hasAudioOutput(error))
        return nullptr;
    PulseLoopPlayer::Format format;
    QByteArray samples;
    if (!PulseLoopPlayer::readWave(clip, &format, &samples, error))
        return nullptr;
    return std::make_unique<PulseLoopPlayer>(format, samples);
}
