/*
 * Values of the settings file, reparsed only when a stat shows another device, inode, size,
 * modification or change time; otherwise each key comes from the map parsed last, under one mutex.
 */
#include "platform/desktop/IniFileValues.h"

#include "platform/desktop/IniText.h"

#include <QFile>
#include <QMutexLocker>

#include <sys/stat.h>

HandedFile::ReadResult readSettingsFile(const QString &path)
{
    // 256 * 1024 * 1024 = 268,435,456 bytes.
    constexpr qint64 largestSettingsFile = 256 * 1024 * 1024;
    return HandedFile::read(QFile::encodeName(path), largestSettingsFile);
}

QVariant IniFileValues::value(const QString &key) const
{
    const QMutexLocker lock(&m_mutex);
    struct stat info = {};
    // A missing or non-regular path forgets the parse, so the file that returns later is parsed
    // again.
    if (::stat(QFile::encodeName(m_filePath).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        m_parsedVersion.reset();
        m_values.clear();
        return QVariant();
    }
    // Taken before the read: a change while reading shows as a new version
    // next time, and the file is read again.
    const Version version{info.st_dev, info.st_ino, info.st_size,
                          qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                          qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
    if (m_parsedVersion != version) {
        const HandedFile::ReadResult file = readSettingsFile(m_filePath);
        m_values = file.bytes ? parseIni(*file.bytes).values : QSettings::SettingsMap();
        // A failed read records no version, so the next call retries instead of keeping the empty
        // map.
        m_parsedVersion = file.bytes ? std::optional<Version>(version) : std::nullopt;
    }
    return m_values.value(key);
}
