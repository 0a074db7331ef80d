#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

// Keeps one running Korvalo per session, so two trackers never ring the same
// bells twice. The first start owns a well-known name on the session bus and
// answers org.freedesktop.Application.Activate and Open; a later start asks the
// first to show its window (or to open the files it was given) and then leaves.
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    static inline const QString serviceName = QStringLiteral("io.github.korvalo.Korvalo");
    static inline const QString objectPath = QStringLiteral("/io/github/korvalo/Korvalo");

    enum class Role {
        Primary, // this process owns the name and serves Activate
        Secondary, // another process owns it and was asked to show itself
        Unguarded, // no session bus (or the bus refused the name): run without a guard
    };

    explicit SingleInstance(QDBusConnection bus, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Files a later start hands to the running instance (Open) instead of
    // only asking for its window: paths as the file system's bytes, so a name
    // that is not UTF-8 reaches the running instance as it is on disk.
    void setFilesToOpen(const QList<QByteArray> &nativePaths) { m_filesToOpen = nativePaths; }

    // Claims the name or, when another process holds it, calls its Activate
    // and waits for the answer (at most timeoutMs, the event loop running).
    // The running instance answers from its event loop, which may still be busy
    // loading its window: wait as long as D-Bus waits for any reply by default.
    Role claim(int timeoutMs = 25000);

    // For Secondary: why the running instance could not be activated; empty
    // when it answered.
    QString activationError() const { return m_activationError; }

public Q_SLOTS:
    Q_SCRIPTABLE void Activate(const QVariantMap &platformData);
    Q_SCRIPTABLE void Open(const QStringList &uris, const QVariantMap &platformData);

Q_SIGNALS:
    // A later start (or the desktop) asked for the window.
    void activationRequested(const QVariantMap &platformData);
    // A later start (or the desktop) asked to open these local files.
    void openRequested(const QList<QUrl> &files);

private:
    QString activateRunning(int timeoutMs);

    QDBusConnection m_bus;
    bool m_registered = false;
    QString m_activationError;
    QList<QByteArray> m_filesToOpen;
};
