#include "platform/desktop/FileChangeWatcher.h"

#include <QDir>
#include <QFileInfo>

FileChangeWatcher::FileChangeWatcher(QString filePath, int quietMs, QObject *parent)
    : QObject(parent)
    , m_filePath(QFileInfo(filePath).absoluteFilePath())
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    connect(&m_quiet, &QTimer::timeout, this, &FileChangeWatcher::changed);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FileChangeWatcher::noteEvent);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FileChangeWatcher::noteEvent);
    rearm();
}

void FileChangeWatcher::noteEvent()
{
    rearm();
    m_quiet.start(); // restarts: one signal once the burst is over
}

void FileChangeWatcher::rearm()
{
    QString folder = QFileInfo(m_filePath).absolutePath();
    while (!QFileInfo(folder).isDir() && !QDir(folder).isRoot())
        folder = QFileInfo(folder).absolutePath();

    const QStringList watchedFolders = m_watcher.directories();
    for (const QString &watched : watchedFolders) {
        if (watched != folder)
            m_watcher.removePath(watched);
    }
    if (!watchedFolders.contains(folder))
        m_watcher.addPath(folder);

    // A replaced file drops out of the list by itself; the new one needs a watch of its own.
    if (!m_watcher.files().contains(m_filePath) && QFileInfo::exists(m_filePath))
        m_watcher.addPath(m_filePath);
}
