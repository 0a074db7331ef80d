/*
 * Backs the desktop keep-alive audio with Qt Multimedia. The service checks that an output device
 * exists before it hands out a player. Each player wraps one clip in a read-only in-memory buffer
 * and feeds it to a media player through an audio output. The player owns all three Qt objects.
 */
#include "platform/desktop/QtAudioService.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QBuffer>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace {

bool hasAudioOutput(QString *error)
{
    // The only failure is an empty device list, and error is written only when it is non-null.
    if (!QMediaDevices::audioOutputs().isEmpty())
        return true;
    if (error)
        *error = QStringLiteral("no audio output device");
    return false;
}

} // namespace

QtAudioPlayer::QtAudioPlayer(const QByteArray &clip)
    : m_buffer(new QBuffer)
    , m_output(new QAudioOutput)
    , m_player(new QMediaPlayer)
{
    m_buffer->setData(clip);
    m_buffer->open(QIODevice::ReadOnly);
    m_player->setAudioOutput(m_output);
    // The URL only names the stream; its extension helps the backend pick a demuxer.
    m_player->setSourceDevice(m_buffer, QUrl(QStringLiteral("keep-alive.wav")));
}

QtAudioPlayer::~QtAudioPlayer()
{
    // The player reads from the buffer until it is gone.
    delete m_player;
    delete m_output;
    delete m_buffer;
}

void QtAudioPlayer::setNumberOfLoops(int loops)
{
    // A negative count means forever; otherwise the count is of repeats after the first play, so 0
    // plays once and 2 plays three times.
    m_player->setLoops(loops < 0 ? int(QMediaPlayer::Infinite) : loops + 1);
}

void QtAudioPlayer::setVolume(float volume)
{
    m_output->setVolume(volume);
}

void QtAudioPlayer::play()
{
    m_player->play();
}

void QtAudioPlayer::stop()
{
    m_player->stop();
}

bool QtAudioService::setCategoryPlaybackMixWithOthers(QString *error)
{
    return hasAudioOutput(error);
}

bool QtAudioService::setActive(bool, QString *)
{
    return true;
}

std::unique_ptr<AudioPlayer> QtAudioService::createPlayer(const QByteArray &clip, QString *error)
{
    // An empty clip is refused before the device check, so its message wins when both fail.
    if (clip.isEmpty()) {
        if (error)
            *error = QStringLiteral("the audio clip is empty");
        return nullptr;
    }
    if (!hasAudioOutput(error))
        return nullptr;
    return std::make_unique<QtAudioPlayer>(clip);
}
