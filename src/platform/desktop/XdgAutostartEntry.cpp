/*
 * Manages the login autostart desktop entry on disk. entryText() builds the entry, with
 * execArgument() quoting the program path, and entryState() compares the file byte for byte with
 * that text. setStartAtLogin() either creates the folder and writes the entry through
 * resolveWriteTarget() and writeWholeFile(), or removes it with lstat() and unlink(). Before an
 * existing regular entry is replaced or removed, keepIfEditedByHand() compares it with the app's
 * text, ignoring Exec lines, and keeps a timestamped copy if they differ; if the copy fails, the
 * operation stops and reports why. Every result reaches the caller through done, where an empty
 * string means success.
 */
#include "platform/desktop/XdgAutostartEntry.h"

#include "platform/Clock.h"
#include "platform/KeptCopy.h"
#include "platform/WholeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString entryName = QStringLiteral("io.github.korvalo.Korvalo.desktop");

// One argument of an Exec line: quoted when it holds anything but plain
// characters, with the quoting rules' own escapes, then escaped once more as
// every desktop-entry string value is.
QString execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`=%");
    // An empty argument is never plain, so it is written as "" rather than vanishing from the
    // command line.
    const bool plain = !argument.isEmpty()
        && std::none_of(argument.cbegin(), argument.cend(), [](QChar c) { return reserved.contains(c); });
    QString quoted;
    if (plain) {
        quoted = argument;
    } else {
        quoted += QLatin1Char('"');
        for (const QChar c : argument) {
            // Inside double quotes only these four characters keep a special meaning, so only they
            // get a backslash.
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        quoted += QLatin1Char('"');
    }
    // A literal percent sign is written twice in Exec; backslashes are escaped
    // once more by the string value rules.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Backslashes added by the quoting are doubled here too: an argument a"b becomes "a\"b" and
    // then "a\\"b".
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return quoted;
}

// An entry's text without its Exec line: the same for every entry this app
// writes, whatever the program's path was when it wrote it.
QByteArray withoutExec(const QByteArray &text)
{
    QByteArrayList lines = text.split('\n');
    // Dropping Exec lines lets an entry written for another program path still count as the app's
    // own, so moving the executable does not trigger a kept copy.
    lines.removeIf([](const QByteArray &line) { return line.startsWith("Exec="); });
    return lines.join('\n');
}

} // namespace

XdgAutostartEntry::XdgAutostartEntry(QString program, QString entryPath, QString keptCopiesFolder, const Clock &clock)
    : m_program(std::move(program))
    , m_entryPath(std::move(entryPath))
    , m_keptCopiesFolder(std::move(keptCopiesFolder))
    , m_clock(clock)
{
}

QString XdgAutostartEntry::defaultEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/")
        + entryName;
}

QByteArray XdgAutostartEntry::entryText(const QString &program)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Vantik\n"
                                  "Comment=Starts tracking the school day before the first bell\n"
                                  "Comment[ru]=Запускает трекинг учебного дня перед первым звонком\n"
                                  "Icon=io.github.korvalo.Korvalo\n"
                                  "Exec=");
    text += execArgument(program) + QStringLiteral(" --background\n");
    text += QStringLiteral("Terminal=false\n"
                           "NoDisplay=true\n"
                           "X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

QString XdgAutostartEntry::keepIfEditedByHand(const QString &entryFile) const
{
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read: ") + file.errorString();
    const QByteArray text = file.readAll();
    if (withoutExec(text) == withoutExec(entryText(m_program)))
        return QString();
    const KeptCopyResult copy
        = keepCopy(m_keptCopiesFolder, QStringLiteral("autostart"), QStringLiteral(".desktop"), text, m_clock.now());
    // When no copy can be kept, the caller leaves the entry untouched and reports this text.
    if (!copy.kept())
        return QStringLiteral("it was edited by hand and no copy of it could be kept: ") + copy.error;
    return QString();
}

void XdgAutostartEntry::setStartAtLogin(bool enabled, Done done)
{
    const QByteArray entryPath = QFile::encodeName(m_entryPath);
    if (!enabled) {
        struct stat entry = {};
        // lstat judges a link as itself rather than its target; a missing entry already counts as
        // switched off and succeeds.
        if (::lstat(entryPath.constData(), &entry) != 0) {
            done(errno == ENOENT ? QString()
                                 : QStringLiteral("cannot remove %1: %2")
                                       .arg(m_entryPath, QString::fromLocal8Bit(std::strerror(errno))));
            return;
        }
        // A link goes, not what it leads to; a device or folder stays.
        if (!S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode)) {
            done(QStringLiteral("cannot remove %1: it is not a file").arg(m_entryPath));
            return;
        }
        // Only a regular file is read for hand edits; a link is unlinked without being read.
        if (S_ISREG(entry.st_mode)) {
            if (const QString problem = keepIfEditedByHand(m_entryPath); !problem.isEmpty()) {
                done(QStringLiteral("cannot remove %1: %2").arg(m_entryPath, problem));
                return;
            }
        }
        if (::unlink(entryPath.constData()) != 0) {
            done(QStringLiteral("cannot remove %1: %2").arg(m_entryPath, QString::fromLocal8Bit(std::strerror(errno))));
            return;
        }
        done(QString());
        return;
    }
    const QFileInfo entry(m_entryPath);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(entry.absolutePath())) {
        done(QStringLiteral("cannot create the folder %1").arg(entry.absolutePath()));
        return;
    }
    const WriteTarget target = resolveWriteTarget(m_entryPath);
    if (target.refusal.failed()) {
        done(target.refusal.text);
        return;
    }
    if (target.exists) {
        // The hand-edit check reads the path resolveWriteTarget returned, not m_entryPath
        // directly.
        if (const QString problem = keepIfEditedByHand(target.path); !problem.isEmpty()) {
            done(QStringLiteral("cannot write %1: %2").arg(m_entryPath, problem));
            return;
        }
    }
    // An empty text from writeWholeFile reaches done as success.
    done(writeWholeFile(m_entryPath, entryText(m_program)).text);
}

LoginAutostart::EntryState XdgAutostartEntry::entryState() const
{
    QFile file(m_entryPath);
    // isFile follows links, so a link to a regular file is read; anything else that exists counts
    // as NotOurs.
    if (!QFileInfo(m_entryPath).isFile())
        return QFileInfo::exists(m_entryPath) ? EntryState::NotOurs : EntryState::Missing;
    const QByteArray expected = entryText(m_program);
    if (!file.open(QIODevice::ReadOnly))
        return EntryState::Unknown; // there, but what it says cannot be read
    // One byte past ours tells a longer file apart without reading it all.
    return file.read(expected.size() + 1) == expected ? EntryState::Ours : EntryState::NotOurs;
}
