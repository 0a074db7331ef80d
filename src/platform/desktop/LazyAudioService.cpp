/*
 * Loads the audio module on the first request for a player and forwards the request to the service
 * the module's entry point creates. service() makes one attempt at most and keeps the reason for a
 * failure. createPlayer() and loadedFile() read what that attempt left behind.
 */
#include "platform/desktop/LazyAudioService.h"

#include "platform/desktop/AudioModuleEntry.h"

LazyAudioService::LazyAudioService()
    : LazyAudioService(defaultCandidates())
{
}

LazyAudioService::LazyAudioService(const QStringList &candidates)
    : m_module(candidates,
               {audioModuleEntryName, QStringLiteral("the audio module"),
                QStringLiteral("not an audio module of this program")})
{
}

LazyAudioService::~LazyAudioService() = default;

QStringList LazyAudioService::defaultCandidates()
{
    return ProgramModule::defaultCandidates(QStringLiteral(KORVALO_AUDIO_MODULE_FILE));
}

QString LazyAudioService::loadedFile() const
{
    // Stays empty until a service exists, so a module that loaded but created no service reports
    // no file.
    return m_service ? m_module.loadedFile() : QString();
}

AudioService *LazyAudioService::service(QString *error)
{
    if (!m_created) {
        // Set before the attempt, so a failed load is never retried and later calls only repeat
        // m_failure.
        m_created = true;
        if (const auto create = reinterpret_cast<AudioModuleEntry>(m_module.entryPoint())) {
            // The module's entry point returns a new service, and m_service owns it from here on.
            m_service.reset(create());
            if (!m_service)
                m_failure = QStringLiteral("the audio module could not be loaded (") + m_module.loadedFile()
                    + QStringLiteral(": the audio module made no service)");
        } else {
            m_failure = m_module.failure();
        }
    }
    // On failure the reason is written only when the caller asked for one, and it is the same
    // reason on every call.
    if (!m_service && error)
        *error = m_failure;
    return m_service.get();
}

std::unique_ptr<AudioPlayer> LazyAudioService::createPlayer(const QByteArray &clip, QString *error)
{
    AudioService *audio = service(error);
    // The same error pointer goes on to the service, so the reason for a failed player also
    // reaches the caller.
    return audio ? audio->createPlayer(clip, error) : nullptr;
}
