#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "CalendarExportCommand.h"
#include "StatusCommand.h"
#include "time/Instant.h"

#include <optional>

// Korvalo's command line. Parsed from the raw arguments before any
// application object exists, so --help, --help-all and --version work without
// a display.
// Qt's own GUI options (-platform offscreen, -display …) are accepted and left
// for the application object to act on.
class CommandLine
{
public:
    enum class Action {
        Run,
        ShowHelp,
        ShowHelpAll, // with Qt's own options: see printHelpAll()
        ShowVersion,
        ExportCalendar, // --export-ics: calendarExport() says what
        ShowStatus, // --status: statusFormat(), statusNow()
        Fail, // errorText says why
    };

    CommandLine();
    Q_DISABLE_COPY_MOVE(CommandLine)

    // arguments: the whole argv, program name first.
    void parse(const QStringList &arguments);

    Action action() const { return m_action; }
    QString errorText() const { return m_errorText; }
    QString helpText() const { return m_parser.helpText(); }
    // Prints the help with the options that `app` takes for Qt itself, as
    // Qt's own --help-all does, which then ends the process with status 0.
    // Only Qt can list its options, and it lists those of the kind of
    // application object that exists (a QGuiApplication names -platform,
    // -qwindowgeometry, …).
    void printHelpAll(const QCoreApplication &app);

    // --screenshot PATH: render the main window into PATH once it has settled
    // (its first frame; with --demo, once the tracking overlay is in place).
    std::optional<QString> screenshotPath() const { return m_screenshotPath; }
    // --appearance light|dark: overrides the desktop's preference.
    std::optional<QString> appearance() const { return m_appearance; }
    // --demo: a sample week held in memory, tracking a lesson that runs now.
    bool demo() const { return m_demo; }
    // --background: start without a window, as the login autostart entry does.
    bool background() const { return m_background; }
    // --status [--format text|json|waybar].
    StatusFormat statusFormat() const { return m_statusFormat; }
    // The hidden --now DATETIME (ISO 8601, local unless it names an offset):
    // the instant the status is told for, for tests.
    std::optional<Instant> statusNow() const { return m_statusNow; }
    // FILE: a shared week to offer in place of the current one.
    std::optional<QString> weekFile() const { return m_weekFile; }
    // --export-ics FILE [--from DATE] [--until DATE] [--include-breaks].
    const CalendarExportRequest &calendarExport() const { return m_calendarExport; }

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_screenshotOption;
    QCommandLineOption m_appearanceOption;
    QCommandLineOption m_demoOption;
    QCommandLineOption m_backgroundOption;
    QCommandLineOption m_exportIcsOption;
    QCommandLineOption m_fromOption;
    QCommandLineOption m_untilOption;
    QCommandLineOption m_includeBreaksOption;
    QCommandLineOption m_statusOption;
    QCommandLineOption m_formatOption;
    QCommandLineOption m_nowOption;
    Action m_action = Action::Run;
    QString m_errorText;
    std::optional<QString> m_screenshotPath;
    std::optional<QString> m_appearance;
    bool m_demo = false;
    bool m_background = false;
    CalendarExportRequest m_calendarExport;
    std::optional<QString> m_weekFile;
    StatusFormat m_statusFormat = StatusFormat::Text;
    std::optional<Instant> m_statusNow;
};
