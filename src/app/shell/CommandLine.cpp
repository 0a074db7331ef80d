/*
 * Declares the program's options and turns one argument list into a single action, or into Fail
 * with one error line. The constructor registers every option once. parse() then checks them in a
 * fixed priority: help, help-all and version, then --status, then --export-ics, then the window's
 * options. The values it accepts (status format and time, export request, screenshot path,
 * appearance, demo, background, week file) are kept in members. printHelpAll() leaves Qt's own
 * --help-all output to the parser and needs an application object.
 */
#include "CommandLine.h"

#include <QDateTime>

namespace {

// The options QGuiApplication takes out of argv itself. They are known here
// only so that parsing the raw arguments does not reject them.
void addQtGuiOptions(QCommandLineParser &parser)
{
    // Registering these with a value name makes the parser take the next argument as their value,
    // so in "-platform offscreen" the word "offscreen" is not left over as a second positional
    // file.
    const char *const withValue[]
        = {"platform",        "platformpluginpath", "platformtheme", "plugin",  "qmljsdebugger",
           "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "display", "name",
           "title",           "geometry",           "session",       "style",   "stylesheet"};
    const char *const flags[] = {"reverse", "nograb", "dograb", "sync", "widgetcount", "testability"};
    for (const char *name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        // Hidden, so --help lists only the program's own options.
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace

// Each option is built once and kept as a member, so parse() can ask isSet() about the same object
// it registered.
CommandLine::CommandLine()
    : m_screenshotOption(
        QStringLiteral("screenshot"),
        QStringLiteral("Render the main window after its first frame into the PNG file <path> and exit."),
        QStringLiteral("path"))
    , m_appearanceOption(QStringLiteral("appearance"),
                         QStringLiteral("Draw in the light or dark appearance instead of following the desktop."),
                         QStringLiteral("light|dark"))
    , m_demoOption(QStringLiteral("demo"),
                   QStringLiteral("Show a sample week, kept in memory only, and track a lesson that is running now. "
                                  "Your own schedule is neither read nor changed."))
    , m_backgroundOption(QStringLiteral("background"),
                         QStringLiteral("Start without a window (as at login): today's school day is tracked "
                                        "when it starts by itself; the app ends when tracking does. Starting "
                                        "korvalo again shows the window."))
    , m_exportIcsOption(QStringLiteral("export-ics"),
                        QStringLiteral("Write the week's lessons as an iCalendar file <file> for a calendar app, "
                                       "one weekly event per lesson, and exit."),
                        QStringLiteral("file"))
    , m_fromOption(QStringLiteral("from"),
                   QStringLiteral("With --export-ics: the first date the events take place on "
                                  "(default: the coming Monday)."),
                   QStringLiteral("YYYY-MM-DD"))
    , m_untilOption(QStringLiteral("until"),
                    QStringLiteral("With --export-ics: the last date the events take place on "
                                   "(default: the 31 May after the first date)."),
                    QStringLiteral("YYYY-MM-DD"))
    , m_includeBreaksOption(QStringLiteral("include-breaks"),
                            QStringLiteral("With --export-ics: export the breaks too (as free time)."))
    , m_statusOption(QStringLiteral("status"),
                     QStringLiteral("Print where today stands now (the lesson or break and the time left) "
                                    "and exit, for a desktop panel."))
    , m_formatOption(QStringLiteral("format"),
                     QStringLiteral("With --status: a line of text, JSON, or the JSON of a waybar custom module."),
                     QStringLiteral("text|json|waybar"), QStringLiteral("text"))
    , m_nowOption(QStringLiteral("now"), QString(), QStringLiteral("datetime"))
{
    // --now has no description. It gives --status a time to report on in place of the clock.
    m_nowOption.setFlags(QCommandLineOption::HiddenFromHelp);
    m_parser.setApplicationDescription(
        QStringLiteral("Korvalo: the weekly bell schedule and live tracking of a school day."));
    // Qt's options are spelt with one dash (-platform offscreen).
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addPositionalArgument(QStringLiteral("file"),
                                   QStringLiteral("A shared week (*.korvalo-week.json) to open: its days are shown "
                                                  "and it replaces the current week only when you agree."),
                                   QStringLiteral("[file]"));
    // Registers help and help-all, which parse() tests by name because no option object is kept
    // for them.
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    m_parser.addOption(m_screenshotOption);
    m_parser.addOption(m_appearanceOption);
    m_parser.addOption(m_demoOption);
    m_parser.addOption(m_backgroundOption);
    m_parser.addOption(m_exportIcsOption);
    m_parser.addOption(m_fromOption);
    m_parser.addOption(m_untilOption);
    m_parser.addOption(m_includeBreaksOption);
    m_parser.addOption(m_statusOption);
    m_parser.addOption(m_formatOption);
    m_parser.addOption(m_nowOption);
    addQtGuiOptions(m_parser);
}

void CommandLine::parse(const QStringList &arguments)
{
    // Every failed check returns through this, so only the first rule broken is reported. Members
    // set by earlier steps, such as the week file, keep their values.
    auto fail = [this](const QString &text) {
        m_action = Action::Fail;
        m_errorText = text;
    };

    // parse() rather than process(): an unknown option becomes a Fail with Qt's text instead of
    // the parser printing and exiting.
    if (!m_parser.parse(arguments))
        return fail(m_parser.errorText());
    // Help comes before everything else, so "--status --export-ics x --help" still shows help
    // despite the conflict.
    if (m_parser.isSet(QStringLiteral("help")))
        return void(m_action = Action::ShowHelp);
    if (m_parser.isSet(QStringLiteral("help-all")))
        return void(m_action = Action::ShowHelpAll);
    if (m_parser.isSet(QStringLiteral("version")))
        return void(m_action = Action::ShowVersion);
    // One file: a shared week to open (the desktop passes it on a double click).
    const QStringList files = m_parser.positionalArguments();
    // With "a.json b.json" the message names b.json, the first extra file.
    if (files.size() > 1)
        return fail(QStringLiteral("Unexpected argument '%1'.").arg(files.at(1)));
    if (!files.isEmpty())
        m_weekFile = files.constFirst();

    const bool status = m_parser.isSet(m_statusOption);
    // Checked before the value is read: "--format json" without --status fails even though json is
    // a valid format.
    for (const QCommandLineOption *option : {&m_formatOption, &m_nowOption}) {
        if (m_parser.isSet(*option) && !status)
            return fail(QStringLiteral("--%1 goes with --status.").arg(option->names().constFirst()));
    }
    if (status) {
        // --format defaults to "text", so value() gives "text" when the option is absent.
        const std::optional<StatusFormat> format = statusFormatFromName(m_parser.value(m_formatOption));
        if (!format)
            return fail(
                QStringLiteral("--format takes text, json or waybar, not '%1'.").arg(m_parser.value(m_formatOption)));
        m_statusFormat = *format;
        if (m_parser.isSet(m_nowOption)) {
            // Text without a zone offset is read as local time. toSecsSinceEpoch drops any
            // fraction of a second.
            const QDateTime now = QDateTime::fromString(m_parser.value(m_nowOption), Qt::ISODate);
            if (!now.isValid())
                return fail(QStringLiteral("--now takes an ISO 8601 date and time."));
            m_statusNow = Instant::fromUnixSeconds(double(now.toSecsSinceEpoch()));
        }
        // The positional check makes a week file conflict with --status too, even though it was
        // recorded above.
        if (m_parser.isSet(m_exportIcsOption) || m_parser.isSet(m_screenshotOption) || m_parser.isSet(m_demoOption)
            || m_parser.isSet(m_backgroundOption) || !m_parser.positionalArguments().isEmpty())
            return fail(QStringLiteral("--status is used on its own (with --format)."));
        return void(m_action = Action::ShowStatus);
    }

    const bool exporting = m_parser.isSet(m_exportIcsOption);
    // Reached only without --status, which has already returned, so these export options are
    // checked only for the other actions.
    for (const QCommandLineOption *option : {&m_fromOption, &m_untilOption, &m_includeBreaksOption}) {
        if (m_parser.isSet(*option) && !exporting)
            return fail(QStringLiteral("--%1 goes with --export-ics.").arg(option->names().constFirst()));
    }
    if (exporting) {
        m_calendarExport.path = m_parser.value(m_exportIcsOption);
        // Catches an explicitly empty value, since the parser accepts "--export-ics ''".
        if (m_calendarExport.path.isEmpty())
            return fail(QStringLiteral("--export-ics needs the path of the file to write."));
        // An unset option gives an empty string, which exportCalendarFile reads as "keep the
        // default bound".
        m_calendarExport.from = m_parser.value(m_fromOption);
        m_calendarExport.until = m_parser.value(m_untilOption);
        m_calendarExport.includeBreaks = m_parser.isSet(m_includeBreaksOption);
        // --appearance and a week file pass this check, and the export reads neither.
        if (m_parser.isSet(m_screenshotOption) || m_parser.isSet(m_demoOption) || m_parser.isSet(m_backgroundOption))
            return fail(QStringLiteral("--export-ics cannot be combined with --screenshot, --demo or --background."));
        return void(m_action = Action::ExportCalendar);
    }

    // The path is recorded before the conflicts are checked, so with --background the Fail comes
    // later, from the combination rule below.
    if (m_parser.isSet(m_screenshotOption)) {
        const QString path = m_parser.value(m_screenshotOption);
        if (path.isEmpty())
            return fail(QStringLiteral("--screenshot needs the path of the PNG file to write."));
        m_screenshotPath = path;
    }
    if (m_parser.isSet(m_appearanceOption)) {
        const QString appearance = m_parser.value(m_appearanceOption);
        // An exact, case-sensitive match: "Dark" fails.
        if (appearance != QStringLiteral("light") && appearance != QStringLiteral("dark"))
            return fail(QStringLiteral("--appearance takes light or dark, not '%1'.").arg(appearance));
        m_appearance = appearance;
    }
    m_demo = m_parser.isSet(m_demoOption);
    m_background = m_parser.isSet(m_backgroundOption);
    // The week-file rule runs first, so "file --background --demo" is reported as a week-file
    // conflict.
    if (m_weekFile && (m_background || m_demo))
        return fail(QStringLiteral("A week file cannot be opened with --background or --demo."));
    if (m_background && (m_demo || m_screenshotPath))
        return fail(QStringLiteral("--background cannot be combined with --demo or --screenshot."));
    m_action = Action::Run;
}

// The list holds only the program name and --help-all, so other arguments do not change the
// output. value(0) gives an empty name if the application has no arguments.
void CommandLine::printHelpAll(const QCoreApplication &app)
{
    // QCommandLineParser adds Qt's options only while it handles --help-all
    // itself, and exits once it has printed them.
    m_parser.process(QStringList{app.arguments().value(0), QStringLiteral("--help-all")});
}
