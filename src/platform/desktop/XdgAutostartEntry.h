#pragma once

#include "platform/LoginAutostart.h"

#include <QStringList>

// Start at login through the XDG autostart folder: a desktop entry in
// <XDG config home>/autostart/ that runs the program with --background, written
// atomically when switched on and removed when switched off. Every desktop
// that follows the XDG autostart rules (KDE, GNOME, Xfce, Phosh, …) reads it.
class XdgAutostartEntry final : public LoginAutostart
{
public:
    // program: the executable to start (its absolute path); entryPath: the
    // entry's file, defaultEntryPath() in the app.
    XdgAutostartEntry(QString program, QString entryPath);

    static QString defaultEntryPath();

    // The entry's text for a program: also what tests validate.
    static QByteArray entryText(const QString &program);

    void setStartAtLogin(bool enabled, Done done) override;
    // Ours only when the file holds exactly entryText(program): an entry
    // edited or switched off from outside (Hidden=true) is not what we wrote.
    // Ours only when the file holds exactly entryText(program): an entry
    // edited or switched off from outside (Hidden=true) is not what we wrote;
    // Unknown when it cannot be read.
    EntryState entryState() const override;

private:
    QString m_program;
    QString m_entryPath;
};
