#pragma once

#include "platform/SettingsStore.h"

#include <QString>
#include <QVariant>

class ConsoleLog;

// The desktop's "defaults": one INI file read and written through QSettings.
// The app passes ~/.config/korvalo/korvalo.ini (defaultFilePath()); tests pass a
// file in a temporary folder.
//
// Each write is merged into the file under QSettings' lock file, so two running
// instances keep each other's keys; it replaces the file atomically (a new file
// synced to disk, then renamed over the old one) and syncs the folder before
// returning true. A write that fails returns false, logs one console line and
// leaves the previous value in place, on disk and for later reads.
//
// The file is INI text written by a writer of the store's own (see the .cpp):
// Qt's INI writer would commit a truncated file when the disk is full.
class IniSettingsStore final : public SettingsStore
{
public:
    IniSettingsStore(QString filePath, ConsoleLog &log);

    // <XDG config home>/korvalo/korvalo.ini, from the application's organisation and name.
    static QString defaultFilePath();
    QString filePath() const { return m_filePath; }

    std::optional<QByteArray> data(const QString &key) const override;
    std::optional<QString> string(const QString &key) const override;
    bool setData(const QString &key, const QByteArray &value) override;
    bool setString(const QString &key, const QString &value) override;

private:
    QVariant read(const QString &key) const;
    bool write(const QString &key, const QVariant &value);

    QString m_filePath;
    ConsoleLog &m_log;
};
