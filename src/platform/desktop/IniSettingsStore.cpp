#include "platform/desktop/IniSettingsStore.h"

#include "platform/ConsoleLog.h"
#include "platform/DirectorySync.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace {

// ---- the file's text ---------------------------------------------------------
//
// QSettings' own INI writer ignores short writes: on a full disk (or past a file
// size limit) it commits a truncated file over the good one and reports success.
// The store therefore registers this INI dialect, whose writer fails on any short
// write so that QSaveFile discards the new file; QSettings still does the
// locking, merging with other instances' keys and the atomic replace.
//
//   [General]
//   app_theme_color=blue
//   weekly_schedule_v1=@ByteArray([{"dayOfWeek":0,...}])
//
// Text values are UTF-8; a text that starts with '@' gets a second '@'. In both
// kinds '\' is written "\\" and control bytes "\xHH"; byte values also write
// every byte outside printable ASCII as "\xHH". Keys keep [A-Za-z0-9_./-] and
// write other bytes as %HH.

constexpr char hexDigits[] = "0123456789ABCDEF";

// "%HH" for keys, "\\xHH" for values.
void appendHex(QByteArray &out, const char *prefix, uchar byte)
{
    out.append(prefix);
    out.append(hexDigits[byte >> 4]);
    out.append(hexDigits[byte & 0xF]);
}

QByteArray escapedKey(const QString &key)
{
    QByteArray out;
    for (const char c : key.toUtf8()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == '.' || c == '/' || c == '-';
        if (plain)
            out.append(c);
        else
            appendHex(out, "%", uchar(c));
    }
    return out;
}

QByteArray escapedValue(const QByteArray &raw, bool asciiOnly)
{
    QByteArray out;
    out.reserve(raw.size());
    for (const char c : raw) {
        const uchar byte = uchar(c);
        if (c == '\\')
            out.append("\\\\");
        else if (byte < 0x20 || byte == 0x7F || (asciiOnly && byte >= 0x80))
            appendHex(out, "\\x", byte);
        else
            out.append(c);
    }
    return out;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Undoes escapedValue() (escape '\\') or escapedKey() (escape '%'); absent for a
// malformed escape.
std::optional<QByteArray> unescaped(QByteArrayView text, char escape)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != escape) {
            out.append(c);
            continue;
        }
        qsizetype digits = i + 1; // "%HH"
        if (escape == '\\') {
            if (i + 1 < text.size() && text[i + 1] == '\\') {
                out.append('\\');
                ++i;
                continue;
            }
            if (i + 1 >= text.size() || text[i + 1] != 'x')
                return std::nullopt;
            digits = i + 2; // "\\xHH"
        }
        if (digits + 2 > text.size())
            return std::nullopt;
        const int high = hexValue(text[digits]);
        const int low = hexValue(text[digits + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out.append(char(high * 16 + low));
        i = digits + 1;
    }
    return out;
}

bool writeIni(QIODevice &device, const QSettings::SettingsMap &map)
{
    QByteArray text("[General]\n");
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        text += escapedKey(it.key());
        text += '=';
        const QVariant &value = it.value();
        if (value.typeId() == QMetaType::QByteArray) {
            text += "@ByteArray(" + escapedValue(value.toByteArray(), true) + ')';
        } else {
            const QString string = value.toString();
            if (string.startsWith(QLatin1Char('@')))
                text += '@';
            text += escapedValue(string.toUtf8(), false);
        }
        text += '\n';
    }
    // The point of this writer: a short write is a failed write.
    return device.write(text) == text.size();
}

// Lenient on purpose: a line it cannot read is skipped rather than failing the
// file, since a failed read would make the next save drop every other key.
bool readIni(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray text = device.readAll();
    QString section;
    for (const QByteArray &fullLine : text.split('\n')) {
        QByteArrayView line(fullLine);
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArrayView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
            continue;
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            const auto name = unescaped(trimmed.sliced(1, trimmed.size() - 2), '%');
            section = !name || name->compare("General", Qt::CaseInsensitive) == 0
                ? QString()
                : QString::fromUtf8(*name) + QLatin1Char('/');
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const auto key = unescaped(line.first(equals).trimmed(), '%');
        const QByteArrayView raw = line.sliced(equals + 1);
        if (!key)
            continue;
        QVariant value;
        if (raw.startsWith("@ByteArray(") && raw.endsWith(")")) {
            const auto bytes = unescaped(raw.sliced(11, raw.size() - 12), '\\');
            if (!bytes)
                continue;
            value = *bytes;
        } else {
            const bool doubledAt = raw.startsWith("@@");
            if (raw.startsWith('@') && !doubledAt)
                continue; // a typed value this store never writes
            const auto bytes = unescaped(doubledAt ? raw.sliced(1) : raw, '\\');
            if (!bytes)
                continue;
            value = QString::fromUtf8(*bytes);
        }
        map.insert(section + QString::fromUtf8(*key), value);
    }
    return true;
}

