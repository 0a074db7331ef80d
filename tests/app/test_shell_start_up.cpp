// How a run starts, as the command line asks: which runs are the pupil's own
// app, which work on the user's settings file and login entry, which start
// hidden, and what the demo's settings hold.
#include "CommandLine.h"
#include "DemoWeek.h"
#include "StartUpMode.h"

#include "model/ScheduleJson.h"
#include "model/ScheduleStore.h"
#include "support/FakeClock.h"
#include "support/RecordingLog.h"
#include "support/RecordingLoginAutostart.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each day's first bell and item titles: what a week shows, without the
// identities each making of it draws anew.
QStringList shown(const Week &week)
{
    // Each day becomes one line of day number, first bell in Unix seconds and its comma-joined
    // titles, so two separately made weeks can be compared with QCOMPARE on the lists.
    QStringList lines;
    for (const DaySchedule &day : week) {
        QStringList titles;
        for (const ScheduleItem &item : day.items)
            titles << item.title;
        lines << QStringLiteral("%1 %2: %3")
                     .arg(day.dayOfWeek)
                     .arg(day.firstBellTime.unixSeconds())
                     .arg(titles.join(u", "));
    }
    return lines;
}

// Parses the given options behind a program name, since a command line's first entry is the
// program itself, and derives the mode from the parsed line.
StartUpMode modeFor(const QStringList &options)
{
    CommandLine commandLine;
    commandLine.parse(QStringList{QStringLiteral("korvalo")} + options);
    return StartUpMode(commandLine);
}

} // namespace

class TestShellStartUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row is one kind of run and the three traits it should have: --demo turns off both the
    // session app and the settings file, --screenshot alone keeps the settings file but not the
    // session app, and only --background starts hidden.
    void runsDifferWhereTheyShould_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("sessionApp");
        QTest::addColumn<bool>("settingsFile");
        QTest::addColumn<bool>("hidden");
        auto row = [](const char *name, const QStringList &options, bool sessionApp, bool settingsFile, bool hidden) {
            QTest::newRow(name) << options << sessionApp << settingsFile << hidden;
        };
        row("the pupil's app", {}, true, true, false);
        row("started at login", {QStringLiteral("--background")}, true, true, true);
        row("a week file to open", {QStringLiteral("week.korvalo")}, true, true, false);
        row("the demo", {QStringLiteral("--demo")}, false, false, false);
        row("a screenshot of the user's week", {QStringLiteral("--screenshot"), QStringLiteral("shot.png")}, false,
            true, false);
        row("a screenshot of the demo",
            {QStringLiteral("--demo"), QStringLiteral("--screenshot"), QStringLiteral("shot.png")}, false, false,
            false);
    }
    void runsDifferWhereTheyShould()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, sessionApp);
        QFETCH(bool, settingsFile);
        QFETCH(bool, hidden);
        const StartUpMode mode = modeFor(options);
        QCOMPARE(mode.isSessionApp(), sessionApp);
        QCOMPARE(mode.usesSettingsFile(), settingsFile);
        QCOMPARE(mode.startsHidden(), hidden);
        // Only the pupil's app may change what the session starts at login.
        RecordingLoginAutostart desktop;
        RecordingLoginAutostart inMemory;
        // loginAutostart hands back one of the two objects it is given; comparing addresses checks
        // which one is chosen, not what it records.
        QCOMPARE(&mode.loginAutostart(desktop, inMemory), sessionApp ? &desktop : &inMemory);
    }

    // The demo's settings are filled with the sample week for the clock's time and take writes
    // without creating the file at the given path.
    void theDemoWorksOnItsSampleWeekInMemory()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("korvalo.conf"));
        FakeClock clock(Instant::fromUnixSeconds(1'780'000'000.0));
        RecordingLog log;
        // The second path is left empty here.
        const auto settings = modeFor({QStringLiteral("--demo")}).makeSettings(path, QString(), clock, log);
        const std::optional<QByteArray> stored = settings->data(ScheduleStore::saveKey);
        QVERIFY(stored.has_value());
        const std::optional<Week> week = ScheduleJson::decodeWeek(*stored).week;
        QVERIFY(week.has_value());
        // Compared through shown because the two weeks are made separately.
        QCOMPARE(shown(*week), shown(demoWeek(clock.now())));
        QVERIFY(settings->setString(QStringLiteral("app_theme_color"), QStringLiteral("pink")));
        // The write succeeds, yet no file appears at the path.
        QVERIFY(!QFile::exists(path));
    }

    void theAppWorksOnTheNamedFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("korvalo.conf"));
        FakeClock clock(Instant::fromUnixSeconds(1'780'000'000.0));
        RecordingLog log;
        // A fresh directory, so the named file holds nothing yet.
        const auto settings = modeFor({}).makeSettings(path, dir.filePath(QStringLiteral("kept")), clock, log);
        QVERIFY(!settings->data(ScheduleStore::saveKey).has_value());
        QVERIFY(settings->setString(QStringLiteral("app_theme_color"), QStringLiteral("pink")));
        // The write reached the named file on disk.
        QVERIFY(QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestShellStartUp)
#include "test_shell_start_up.moc"
