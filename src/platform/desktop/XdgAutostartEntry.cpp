#include "platform/desktop/XdgAutostartEntry.h"

#include "platform/DirectorySync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString entryName = QStringLiteral("io.github.korvalo.Korvalo.desktop");

// One argument of an Exec line: quoted when it holds anything but plain
// characters, with the quoting rules' own escapes, then escaped once more as
// every desktop-entry string value is.
QString execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`=%");
    const bool plain = !argument.isEmpty()
        && std::none_of(argument.cbegin(), argument.cend(), [](QChar c) { return reserved.contains(c); });
    QString quoted;
    if (plain) {
        quoted = argument;
    } else {
        quoted += QLatin1Char('"');
        for (const QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        quoted += QLatin1Char('"');
    }
    // A literal percent sign is written twice in Exec; backslashes are escaped
    // once more by the string value rules.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return quoted;
}

} // namespace

XdgAutostartEntry::XdgAutostartEntry(QString program, QString entryPath)
    : m_program(std::move(program))
    , m_entryPath(std::move(entryPath))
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

void XdgAutostartEntry::setStartAtLogin(bool enabled, Done done)
{
    const QFileInfo entry(m_entryPath);
    if (!enabled) {
        if (entry.exists() && !QFile::remove(m_entryPath)) {
            done(QStringLiteral("cannot remove %1: %2").arg(m_entryPath, QFile(m_entryPath).errorString()));
            return;
        }
        done(QString());
        return;
    }
    if (!QDir().mkpath(entry.absolutePath())) {
        done(QStringLiteral("cannot create the folder %1").arg(entry.absolutePath()));
        return;
    }
    QSaveFile file(m_entryPath);
    const QByteArray text = entryText(m_program);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        done(QStringLiteral("cannot write %1: %2").arg(m_entryPath, file.errorString()));
        return;
    }
    syncDirectory(entry.absolutePath());
    done(QString());
}

LoginAutostart::EntryState XdgAutostartEntry::entryState() const
{
    QFile file(m_entryPath);
    if (!QFileInfo(m_entryPath).isFile())
        return QFileInfo::exists(m_entryPath) ? EntryState::NotOurs : EntryState::Missing;
    const QByteArray expected = entryText(m_program);
    if (!file.open(QIODevice::ReadOnly))
        return EntryState::Unknown; // there, but what it says cannot be read
    // One byte past ours tells a longer file apart without reading it all.
    return file.read(expected.size() + 1) == expected ? EntryState::Ours : EntryState::NotOurs;
}
