#pragma once

#include "platform/LoginAutostart.h"

#include <QStringList>

class Clock;

// Start at login through the XDG autostart folder: a desktop entry in
// <XDG config home>/autostart/ that runs the program with --background, written
// atomically when switched on and removed when switched off. Every desktop
// that follows the XDG autostart rules (KDE, GNOME, Xfce, Phosh, …) reads it.
//
// The entry is written as writeWholeFile() writes a file the user named: never
// over a device, pipe or folder, nor through another user's link in a shared
// folder. An entry the user edited by hand (any text but the one this app
// writes, for whichever program path) is kept as
// <keptCopiesFolder>/autostart-<UTC time>.desktop before it is replaced or
// removed; when no copy can be kept, it stays as it is. Switching off removes a
// link itself, never its target, and refuses anything that is not a file.
class XdgAutostartEntry final : public LoginAutostart
{
public:
    // program: the executable to start (its absolute path); entryPath: the
    // entry's file, defaultEntryPath() in the app.
    XdgAutostartEntry(QString program, QString entryPath, QString keptCopiesFolder, const Clock &clock);

    static QString defaultEntryPath();

    // The entry's text for a program: also what tests validate.
    static QByteArray entryText(const QString &program);

    void setStartAtLogin(bool enabled, Done done) override;
    // Ours only when the file holds exactly entryText(program): an entry
    // edited or switched off from outside (Hidden=true) is not what we wrote;
    // Unknown when it cannot be read.
    EntryState entryState() const override;

private:
    // "" when the entry at entryFile is one this app wrote or a copy of it is
    // kept now; else why not.
    QString keepIfEditedByHand(const QString &entryFile) const;

    QString m_program;
    QString m_entryPath;
    QString m_keptCopiesFolder;
    const Clock &m_clock;
};
