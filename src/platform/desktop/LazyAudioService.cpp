#include "platform/desktop/LazyAudioService.h"

#include "platform/desktop/AudioModuleEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

LazyAudioService::LazyAudioService()
    : LazyAudioService(defaultCandidates())
{
}

LazyAudioService::LazyAudioService(const QStringList &candidates)
    : m_candidates(candidates)
{
}

// The module stays loaded for the rest of the process: players it made may
// still be alive, and their code lives in it.
LazyAudioService::~LazyAudioService() = default;

QStringList LazyAudioService::defaultCandidates()
{
    // The program's own folder comes from the kernel (/proc/self/exe), not
    // from the environment or the command line.
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString name = QStringLiteral(KORVALO_AUDIO_MODULE_FILE);
    return {
        programDir.filePath(name),
        QDir::cleanPath(programDir.filePath(QStringLiteral(KORVALO_AUDIO_MODULE_INSTALLED_DIR) + u'/' + name)),
    };
}

QString LazyAudioService::loadedFile() const
{
    return m_service ? m_library.fileName() : QString();
}

AudioService *LazyAudioService::service(QString *error)
{
    if (!m_tried) {
        m_tried = true;
        QStringList reasons;
        for (const QString &candidate : m_candidates) {
            // Only an existing absolute file is ever handed to the loader, so
            // it never searches the library path for a look-alike.
            const QFileInfo file(candidate);
            if (!file.isAbsolute() || !file.isFile()) {
                reasons.append(candidate + QStringLiteral(": no such file"));
                continue;
            }
            m_library.setFileName(file.absoluteFilePath());
            if (!m_library.load()) {
                reasons.append(m_library.errorString());
                continue;
            }
            const auto create = reinterpret_cast<AudioModuleEntry>(m_library.resolve(audioModuleEntryName));
            if (!create) {
                reasons.append(candidate + QStringLiteral(": not an audio module of this program"));
                m_library.unload();
                continue;
            }
            m_service.reset(create());
            if (!m_service) {
                reasons.append(candidate + QStringLiteral(": the audio module made no service"));
                continue;
            }
            break;
        }
        if (reasons.isEmpty())
            reasons.append(QStringLiteral("no place to look for it"));
        if (!m_service)
            m_failure
                = QStringLiteral("the audio module could not be loaded (") + reasons.join(QStringLiteral("; ")) + u')';
    }
    if (!m_service && error)
        *error = m_failure;
    return m_service.get();
}

std::unique_ptr<AudioPlayer> LazyAudioService::createPlayer(const QByteArray &clip, QString *error)
{
    AudioService *audio = service(error);
    return audio ? audio->createPlayer(clip, error) : nullptr;
}
