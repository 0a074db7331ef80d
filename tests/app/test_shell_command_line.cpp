// The command line as the app reads it before any window exists.
#include "CommandLine.h"

#include <QTest>

using Action = CommandLine::Action;
// Needed so Action can serve as a QTest data column and be read back by QFETCH.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestShellCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("screenshot");
        QTest::addColumn<QString>("appearance");
        QTest::addColumn<bool>("demo");

        // Each row starts with the program name, as a real argv does. An empty screenshot or
        // appearance means the row expects that value to be absent.
        const auto row = [](const char *name, QStringList args, Action action, QString screenshot = {},
                            QString appearance = {}, bool demo = false) {
            args.prepend(QStringLiteral("korvalo"));
            QTest::newRow(name) << args << action << screenshot << appearance << demo;
        };
        const auto s = [](const char *text) { return QString::fromUtf8(text); };
        row("nothing", {}, Action::Run);
        row("help", {s("--help")}, Action::ShowHelp);
        row("help short", {s("-h")}, Action::ShowHelp);
        // Help wins even when earlier arguments are invalid: the result is ShowHelp, not Fail.
        row("help wins over mistakes", {s("--appearance"), s("purple"), s("--help")}, Action::ShowHelp);
        row("help with Qt's options", {s("--help-all")}, Action::ShowHelpAll);
        row("help with Qt's options wins over mistakes", {s("--appearance"), s("purple"), s("x"), s("--help-all")},
            Action::ShowHelpAll);
        // -platform and its value are passed over rather than read as a week file, so --help-all
        // still decides.
        row("help with Qt's options after -platform", {s("-platform"), s("xcb"), s("--help-all")}, Action::ShowHelpAll);
        row("version", {s("--version")}, Action::ShowVersion);
        row("screenshot", {s("--screenshot"), s("/tmp/x.png")}, Action::Run, s("/tmp/x.png"));
        row("screenshot with =", {s("--screenshot=/tmp/y.png")}, Action::Run, s("/tmp/y.png"));
        row("appearance dark", {s("--appearance"), s("dark")}, Action::Run, {}, s("dark"));
        row("appearance light", {s("--appearance=light")}, Action::Run, {}, s("light"));
        row("demo", {s("--demo")}, Action::Run, {}, {}, true);
        row("Qt's platform option", {s("-platform"), s("offscreen"), s("--demo")}, Action::Run, {}, {}, true);
        // -display takes a value and -reverse takes none. Both are skipped, and --screenshot a.png
        // is still found.
        row("Qt's options mixed in",
            {s("-platform"), s("xcb"), s("-display"), s(":3"), s("-reverse"), s("--screenshot"), s("a.png")},
            Action::Run, s("a.png"));
        row("everything", {s("--demo"), s("--appearance"), s("dark"), s("--screenshot"), s("d.png")}, Action::Run,
            s("d.png"), s("dark"), true);
        row("background", {s("--background")}, Action::Run);
        // --background excludes the demo and a screenshot; either combination fails.
        row("background and a demo", {s("--background"), s("--demo")}, Action::Fail);
        row("background and a screenshot", {s("--background"), s("--screenshot"), s("b.png")}, Action::Fail);
        row("unknown option", {s("--frobnicate")}, Action::Fail);
        row("appearance other", {s("--appearance"), s("purple")}, Action::Fail);
        // Appearance values are case-sensitive: "Dark" fails.
        row("appearance case", {s("--appearance"), s("Dark")}, Action::Fail);
        row("appearance without value", {s("--appearance")}, Action::Fail);
        row("screenshot without path", {s("--screenshot")}, Action::Fail);
        // An empty path given with = is an error, not the absence of a screenshot.
        row("screenshot empty path", {s("--screenshot=")}, Action::Fail);
        // One argument is a shared week to open; a second one is a mistake.
        row("a week file", {s("7b.korvalo-week.json")}, Action::Run);
        row("a week file in the background", {s("7b.korvalo-week.json"), s("--background")}, Action::Fail);
        row("a week file in the demo", {s("--demo"), s("7b.korvalo-week.json")}, Action::Fail);
        row("stray argument", {s("7b.korvalo-week.json"), s("schedule.json")}, Action::Fail);
        row("export", {s("--export-ics"), s("w.ics")}, Action::ExportCalendar);
        row("export with a range", {s("--export-ics=w.ics"), s("--from"), s("2027-01-11"), s("--until=2027-02-01")},
            Action::ExportCalendar);
        row("export without a path", {s("--export-ics=")}, Action::Fail);
        // --from, --until and --include-breaks are accepted only together with --export-ics.
        row("a range without export", {s("--from"), s("2027-01-11")}, Action::Fail);
        row("breaks without export", {s("--include-breaks")}, Action::Fail);
        row("export and a demo", {s("--export-ics"), s("w.ics"), s("--demo")}, Action::Fail);
        row("status", {s("--status")}, Action::ShowStatus);
        row("status for waybar", {s("--status"), s("--format"), s("waybar")}, Action::ShowStatus);
        row("status in an unknown format", {s("--status"), s("--format"), s("xml")}, Action::Fail);
        row("a format without status", {s("--format"), s("json")}, Action::Fail);
        row("a time without status", {s("--now"), s("2026-12-14T09:00")}, Action::Fail);
        // --now needs a readable time; free text fails even with --status present.
        row("status at a time that is none", {s("--status"), s("--now"), s("9 o'clock")}, Action::Fail);
        row("status and export", {s("--status"), s("--export-ics"), s("w.ics")}, Action::Fail);
        row("status and a file", {s("--status"), s("w.korvalo-week.json")}, Action::Fail);
    }

    // What the commands that need no window were asked for.
    void commandValues()
    {
        // --from was not given, so from stays an empty string, while --include-breaks as a bare
        // flag sets includeBreaks.
        CommandLine exporting;
        exporting.parse({QStringLiteral("korvalo"), QStringLiteral("--export-ics"), QStringLiteral("w.ics"),
                         QStringLiteral("--until"), QStringLiteral("2027-02-01"), QStringLiteral("--include-breaks")});
        QCOMPARE(exporting.calendarExport().path, QStringLiteral("w.ics"));
        QCOMPARE(exporting.calendarExport().from, QString());
        QCOMPARE(exporting.calendarExport().until, QStringLiteral("2027-02-01"));
        QVERIFY(exporting.calendarExport().includeBreaks);

        CommandLine status;
        status.parse({QStringLiteral("korvalo"), QStringLiteral("--status"), QStringLiteral("--format=json"),
                      QStringLiteral("--now"), QStringLiteral("2026-12-14T09:03:00Z")});
        QCOMPARE(status.statusFormat(), StatusFormat::Json);
        // The expected instant is written in Unix seconds, and the Z suffix marks the input as
        // UTC, so the comparison holds whatever the machine's time zone.
        QCOMPARE(status.statusNow(), Instant::fromUnixSeconds(1797238980));
        CommandLine plain;
        plain.parse({QStringLiteral("korvalo"), QStringLiteral("--status")});
        QCOMPARE(plain.statusFormat(), StatusFormat::Text);
        // Without --now, statusNow is empty.
        QVERIFY(!plain.statusNow());

        CommandLine file;
        file.parse({QStringLiteral("korvalo"), QStringLiteral("7b.korvalo-week.json")});
        QCOMPARE(file.weekFile(), std::optional<QString>(QStringLiteral("7b.korvalo-week.json")));
    }

    void parses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QString, screenshot);
        QFETCH(QString, appearance);
        QFETCH(bool, demo);

        CommandLine commandLine;
        commandLine.parse(arguments);
        QCOMPARE(commandLine.action(), action);
        // Error text appears exactly when the action is Fail. Help requested over a mistaken
        // argument therefore carries no error.
        QCOMPARE(commandLine.errorText().isEmpty(), action != Action::Fail);
        // Only Run carries the screenshot, appearance, demo and background values checked below.
        if (action != Action::Run)
            return;
        QCOMPARE(commandLine.screenshotPath().value_or(QString()), screenshot);
        // Checked separately because value_or cannot tell an absent path from an empty one.
        QCOMPARE(commandLine.screenshotPath().has_value(), !screenshot.isEmpty());
        QCOMPARE(commandLine.appearance().value_or(QString()), appearance);
        QCOMPARE(commandLine.demo(), demo);
        QCOMPARE(commandLine.background(), arguments.contains(QStringLiteral("--background")) && action == Action::Run);
    }

    // The short help lists every korvalo option but none of Qt's own, and keeps the tests-only
    // --now hidden.
    void helpNamesTheOptionsButNotQtsOwn()
    {
        CommandLine commandLine;
        commandLine.parse({QStringLiteral("korvalo"), QStringLiteral("--help")});
        const QString help = commandLine.helpText();
        for (const char *option : {"--screenshot <path>", "--appearance <light|dark>", "--demo", "--background",
                                   "--version", "--export-ics <file>", "--status", "--format <text|json|waybar>"})
            QVERIFY2(help.contains(QLatin1StringView(option)), option);
        QVERIFY(!help.contains(QStringLiteral("platformtheme")));
        QVERIFY(!help.contains(QStringLiteral("--now"))); // for tests only
    }
};

QTEST_GUILESS_MAIN(TestShellCommandLine)
#include "test_shell_command_line.moc"
