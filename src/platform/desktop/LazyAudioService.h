#pragma once

#include "platform/AudioService.h"
#include "platform/desktop/ProgramModule.h"

#include <QString>
#include <QStringList>

#include <memory>

// The app's audio service: loads the audio module (the sound server's client
// libraries and the player built on them) the first time tracking needs audio,
// and forwards every call to the service the module makes. Until then none of
// it is mapped into the process, which keeps start-up small.
//
// The module is looked for at fixed places only: beside the program (the
// build tree) and in the program's installed library folder. If it cannot be
// loaded, that is remembered and every call fails with the reason in *error;
// it is not tried again.
class LazyAudioService final : public AudioService
{
public:
    // Looks beside the running program, then where installing puts the module.
    LazyAudioService();
    // Looks at exactly these files, in order.
    explicit LazyAudioService(const QStringList &candidates);
    ~LazyAudioService() override;

    std::unique_ptr<AudioPlayer> createPlayer(const QByteArray &clip, QString *error) override;

    // The files the module is looked for at, for the running program.
    static QStringList defaultCandidates();
    // The file loaded, once a call has loaded it.
    QString loadedFile() const;

private:
    AudioService *service(QString *error);

    ProgramModule m_module;
    bool m_created = false;
    std::unique_ptr<AudioService> m_service;
    QString m_failure;
};
