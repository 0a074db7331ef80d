#pragma once

#include <QFunctionPointer>
#include <QLibrary>
#include <QString>
#include <QStringList>

// One of the program's own loadable modules (the keep-alive audio, the
// calendar export): code with heavy libraries behind it, mapped into the
// process only when first used. It is looked for at fixed places only and
// loaded at most once; a failure is remembered with its reasons and not tried
// again. A module stays loaded for the rest of the process: objects it made
// may still be alive, and their code lives in it.
class ProgramModule
{
public:
    struct Names
    {
        const char *entryPoint; // the function the module exports
        QString module; // as said in the failure: "the audio module"
        QString foreign; // a library without the entry: "not an audio module of this program"
    };

    ProgramModule(QStringList candidates, Names names);

    // Where a module file of this name is looked for by the running program:
    // beside it (the build tree), then in its installed library folder.
    static QStringList defaultCandidates(const QString &fileName);

    // The entry point, loading the module on the first call; null when no
    // candidate could be loaded, with failure() saying why.
    QFunctionPointer entryPoint();
    QString failure() const { return m_failure; }
    // The file loaded, once a call has loaded it.
    QString loadedFile() const;

private:
    const QStringList m_candidates;
    const Names m_names;
    bool m_tried = false;
    QLibrary m_library;
    QFunctionPointer m_entry = nullptr;
    QString m_failure;
};
