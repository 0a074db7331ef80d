// Start at login through the XDG autostart folder, checked with the desktop's
// own tools: desktop-file-validate, and GLib's reading of the Exec line.

#include "platform/desktop/XdgAutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Answer
{
    bool called = false;
    QString error;
};

Answer apply(XdgAutostartEntry &entry, bool enabled)
{
    Answer answer;
    entry.setStartAtLogin(enabled, [&answer](const QString &error) {
        answer.called = true;
        answer.error = error;
    });
    return answer;
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return QStringLiteral("did not finish");
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed()
        + (process.exitCode() == 0 ? QString() : QStringLiteral(" (exit %1)").arg(process.exitCode()));
}

// The argument vector GLib makes of the entry's Exec: the key file's string
// rules, then the shell-like quoting GIO launches with. (Gio.DesktopAppInfo
// itself refuses an entry whose program is not installed.)
QStringList execAsGLibReadsIt(const QString &entryPath)
{
    const QString script = QStringLiteral("import sys, json\n"
                                          "from gi.repository import GLib\n"
                                          "keys = GLib.KeyFile()\n"
                                          "keys.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)\n"
                                          "execLine = keys.get_string('Desktop Entry', 'Exec').replace('%%', '%')\n"
                                          "ok, argv = GLib.shell_parse_argv(execLine)\n"
                                          "print(json.dumps(argv))\n");
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, entryPath});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {QStringLiteral("python failed: ") + QString::fromUtf8(process.readAllStandardError())};
    QStringList argv;
    for (const QJsonValue &value : QJsonDocument::fromJson(process.readAllStandardOutput()).array())
        argv << value.toString();
    return argv;
}

} // namespace

class TestXdgAutostartEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(false); }

    // The entry lives where XDG_CONFIG_HOME says.
    void followsTheConfigHome()
    {
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        QCOMPARE(XdgAutostartEntry::defaultEntryPath(),
                 home.path() + QStringLiteral("/autostart/io.github.korvalo.Korvalo.desktop"));
        qunsetenv("XDG_CONFIG_HOME");
    }

    void writesAValidEntryThatStartsTheProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("installed") << QStringLiteral("/usr/bin/korvalo");
        QTest::newRow("a folder with a blank") << QStringLiteral("/home/pupil/My Apps/korvalo");
        QTest::newRow("Cyrillic") << QStringLiteral("/home/ученик/программы/korvalo");
        QTest::newRow("quotes, dollar, backquote") << QStringLiteral("/opt/a\"b$c`d/korvalo");
        QTest::newRow("backslash and percent") << QStringLiteral("/opt/100%\\new/korvalo");
    }

    void writesAValidEntryThatStartsTheProgram()
    {
        QFETCH(QString, program);
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral("config/autostart/io.github.korvalo.Korvalo.desktop"));
        XdgAutostartEntry entry(program, path);

        const Answer on = apply(entry, true);
        QVERIFY(on.called);
        QCOMPARE(on.error, QString());
        QVERIFY(QFile::exists(path));

        QCOMPARE(run(QStringLiteral("desktop-file-validate"), {QStringLiteral("--no-hints"), path}), QString());
        QCOMPARE(execAsGLibReadsIt(path), (QStringList{program, QStringLiteral("--background")}));

        const Answer off = apply(entry, false);
        QVERIFY(off.called);
        QCOMPARE(off.error, QString());
        QVERIFY(!QFile::exists(path));
    }

    void switchingOffWithoutAnEntrySucceeds()
    {
        QTemporaryDir home;
        XdgAutostartEntry entry(QStringLiteral("/usr/bin/korvalo"),
                                home.filePath(QStringLiteral("autostart/x.desktop")));
        const Answer off = apply(entry, false);
        QVERIFY(off.called);
        QCOMPARE(off.error, QString());
    }

    // Switching on twice leaves one whole entry.
    void switchingOnAgainRewritesTheEntry()
    {
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral("autostart/x.desktop"));
        XdgAutostartEntry entry(QStringLiteral("/usr/bin/korvalo"), path);
        QCOMPARE(apply(entry, true).error, QString());
        QCOMPARE(apply(entry, true).error, QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), XdgAutostartEntry::entryText(QStringLiteral("/usr/bin/korvalo")));
    }

    // What the app finds in the folder: its own entry, none, or one changed
    // from outside (by hand, by a desktop's switch, for another program).
    void theEntryAsFound_data()
    {
        QTest::addColumn<QByteArray>("content"); // "-": no file; "dir": a folder in its place
        QTest::addColumn<int>("state");
        using State = LoginAutostart::EntryState;
        const QByteArray ours = XdgAutostartEntry::entryText(QStringLiteral("/usr/bin/korvalo"));
        QTest::newRow("ours") << ours << int(State::Ours);
        QTest::newRow("removed") << QByteArray("-") << int(State::Missing);
        QTest::newRow("switched off by the desktop") << ours + "Hidden=true\n" << int(State::NotOurs);
        QTest::newRow("another program")
            << XdgAutostartEntry::entryText(QStringLiteral("/opt/other/korvalo")) << int(State::NotOurs);
        QTest::newRow("cut short") << ours.left(ours.size() / 2) << int(State::NotOurs);
        QTest::newRow("empty") << QByteArray() << int(State::NotOurs);
        QTest::newRow("a folder in its place") << QByteArray("dir") << int(State::NotOurs);
    }

    void theEntryAsFound()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, state);
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral("autostart/x.desktop"));
        XdgAutostartEntry entry(QStringLiteral("/usr/bin/korvalo"), path);
        QCOMPARE(apply(entry, true).error, QString());
        QCOMPARE(entry.entryState(), LoginAutostart::EntryState::Ours);
        QVERIFY(QFile::remove(path));
        if (content == "dir") {
            QVERIFY(QDir().mkpath(path));
        } else if (content != "-") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
        }
        QCOMPARE(int(entry.entryState()), state);
        // Looking changes nothing; switching on makes it ours again.
        QCOMPARE(QFileInfo::exists(path), content != "-");
        if (content != "dir") {
            QCOMPARE(apply(entry, true).error, QString());
            QCOMPARE(entry.entryState(), LoginAutostart::EntryState::Ours);
        }
    }

    void aFileWhereTheFolderShouldBeIsAnError()
    {
        QTemporaryDir home;
        QFile blocker(home.filePath(QStringLiteral("autostart")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        XdgAutostartEntry entry(QStringLiteral("/usr/bin/korvalo"),
                                home.filePath(QStringLiteral("autostart/x.desktop")));
        const Answer on = apply(entry, true);
        QVERIFY(on.called);
        QVERIFY2(on.error.contains(home.filePath(QStringLiteral("autostart"))), qPrintable(on.error));
    }
};

QTEST_GUILESS_MAIN(TestXdgAutostartEntry)
#include "test_xdg_autostart_entry.moc"
