#pragma once

#include "platform/SettingsStore.h"
#include "platform/desktop/IniFileValues.h"

#include <QString>
#include <QVariant>

class Clock;
class ConsoleLog;
struct IniContents;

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
// The file is the INI text of QSettings::IniFormat, so Qt programs and people
// may read and edit it; the store writes it with a writer of its own (see the
// .cpp), as Qt's would commit a truncated file when the disk is full.
//
// A path that is a device, a pipe or a socket (itself or at the end of links),
// or another user's link in a shared folder (see resolveWriteTarget()), is
// never written: each write fails as above. A link to
// a regular file stays a link; the save lands in its target.
//
// A save writes the file anew from the values it could read. Before the first
// save that would drop a line it could not read, the whole file is kept as
// <keptCopiesFolder>/settings-<UTC time>.ini (once per content) and the console
// says where; when no copy can be kept, the save fails and the file stays.
class IniSettingsStore final : public SettingsStore
{
public:
    IniSettingsStore(QString filePath, QString keptCopiesFolder, const Clock &clock, ConsoleLog &log);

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
    bool keepWhatTheSaveDrops(const QString &key, const QVariant &value, const QByteArray &fileText,
                              const IniContents &contents);
    bool alreadyKept(const QByteArray &fileText) const;

    QString m_filePath;
    QString m_keptCopiesFolder;
    IniFileValues m_values;
    const Clock &m_clock;
    ConsoleLog &m_log;
};
