#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

// Keeps one running Korvalo per session, so two trackers never ring the same
// bells twice. The first start owns a well-known name on the session bus and
// answers org.freedesktop.Application.Activate; a later start asks the first to
// show its window and then leaves.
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

Q_SIGNALS:
    // A later start (or the desktop) asked for the window.
    void activationRequested(const QVariantMap &platformData);

private:
    QString activateRunning(int timeoutMs);

    QDBusConnection m_bus;
    bool m_registered = false;
    QString m_activationError;
};
