/*
 * Starts a dbus-daemon of its own from a config file written into a temporary directory, reads the
 * address the daemon prints, and hands out named client connections to that address. The
 * constructor's steps run in order, and any failing step (no directory, no file, no start, no
 * printed address) leaves the address empty, so isRunning() reports false. connect() gives each
 * connection a fresh name and keeps the name, so the destructor can close every connection still
 * open before it stops the daemon.
 */
#pragma once

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

// A dbus-daemon of the test's own, with no activatable services, so nothing
// of the machine's session (portals, notification daemons) can answer. Each
// connect() opens another client connection, as another process would.
class PrivateBus
{
public:
    PrivateBus()
    {
        if (!m_dir.isValid())
            return;
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:dir=");
        // The socket is made in the temporary directory, so the bus's endpoint goes away with that
        // directory.
        file.write(m_dir.path().toUtf8());
        file.write("</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                   "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                   "<allow own=\"*\"/></policy></busconfig>\n");
        file.close();
        // --print-address=1 makes the daemon write its address to standard output, which the loop
        // below reads; --nofork keeps the daemon as this QProcess's own child, so terminate()
        // reaches it.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000))
            return;
        // Reads lines until one is not blank; each wait gives up after 5 s, and a daemon that
        // exits or stays silent leaves the address empty.
        while (m_address.isEmpty() && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }

    ~PrivateBus()
    {
        // Connections are closed before the daemon is stopped.
        for (const QString &name : std::as_const(m_connections))
            QDBusConnection::disconnectFromBus(name);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }

    Q_DISABLE_COPY_MOVE(PrivateBus)

    bool isRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }

    QDBusConnection connect()
    {
        // Qt hands back the existing connection when a name is reused, so a fresh name is what
        // makes each call a separate client.
        const QString name = QStringLiteral("private-bus-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_connections.append(name);
        return QDBusConnection::connectToBus(m_address, name);
    }

    // Closes one client connection, as when its process ends.
    void disconnect(const QDBusConnection &connection)
    {
        // Dropped from the list so the destructor does not close it again.
        m_connections.removeAll(connection.name());
        QDBusConnection::disconnectFromBus(connection.name());
    }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};
