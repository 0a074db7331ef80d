#include "platform/desktop/IniSettingsStore.h"

#include "platform/Clock.h"
#include "platform/ConsoleLog.h"
#include "platform/DirectorySync.h"
#include "platform/KeptCopy.h"
#include "platform/WriteTarget.h"
#include "platform/desktop/IniText.h"
#include "platform/desktop/WriteFailureCause.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace {

// ---- the file's text ---------------------------------------------------------
//
// QSettings' own INI writer ignores short writes: on a full disk (or past a file
// size limit) it commits a truncated file over the good one and reports success.
// The store therefore registers an INI format of its own whose writer fails on
// any short write, so that QSaveFile discards the new file; QSettings still does
// the locking, merging with other instances' keys and the atomic replace. The
// text itself is the one QSettings::IniFormat reads and writes (IniText.h).

bool writeIni(QIODevice &device, const QSettings::SettingsMap &map)
{
    const QByteArray text = iniText(map);
    // The point of this writer: a short write is a failed write.
    return device.write(text) == text.size();
}

// Never fails: a failed read would make the next save drop every key. Lines
// it cannot read are kept by the store before a save drops them.
bool readIni(QIODevice &device, QSettings::SettingsMap &map)
{
    map = parseIni(device.readAll()).values;
    return true;
}

QSettings::Format iniFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("ini"), readIni, writeIni);
    return format;
}

std::optional<QByteArray> fileBytes(const QString &path)
{
    return readSettingsFile(path).bytes;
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

} // namespace

IniSettingsStore::IniSettingsStore(QString filePath, QString keptCopiesFolder, const Clock &clock, ConsoleLog &log)
    : m_filePath(std::move(filePath))
    , m_keptCopiesFolder(std::move(keptCopiesFolder))
    , m_values(m_filePath)
    , m_clock(clock)
    , m_log(log)
{
}

QString IniSettingsStore::defaultFilePath()
{
    const QString organization = QCoreApplication::organizationName().isEmpty() ? QStringLiteral("korvalo")
                                                                                : QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("korvalo")
                                                                              : QCoreApplication::applicationName();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + organization
        + QLatin1Char('/') + application + QStringLiteral(".ini");
}

QVariant IniSettingsStore::read(const QString &key) const
{
    // As the file is on disk now, so values written meanwhile by another
    // instance are seen; with the text QSettings itself would read (readIni).
    return m_values.value(key);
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

bool IniSettingsStore::keepWhatTheSaveDrops(const QString &key, const QVariant &value, const QByteArray &fileText,
                                            const IniContents &contents)
{
    // A save writes the file anew from the values it understood: lines it
    // could not read go, and so does a value under `key` of a kind the app
    // cannot use (a list where the week belongs, say), which it replaces.
    const auto current = contents.values.constFind(key);
    const bool replacesUnusable = current != contents.values.cend() && current->typeId() != value.typeId();
    if ((contents.unreadableLines.isEmpty() && !replacesUnusable) || alreadyKept(fileText))
        return true;

    const KeptCopyResult copy
        = keepCopy(m_keptCopiesFolder, QStringLiteral("settings"), QStringLiteral(".ini"), fileText, m_clock.now());
    if (!copy.kept()) {
        m_log.line(QStringLiteral("Failed to write settings: cannot save \"%1\" in %2: it has lines this app cannot "
                                  "read, and no copy of it could be kept: %3")
                       .arg(key, m_filePath, copy.error));
        return false;
    }
    m_log.line(QStringLiteral("Kept a copy of the settings file with lines it could not read: ") + copy.path);
    return true;
}

bool IniSettingsStore::alreadyKept(const QByteArray &fileText) const
{
    const QFileInfoList copies
        = QDir(m_keptCopiesFolder).entryInfoList({QStringLiteral("settings-*.ini")}, QDir::Files | QDir::Hidden);
    return std::any_of(copies.cbegin(), copies.cend(), [&](const QFileInfo &copy) {
        return copy.size() == fileText.size() && fileBytes(copy.filePath()) == fileText;
    });
}

bool IniSettingsStore::write(const QString &key, const QVariant &value)
{
    // QSettings replaces whatever stands at the path with a regular file: a
    // settings "file" that is a device, a pipe or a socket (itself or at the
    // end of a link) would be gone, and so would the target of another user's
    // link. Such a place is not writable; the values live on in the stores
    // above until the app quits. (A folder, a missing permission or a loop of
    // links fail the save by themselves, and its failure names them.)
    const WriteTarget target = resolveWriteTarget(m_filePath);
    if (target.refused == WriteTarget::Refused::NotAFile || target.refused == WriteTarget::Refused::ForeignLink) {
        m_log.line(QStringLiteral("Failed to write settings: cannot save \"%1\": %2").arg(key, target.refusal.text));
        return false;
    }

    const QString lockPath = m_filePath + QStringLiteral(".lock");
    releaseAbandonedLock(lockPath);
    releaseAbandonedLock(lockPath + QStringLiteral(".rmlock"));

    // A file far too large to be a settings file is not read, so a save would
    // drop all it holds: leave it as it is.
    const HandedFile::ReadResult file = readSettingsFile(m_filePath);
    if (file.problem == HandedFile::Problem::TooLarge) {
        m_log.line(QStringLiteral("Failed to write settings: cannot save \"%1\" in %2: %3")
                       .arg(key, m_filePath, file.logReason));
        return false;
    }

    // What the file holds now, and what the save will make of it.
    QSettings::SettingsMap after;
    if (const std::optional<QByteArray> fileText = file.bytes) {
        const IniContents contents = parseIni(*fileText);
        if (!keepWhatTheSaveDrops(key, value, *fileText, contents))
            return false;
        after = contents.values;
    }
    after.insert(key, value);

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
                       .arg(key, m_filePath, writeFailureCause(m_filePath, iniText(after).size())));
        return false;
    }

    // The rename is durable only once the folder's entry is on disk too.
    if (!syncDirectory(QFileInfo(m_filePath).absolutePath())) {
        m_log.line(QStringLiteral("Failed to write settings: cannot sync the folder of %1").arg(m_filePath));
        return false;
    }
    return true;
}
