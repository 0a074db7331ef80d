// The command line as the app reads it before any window exists.
#include "CommandLine.h"

#include <QTest>

using Action = CommandLine::Action;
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

        const auto row = [](const char *name, QStringList args, Action action, QString screenshot = {},
                            QString appearance = {}, bool demo = false) {
            args.prepend(QStringLiteral("korvalo"));
            QTest::newRow(name) << args << action << screenshot << appearance << demo;
        };
        const auto s = [](const char *text) { return QString::fromUtf8(text); };
        row("nothing", {}, Action::Run);
        row("help", {s("--help")}, Action::ShowHelp);
        row("help short", {s("-h")}, Action::ShowHelp);
        row("help wins over mistakes", {s("--appearance"), s("purple"), s("--help")}, Action::ShowHelp);
        row("help with Qt's options", {s("--help-all")}, Action::ShowHelpAll);
        row("help with Qt's options wins over mistakes", {s("--appearance"), s("purple"), s("x"), s("--help-all")},
            Action::ShowHelpAll);
        row("help with Qt's options after -platform", {s("-platform"), s("xcb"), s("--help-all")}, Action::ShowHelpAll);
        row("version", {s("--version")}, Action::ShowVersion);
        row("screenshot", {s("--screenshot"), s("/tmp/x.png")}, Action::Run, s("/tmp/x.png"));
        row("screenshot with =", {s("--screenshot=/tmp/y.png")}, Action::Run, s("/tmp/y.png"));
        row("appearance dark", {s("--appearance"), s("dark")}, Action::Run, {}, s("dark"));
        row("appearance light", {s("--appearance=light")}, Action::Run, {}, s("light"));
        row("demo", {s("--demo")}, Action::Run, {}, {}, true);
        row("Qt's platform option", {s("-platform"), s("offscreen"), s("--demo")}, Action::Run, {}, {}, true);
        row("Qt's options mixed in",
            {s("-platform"), s("xcb"), s("-display"), s(":3"), s("-reverse"), s("--screenshot"), s("a.png")},
            Action::Run, s("a.png"));
        row("everything", {s("--demo"), s("--appearance"), s("dark"), s("--screenshot"), s("d.png")}, Action::Run,
            s("d.png"), s("dark"), true);
        row("background", {s("--background")}, Action::Run);
        row("background and a demo", {s("--background"), s("--demo")}, Action::Fail);
        row("background and a screenshot", {s("--background"), s("--screenshot"), s("b.png")}, Action::Fail);
        row("unknown option", {s("--frobnicate")}, Action::Fail);
        row("appearance other", {s("--appearance"), s("purple")}, Action::Fail);
        row("appearance case", {s("--appearance"), s("Dark")}, Action::Fail);
        row("appearance without value", {s("--appearance")}, Action::Fail);
        row("screenshot without path", {s("--screenshot")}, Action::Fail);
        row("screenshot empty path", {s("--screenshot=")}, Action::Fail);
        row("stray argument", {s("schedule.json")}, Action::Fail);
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
        QCOMPARE(commandLine.errorText().isEmpty(), action != Action::Fail);
        if (action != Action::Run)
            return;
        QCOMPARE(commandLine.screenshotPath().value_or(QString()), screenshot);
        QCOMPARE(commandLine.screenshotPath().has_value(), !screenshot.isEmpty());
        QCOMPARE(commandLine.appearance().value_or(QString()), appearance);
        QCOMPARE(commandLine.demo(), demo);
        QCOMPARE(commandLine.background(), arguments.contains(QStringLiteral("--background")) && action == Action::Run);
    }

    void helpNamesTheOptionsButNotQtsOwn()
    {
        CommandLine commandLine;
        commandLine.parse({QStringLiteral("korvalo"), QStringLiteral("--help")});
        const QString help = commandLine.helpText();
        for (const char *option :
             {"--screenshot <path>", "--appearance <light|dark>", "--demo", "--background", "--version"})
            QVERIFY2(help.contains(QLatin1StringView(option)), option);
        QVERIFY(!help.contains(QStringLiteral("platformtheme")));
    }
};

QTEST_GUILESS_MAIN(TestShellCommandLine)
#include "test_shell_command_line.moc"
