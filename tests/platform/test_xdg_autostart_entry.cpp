// Start at login through the XDG autostart folder, checked with the desktop's
// own tools: desktop-file-validate, and GLib's reading of the Exec line.

#include "platform/desktop/XdgAutostartEntry.h"

#include "support/FakeClock.h"
#include "support/FileTargets.h"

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

using FileTargets::Kind;

// 2026-12-12T22:42:00Z
const FakeClock fixedClock{Instant::fromUnixSeconds(1797115320.0)};
// The file name the app's entry uses. The FileTargets rows place their object at this name inside
// the autostart folder.
const QString entryName = QStringLiteral("io.github.korvalo.Korvalo.desktop");
// Program path for rows that do not vary it. entryText of this path is the content expected after
// switching on.
const QString installedProgram = QStringLiteral("/usr/bin/korvalo");

// Holds what the completion callback of setStartAtLogin reported. An empty error with called set
// means success.
struct Answer
{
    bool called = false;
    QString error;
};

// answer is returned as soon as setStartAtLogin returns, so the tests see the result only if the
// callback runs during that call. Each check of called relies on this.
Answer apply(XdgAutostartEntry &entry, bool enabled)
{
    Answer answer;
    entry.setStartAtLogin(enabled, [&answer](const QString &error) {
        answer.called = true;
        answer.error = error;
    });
    return answer;
}

