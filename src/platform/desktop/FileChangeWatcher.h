#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

// Tells when a file may have changed on disk, including when it is replaced by
// a rename (as the settings file always is), deleted or created later.
//
// A watch on the file alone ends with the inode it was set on, so the folder is
// watched too and the file's watch is set again after every change; while the
// folder does not exist, its nearest existing parent is watched instead. The
// bursts one save makes (lock file, temporary file, rename) are told as one
// changed() once the folder has been quiet for `quietMs`.
class FileChangeWatcher : public QObject
{
    Q_OBJECT
public:
    explicit FileChangeWatcher(QString filePath, int quietMs = 100, QObject *parent = nullptr);

    QString filePath() const { return m_filePath; }

Q_SIGNALS:
    void changed();

private:
    void noteEvent();
    // Watches the file if it exists and the folder (or its nearest existing parent).
    void rearm();

    QString m_filePath;
    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
};
