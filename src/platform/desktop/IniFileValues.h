#pragma once

#include "platform/HandedFile.h"

#include <QMutex>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <optional>
#include <sys/types.h>

// The settings file read as a file someone may have replaced: a FIFO or a link
// to a device in its place is not read (it would block, or never end), only
// refused. The limit is far above a handed file's: the app itself stores a
// week of any size it was given (a title of 50 MB), and must read it back.
HandedFile::ReadResult readSettingsFile(const QString &path);

// The values the settings file holds now, parsed as QSettings::IniFormat
// reads them. The file is parsed again only when it changed on disk: another
// file in its place (every save renames a new one over it), or another size
// or time (as QSettings itself decides), so reading key after key of a large
// file costs one parse. A file that cannot be read holds no values.
class IniFileValues
{
public:
    explicit IniFileValues(QString filePath)
        : m_filePath(std::move(filePath))
    {
    }

    QVariant value(const QString &key) const;

private:
    // What tells one version of the file from another without reading it.
    struct Version
    {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        friend bool operator==(const Version &, const Version &) = default;
    };

    QString m_filePath;
    mutable QMutex m_mutex; // the store may be read from more than one thread
    mutable std::optional<Version> m_parsedVersion;
    mutable QSettings::SettingsMap m_values;
};