// Returns the tool's stdout and stderr together, trimmed, with " (exit N)" appended on a nonzero
// exit. An empty string therefore means a silent success. A run longer than 30 s returns "did not
// finish".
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
    // GLib reads Exec with key-file unescaping, then "%%" becomes "%" as a launcher does when
    // expanding field codes. Next, shell_parse_argv splits the line, and the vector is printed as
    // JSON for the C++ side to read.
    const QString script = QStringLiteral("import sys, json\n"
                                          "from gi.repository import GLib\n"
                                          "keys = GLib.KeyFile()\n"
                                          "keys.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)\n"
                                          "execLine = keys.get_string('Desktop Entry', 'Exec').replace('%%', '%')\n"
                                          "ok, argv = GLib.shell_parse_argv(execLine)\n"
                                          "print(json.dumps(argv))\n");
    QProcess process;
    // This needs python3 with GLib introspection. On failure the result is a one-element list
    // holding the error, so the comparison fails and shows why.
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
    // With test mode off, QStandardPaths follows the real XDG variables that followsTheConfigHome
    // sets.
    void initTestCase() { QStandardPaths::setTestModeEnabled(false); }

    // The entry lives where XDG_CONFIG_HOME says.
    void followsTheConfigHome()
    {
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        // The path is read when the call is made: the config home, then autostart, then the entry
        // name.
        QCOMPARE(XdgAutostartEntry::defaultEntryPath(),
                 home.path() + QStringLiteral("/autostart/io.github.korvalo.Korvalo.desktop"));
        qunsetenv("XDG_CONFIG_HOME");
    }

    // Each path carries something the Exec line must escape: a blank, non-ASCII letters, shell
    // quotes and metacharacters, a backslash or a percent. A row passes only if GLib gives the
    // path back unchanged as one argument.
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
        // Arguments are the program, the entry path, a folder for copies of hand-edited entries,
        // and the clock. Here config/autostart does not exist yet, so switching on must create it.
        XdgAutostartEntry entry(program, path, home.filePath(QStringLiteral("copies")), fixedClock);

        const Answer on = apply(entry, true);
        QVERIFY(on.called);
        QCOMPARE(on.error, QString());
        QVERIFY(QFile::exists(path));

        QCOMPARE(run(QStringLiteral("desktop-file-validate"), {QStringLiteral("--no-hints"), path}), QString());
        // GLib must read exactly two arguments: the program as one word, followed by --background.
        QCOMPARE(execAsGLibReadsIt(path), (QStringList{program, QStringLiteral("--background")}));

        const Answer off = apply(entry, false);
        QVERIFY(off.called);
        QCOMPARE(off.error, QString());
        QVERIFY(!QFile::exists(path));
    }

    // Switching off when no file exists reports success with an empty error, not a failure.
    void switchingOffWithoutAnEntrySucceeds()
    {
        QTemporaryDir home;
        XdgAutostartEntry entry(QStringLiteral("/usr/bin/korvalo"),
                                home.filePath(QStringLiteral("autostart/x.desktop")),
                                home.filePath(QStringLiteral("copies")), fixedClock);
        const Answer off = apply(entry, false);
        QVERIFY(off.called);
        QCOMPARE(off.error, QString());
    }

    // Switching on twice leaves one whole entry.
    void switchingOnAgainRewritesTheEntry()
    {
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral("autostart/x.desktop"));
        XdgAutostartEntry entry(QStringLiteral("/usr/bin/korvalo"), path, home.filePath(QStringLiteral("copies")),
                                fixedClock);
        QCOMPARE(apply(entry, true).error, QString());
        // The second write replaces the file instead of appending to it. The bytes must equal
        // entryText exactly, so nothing from the first write survives twice.
        QCOMPARE(apply(entry, true).error, QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), XdgAutostartEntry::entryText(QStringLiteral("/usr/bin/korvalo")));
    }

    // What the app finds in the folder: its own entry, none, or one changed
    // from outside (by hand, by a desktop's switch, for another program).
    void theEntryAsFound_data()
    {
        // Two contents are markers rather than file text: "-" leaves the path empty, and "dir"
        // creates a folder there.
        QTest::addColumn<QByteArray>("content"); // "-": no file; "dir": a folder in its place
        QTest::addColumn<int>("state");
        using State = LoginAutostart::EntryState;
        // entryText(program) is the exact set of bytes the entry writes. The other rows are
        // variations on it.
        const QByteArray ours = XdgAutostartEntry::entryText(QStringLiteral("/usr/bin/korvalo"));
        QTest::newRow("ours") << ours << int(State::Ours);
        QTest::newRow("removed") << QByteArray("-") << int(State::Missing);
        // Per these rows, any bytes that differ from entryText for this program count as not ours.
        // That covers an appended key, a truncated copy, an empty file and another program's
        // entry.
        QTest::newRow("switched off by the desktop") << ours + "Hidden=true\n" << int(State::NotOurs);
        QTest::newRow("another program") << XdgAutostartEntry::entryText(QStringLiteral("/opt/other/korvalo"))
                                         << int(State::NotOurs);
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
        XdgAutostartEntry entry(QStringLiteral("/usr/bin/korvalo"), path, home.filePath(QStringLiteral("copies")),
                                fixedClock);
        // The entry is first written and checked as Ours, so the state read later comes only from
        // the change the row makes.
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
        // The folder row stops here. Switching on over a folder is refused, as
        // switchingOnOverWhatStandsThere shows.
        if (content != "dir") {
            QCOMPARE(apply(entry, true).error, QString());
            QCOMPARE(entry.entryState(), LoginAutostart::EntryState::Ours);
        }
    }

    // autostart is a regular file, so the entry's folder cannot be made. The error must name that
    // blocking path.
    void aFileWhereTheFolderShouldBeIsAnError()
    {
        QTemporaryDir home;
        QFile blocker(home.filePath(QStringLiteral("autostart")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        XdgAutostartEntry entry(QStringLiteral("/usr/bin/korvalo"),
                                home.filePath(QStringLiteral("autostart/x.desktop")),
                                home.filePath(QStringLiteral("copies")), fixedClock);
        const Answer on = apply(entry, true);
        QVERIFY(on.called);
        QVERIFY2(on.error.contains(home.filePath(QStringLiteral("autostart"))), qPrintable(on.error));
    }

    // Switching on writes only a regular file: over what stands at the entry's
    // path, an entry edited by hand is kept as a copy first, a link of ours
    // leads the write to its target, and anything else stays as it was.
    void switchingOnOverWhatStandsThere_data()
    {
        // Kind selects what FileTargets::place puts at the entry's path before the switch.
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("copyKept"); // of the entry edited by hand
        QTest::newRow("no entry") << Kind::Absent << false;
        QTest::newRow("entry edited by hand") << Kind::Regular << true;
        QTest::newRow("our link to an entry elsewhere, edited by hand") << Kind::OwnLinkToFileElsewhere << true;
        QTest::newRow("our link to a device") << Kind::OwnLinkToDevice << false;
        QTest::newRow("pipe") << Kind::Pipe << false;
        QTest::newRow("folder") << Kind::Folder << false;
        QTest::newRow("write-protected entry") << Kind::WriteProtected << false;
        QTest::newRow("nobody's link in a sticky shared folder") << Kind::ForeignLinkInSharedFolder << false;
    }

    void switchingOnOverWhatStandsThere()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, copyKept);
        QTemporaryDir home;
        const QString autostart = home.filePath(QStringLiteral("autostart"));
        QVERIFY(QDir().mkpath(autostart));
        // place gives the path, landsAt (where a successful write should end up, empty if the
        // write must be refused) and a skip text that skips the row when it is not empty.
        const FileTargets::Placed target = FileTargets::place(kind, autostart, entryName);
        if (!target.skip.isEmpty())
            QSKIP(qPrintable(target.skip));
        const FileTargets::Entry before = FileTargets::entryAt(target.path);
        const QStringList namesBefore = FileTargets::namesIn(QFileInfo(target.path).absolutePath());
        const QString copies = home.filePath(QStringLiteral("copies"));
        XdgAutostartEntry entry(installedProgram, target.path, copies, fixedClock);

        const Answer on = apply(entry, true);
        QVERIFY(on.called);
        // When a write is refused, the error starts with "cannot write <path>". Both the object
        // and the list of names in its folder stay as they were, so no leftover file remains.
        if (target.landsAt.isEmpty()) {
            QVERIFY2(on.error.startsWith(QStringLiteral("cannot write ") + target.path), qPrintable(on.error));
            QCOMPARE(FileTargets::entryAt(target.path), before);
            QCOMPARE(FileTargets::namesIn(QFileInfo(target.path).absolutePath()), namesBefore);
        } else {
            QCOMPARE(on.error, QString());
            QCOMPARE(FileTargets::entryAt(target.landsAt).bytes, XdgAutostartEntry::entryText(installedProgram));
            // For a link, the link itself is untouched and its target receives the text. Comparing
            // linkText with the value before shows this.
            QCOMPARE(FileTargets::entryAt(target.path).linkText, before.linkText);
        }
        const QStringList kept = FileTargets::namesIn(copies);
        // A kept copy's name comes from the fixed clock's instant, so it is predictable. Its bytes
        // must be FileTargets::oldBytes, the hand-edited content.
        QCOMPARE(kept, copyKept ? QStringList{QStringLiteral("autostart-20261212T224200Z.desktop")} : QStringList());
        if (copyKept)
            QCOMPARE(FileTargets::entryAt(copies + QLatin1Char('/') + kept.first()).bytes, FileTargets::oldBytes);
    }

    // An entry this app wrote, for whichever program path, is no hand edit:
    // it is replaced (and removed) without a copy.
    void ourOwnEntryNeedsNoCopy()
    {
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral("autostart/") + entryName);
        const QString copies = home.filePath(QStringLiteral("copies"));
        // A first instance writes an entry for a different program path. The second instance must
        // still treat it as its own and replace it without a copy.
        XdgAutostartEntry moved(QStringLiteral("/opt/old place/korvalo"), path, copies, fixedClock);
        QCOMPARE(apply(moved, true).error, QString());
        XdgAutostartEntry entry(installedProgram, path, copies, fixedClock);
        QCOMPARE(apply(entry, true).error, QString());
        QCOMPARE(FileTargets::entryAt(path).bytes, XdgAutostartEntry::entryText(installedProgram));
        QCOMPARE(apply(entry, false).error, QString());
        QVERIFY(!QFileInfo::exists(path));
        // Neither the replace nor the removal left anything in the copies folder.
        QCOMPARE(FileTargets::namesIn(copies), QStringList());
    }

    // Without a place for its copy, an entry edited by hand stays as it is.
    void handEditWithoutACopyStays_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("switching on") << true;
        QTest::newRow("switching off") << false;
    }

    void handEditWithoutACopyStays()
    {
        QFETCH(bool, enabled);
        QTemporaryDir home;
        const QString autostart = home.filePath(QStringLiteral("autostart"));
        QVERIFY(QDir().mkpath(autostart));
        const QString path = FileTargets::place(Kind::Regular, autostart, entryName).path;
        const QString copies = home.filePath(QStringLiteral("copies"));
        // A file at the copies path leaves no folder for a copy. In both directions the hand edit
        // must then stay byte for byte, and the error must say why.
        QVERIFY(FileTargets::writeFile(copies, "a file where the folder should be", 0644));
        XdgAutostartEntry entry(installedProgram, path, copies, fixedClock);
        const Answer answer = apply(entry, enabled);
        QVERIFY2(answer.error.contains(QStringLiteral("edited by hand")), qPrintable(answer.error));
        QCOMPARE(FileTargets::entryAt(path).bytes, FileTargets::oldBytes);
    }

    // Switching off removes a file or a link itself, never what a link leads
    // to, and leaves anything else where it is.
    void switchingOffRemovesOnlyAFileOrALink_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<bool>("copyKept");
        // A hand-edited file is removed after one copy is kept. Links are removed themselves
        // without a copy. A pipe and a folder are refused.
        QTest::newRow("entry edited by hand") << Kind::Regular << true << true;
        QTest::newRow("our link to an entry elsewhere") << Kind::OwnLinkToFileElsewhere << true << false;
        QTest::newRow("link to a device") << Kind::OwnLinkToDevice << true << false;
        QTest::newRow("pipe") << Kind::Pipe << false << false;
        QTest::newRow("folder") << Kind::Folder << false << false;
    }

    void switchingOffRemovesOnlyAFileOrALink()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, removed);
        QFETCH(bool, copyKept);
        QTemporaryDir home;
        const QString autostart = home.filePath(QStringLiteral("autostart"));
        QVERIFY(QDir().mkpath(autostart));
        const FileTargets::Placed target = FileTargets::place(kind, autostart, entryName);
        QCOMPARE(target.skip, QString());
        const FileTargets::Entry before = FileTargets::entryAt(target.path);
        // Read before and after the switch, so removing a link can be shown to leave whatever it
        // pointed at untouched.
        const QString elsewhere = autostart + QStringLiteral("/elsewhere/real");
        const FileTargets::Entry linkTargetBefore = FileTargets::entryAt(elsewhere);
        const QString copies = home.filePath(QStringLiteral("copies"));
        XdgAutostartEntry entry(installedProgram, target.path, copies, fixedClock);

        const Answer off = apply(entry, false);
        QVERIFY(off.called);
        if (removed) {
            QCOMPARE(off.error, QString());
            QVERIFY(!FileTargets::entryAt(target.path).exists);
        } else {
            // The refusal text is exact: "cannot remove <path>: it is not a file". The object must
            // stay unchanged.
            QCOMPARE(off.error, QStringLiteral("cannot remove %1: it is not a file").arg(target.path));
            QCOMPARE(FileTargets::entryAt(target.path), before);
        }
        QCOMPARE(FileTargets::entryAt(elsewhere), linkTargetBefore);
        // Only the hand-edited row leaves one copy behind. Every other row leaves the copies
        // folder empty or absent.
        QCOMPARE(FileTargets::namesIn(copies).size(), copyKept ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestXdgAutostartEntry)
#include "test_xdg_autostart_entry.moc"
