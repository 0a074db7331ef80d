#include "StandInPeer.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>

std::unique_ptr<StandInPeer> StandInPeer::notificationServer(const QString &capabilities, const QStringList &options)
{
    // The peer is returned even when start fails, so the caller still gets it with the reason in
    // error().
    auto server = std::make_unique<StandInPeer>();
    if (!server->start(QStringLiteral("notification_server.py"),
                       QStringList{QStringLiteral("--capabilities"), capabilities} + options))
        qWarning() << server->error();
    return server;
}

bool StandInPeer::start(const QString &script, const QStringList &arguments)
{
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments(
        QStringList{QStringLiteral(KORVALO_PEERS_DIR "/") + script, m_dir.filePath(QStringLiteral("record.jsonl"))}
        + arguments);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
        return false;
    }
    // Each wait allows 10 seconds without output; a partial line keeps waiting.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000)) {
            m_error = QStringLiteral("%1 did not report ready").arg(script);
            // Ending the script here keeps a half-started peer from outliving the failed start.
            stop();
            return false;
        }
    }
    if (m_process.readLine().trimmed() != "ready") {
        m_error = QStringLiteral("%1 did not start cleanly").arg(script);
        stop();
        return false;
    }
    return true;
}

void StandInPeer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Gives the script 5 seconds to exit after terminate before it is killed.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QList<QJsonObject> StandInPeer::records() const
{
    QFile file(m_dir.filePath(QStringLiteral("record.jsonl")));
    QList<QJsonObject> entries;
    // If no call has been recorded yet, there is no file and the list is empty.
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // Blank lines are skipped; a line that does not parse as a JSON object adds an empty
        // object.
        if (!line.isEmpty())
            entries.append(QJsonDocument::fromJson(line).object());
    }
    return entries;
}

QList<QJsonObject> StandInPeer::records(const QString &method) const
{
    QList<QJsonObject> matching;
    for (const QJsonObject &entry : records()) {
        if (entry.value(QStringLiteral("method")).toString() == method)
            matching.append(entry);
    }
    return matching;
}

QList<int> StandInPeer::openNotifications() const
{
    QList<int> open;
    for (const QJsonObject &entry : records()) {
        const QString method = entry.value(QStringLiteral("method")).toString();
        const int id = entry.value(QStringLiteral("id")).toInt();
        // Replays calls in order: Notify 3, Notify 3, CloseNotification 3 leaves nothing open. A
        // Notify without an id is ignored.
        if (method == QStringLiteral("Notify") && entry.contains(QStringLiteral("id")) && !open.contains(id))
            open.append(id);
        else if (method == QStringLiteral("CloseNotification"))
            open.removeAll(id);
    }
    return open;
}
