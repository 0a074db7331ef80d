#include "AnswerWithoutWindow.h"

#include "CalendarExportCommand.h"
#include "CommandLine.h"
#include "SettingsFileCheck.h"
#include "StatusCommand.h"

#include "platform/desktop/IniSettingsStore.h"
#include "platform/desktop/LazyCalendarWriter.h"
#include "platform/desktop/StderrLog.h"
#include "platform/desktop/SystemClock.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Qt's full help names the options of a QGuiApplication, which only exists
// on a platform: the offscreen one needs no display. The application object
// is there only to name its options, so whatever Qt says while making it
// (no XDG_RUNTIME_DIR, …) stays out of the help.
int printHelpAll(CommandLine &commandLine, char *program)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    char *guiArgv[] = {program, platformOption, offscreen, nullptr};
    int guiArgc = 3;
    const QGuiApplication app(guiArgc, guiArgv);
    commandLine.printHelpAll(app);
    return 0;
}

} // namespace

int answerWithoutWindow(CommandLine &commandLine, int argc, char *argv[])
{
    if (commandLine.action() == CommandLine::Action::ShowHelpAll)
        return printHelpAll(commandLine, argv[0]);
    QCoreApplication app(argc, argv); // names the program in the usage line
    switch (commandLine.action()) {
    case CommandLine::Action::ShowHelp: std::fputs(qPrintable(commandLine.helpText()), stdout); return 0;
    case CommandLine::Action::ShowVersion:
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    case CommandLine::Action::Fail:
        std::fprintf(stderr, "korvalo: %s\nTry 'korvalo --help' for the options.\n",
                     qPrintable(commandLine.errorText()));
        return 1;
    case CommandLine::Action::ExportCalendar: {
        SystemClock clock;
        StderrLog log;
        // Only read: the folder for kept copies is never used.
        const IniSettingsStore settings(IniSettingsStore::defaultFilePath(), QString(), clock, log);
        LazyCalendarWriter calendar;
        const QString problem = exportCalendarFile(commandLine.calendarExport(), settings, clock.now(), calendar, log);
        if (problem.isEmpty())
            return 0;
        std::fprintf(stderr, "korvalo: %s\n", qPrintable(problem));
        return 1;
    }
    case CommandLine::Action::ShowStatus: {
        // QCoreApplication only: no platform, no bus connection.
        SystemClock clock;
        StderrLog log;
        // Settings that cannot be read at all are not "no lessons today".
        const QString path = IniSettingsStore::defaultFilePath();
        QString problem = settingsLocationProblem();
        if (problem.isEmpty())
            problem = settingsFileProblem(path);
        QByteArray line;
        QStringList ignored;
        if (problem.isEmpty()) {
            const IniSettingsStore settings(path, QString(), clock, log);
            problem = statusFromSettings(settings, commandLine.statusNow().value_or(clock.now()),
                                         commandLine.statusFormat(), line, &ignored);
        }
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "korvalo: %s\n", qPrintable(problem));
            return 1;
        }
        for (const QString &value : std::as_const(ignored))
            std::fprintf(stderr, "korvalo: %s\n", qPrintable(value));
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        return 0;
    }
    case CommandLine::Action::ShowHelpAll:
    case CommandLine::Action::Run: break;
    }
    return 0;
}