QSettings::Format iniFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("ini"), readIni, writeIni);
    return format;
}

// ---- locking and durability --------------------------------------------------

// QLockFile creates its lock file and then writes its owner into it. A process
// killed between the two leaves an empty lock that QLockFile only treats as
// stale after 30 seconds, freezing every save until then. An empty lock that
// stays empty for half a second has no live owner: remove it.
void releaseAbandonedLock(const QString &lockPath)
{
    constexpr int patienceMs = 500;
    for (int waited = 0;; waited += 20) {
        const QFileInfo info(lockPath);
        if (!info.exists() || info.size() > 0)
            return;
        const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
        if (age > patienceMs || waited >= patienceMs) {
            QFile::remove(lockPath);
            return;
        }
        QThread::msleep(20);
    }
}

// QSettings only says "access error"; look at the file system for a likelier cause.
QString probableCause(const QString &filePath)
{
    const QFileInfo file(filePath);
    const QFileInfo dir(file.absolutePath());
    if (!dir.exists())
        return QStringLiteral("the folder %1 does not exist and cannot be created").arg(dir.filePath());
    if (!dir.isDir())
        return QStringLiteral("%1 is not a folder").arg(dir.filePath());
    if (file.exists() && !file.isWritable())
        return QStringLiteral("the file is read-only");
    if (!dir.isWritable())
        return QStringLiteral("the folder %1 is read-only").arg(dir.filePath());
    return QStringLiteral("the file could not be replaced (disk full or no write access)");
}

} // namespace

IniSettingsStore::IniSettingsStore(QString filePath, ConsoleLog &log)
    : m_filePath(std::move(filePath))
    , m_log(log)
{
}

QString IniSettingsStore::defaultFilePath()
{
    const QString organization = QCoreApplication::organizationName().isEmpty()
                                     ? QStringLiteral("korvalo")
                                     : QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName().isEmpty()
                                    ? QStringLiteral("korvalo")
                                    : QCoreApplication::applicationName();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + organization
        + QLatin1Char('/') + application + QStringLiteral(".ini");
}

QVariant IniSettingsStore::read(const QString &key) const
{
    // A fresh QSettings re-reads the file when it changed on disk, so values
    // written meanwhile by another instance are seen.
    const QSettings settings(m_filePath, iniFormat());
    return settings.value(key);
}

std::optional<QByteArray> IniSettingsStore::data(const QString &key) const
{
    const QVariant value = read(key);
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

std::optional<QString> IniSettingsStore::string(const QString &key) const
{
    const QVariant value = read(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

bool IniSettingsStore::setData(const QString &key, const QByteArray &value)
{
    return write(key, QVariant(value));
}

bool IniSettingsStore::setString(const QString &key, const QString &value)
{
    return write(key, QVariant(value));
}

bool IniSettingsStore::write(const QString &key, const QVariant &value)
{
    const QString lockPath = m_filePath + QStringLiteral(".lock");
    releaseAbandonedLock(lockPath);
    releaseAbandonedLock(lockPath + QStringLiteral(".rmlock"));

    // A new QSettings per write: its status is sticky, so a long-lived one would
    // report an old failure forever after.
    QSettings settings(m_filePath, iniFormat());
    const QVariant previous = settings.value(key);

    // sync() takes the lock file, re-reads the file if another instance changed
    // it, merges this key in and replaces the file through QSaveFile, which syncs
    // the new file to disk before renaming it over the old one.
    settings.setValue(key, value);
    settings.sync();

    if (settings.status() != QSettings::NoError) {
        // QSettings keeps an unsaved change in its per-process cache and would
        // return it to later reads (and write it with a later save). Put the
        // previous value back so the failed write leaves no trace.
        if (previous.isValid())
            settings.setValue(key, previous);
        else
            settings.remove(key);
        m_log.line(QStringLiteral("Failed to write settings: cannot save \"%1\" in %2: %3")
                       .arg(key, m_filePath, probableCause(m_filePath)));
        return false;
    }

    // The rename is durable only once the folder's entry is on disk too.
    if (!syncDirectory(QFileInfo(m_filePath).absolutePath())) {
        m_log.line(QStringLiteral("Failed to write settings: cannot sync the folder of %1").arg(m_filePath));
        return false;
    }
    return true;
}
