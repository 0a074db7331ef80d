#include "platform/desktop/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

ProgramModule::ProgramModule(QStringList candidates, Names names)
    : m_candidates(std::move(candidates))
    , m_names(std::move(names))
{
}

QStringList ProgramModule::defaultCandidates(const QString &fileName)
{
    // The program's own folder comes from the kernel (/proc/self/exe), not
    // from the environment or the command line.
    const QDir programDir(QCoreApplication::applicationDirPath());
    return {
        programDir.filePath(fileName),
        QDir::cleanPath(programDir.filePath(QStringLiteral(KORVALO_MODULE_INSTALLED_DIR) + u'/' + fileName)),
    };
}

QString ProgramModule::loadedFile() const
{
    return m_entry ? m_library.fileName() : QString();
}

QFunctionPointer ProgramModule::entryPoint()
{
    if (m_tried)
        return m_entry;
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
        m_entry = m_library.resolve(m_names.entryPoint);
        if (!m_entry) {
            reasons.append(candidate + QStringLiteral(": ") + m_names.foreign);
            m_library.unload();
            continue;
        }
        return m_entry;
    }
    if (reasons.isEmpty())
        reasons.append(QStringLiteral("no place to look for it"));
    m_failure = m_names.module + QStringLiteral(" could not be loaded (") + reasons.join(QStringLiteral("; ")) + u')';
    return nullptr;
}
