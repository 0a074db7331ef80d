/*
 * Tests IniSettingsStore against the real file system and against Qt's own QSettings INI reader
 * and writer. Most tests build a Disk, which holds a temporary settings path, a folder for kept
 * copies, a FakeClock and a RecordingLog. They save through setData or setString, then read the
 * value back three ways: through the same store, through a Reread store opened on a fresh copy of
 * the file, and through qtReads. If a file has lines a rewrite would lose, the tests expect one
 * copy in the kept folder and one log line before the save. Failed saves must return false, log
 * one line each and leave the file as it was.
 */
#include "platform/desktop/IniSettingsStore.h"

#include "support/FakeClock.h"
#include "support/FileTargets.h"
#include "support/RecordingLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRect>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Byte values always go under weekKey and text under themeKey; the round-trip test picks the key
// from the row's QVariant type, so each kind is checked under one key.
const QString weekKey = QStringLiteral("weekly_schedule_v1");
const QString themeKey = QStringLiteral("app_theme_color");
// Every FakeClock in this file starts at this moment, and the timestamp in the kept copy's
// expected file name depends on it, so that name only holds while this value stays.
const Instant now = Instant::fromUnixSeconds(1797115320.0);

// An empty array comes back for a missing or unreadable file as well as for an empty one, so a
// caller comparing texts cannot tell those cases apart.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates or truncates the file; true only when it opened and write reported every byte as
// written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// QSettings caches each file per process; a file under a name never used
// before is read from disk, as a freshly started program would.
QString neverUsedName(const QTemporaryDir &dir)
{
    // Shared by every call in the process, so no two names repeat, even in different temporary
    // folders; the first call gives fresh-1.ini.
    static int counter = 0;
    return dir.filePath(QStringLiteral("fresh-%1.ini").arg(++counter));
}

// What Qt's own INI reader makes of a file's text, every key.
QVariantMap qtReads(const QByteArray &text)
{
    // The folder is declared first, so it outlives the QSettings reading from it; both are gone
    // once the map is returned.
    QTemporaryDir dir;
    const QString path = neverUsedName(dir);
    // A file that cannot be written gives an empty map, which a test then sees as Qt finding no
    // keys at all.
    if (!writeFile(path, text))
        return {};
    // Declared const so this reader can only read and never changes the file it was handed.
    const QSettings settings(path, QSettings::IniFormat);
    QVariantMap values;
    // allKeys joins groups into "group/key", so a line under [ui] shows up as ui/app_theme_color
    // and cannot be mistaken for the top-level theme.
    for (const QString &key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

// The text Qt's own INI writer writes for these values.
QByteArray qtWrites(const QVariantMap &values)
{
    QTemporaryDir dir;
    const QString path = neverUsedName(dir);
    {
        // The inner block ends the QSettings object's life before fileBytes runs, because
        // QSettings writes its changes to disk when it syncs, which destruction triggers; reading
        // inside the block could find an empty or missing file.
        QSettings settings(path, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            settings.setValue(it.key(), it.value());
    }
    return fileBytes(path);
}

// The settings file in a temporary folder, with the folder for kept copies
// beside it.
struct Disk
{
    // Members are built in declaration order, so dir exists before path and kept are derived from
    // it, and clock exists before store takes it; store is built last and destroyed first.
    QTemporaryDir dir;
    RecordingLog log;
    FakeClock clock{now};
    // The path is one folder below the temporary folder and that folder does not exist yet, so
    // either holds() or the store's first save has to create it.
    QString path = dir.filePath(QStringLiteral("korvalo/korvalo.ini"));
    QString kept = dir.filePath(QStringLiteral("unreadable-weeks"));
    // Building the store reads and creates nothing, which missingFileReadsAsNothing relies on when
    // it checks that no file appears.
    IniSettingsStore store{path, kept, clock, log};

    // mkpath creates the settings folder first; the result is true only when both the folder and
    // the full write succeed.
    bool holds(const QByteArray &text) { return QDir().mkpath(QFileInfo(path).path()) && writeFile(path, text); }
    // Hidden files count too, and a kept folder that does not exist yields an empty list rather
    // than a failure.
    QStringList keptCopies() const { return QDir(kept).entryList(QDir::Files | QDir::Hidden); }
};

// What a fresh process reads through the store.
struct Reread
{
    // The copy goes under a name this process has never used, so the fresh store cannot be served
    // from anything QSettings cached for an earlier name. If the source file is missing or the
    // folder is invalid, copy stays empty and every read returns nullopt.
    explicit Reread(const QString &path)
    {
        if (QFile::exists(path) && dir.isValid()) {
            copy = neverUsedName(dir);
            QFile::copy(path, copy);
        }
    }
    // Each read builds a new store through store(), so nothing read by an earlier call carries
    // over into the next one.
    std::optional<QByteArray> data(const QString &key) { return copy.isEmpty() ? std::nullopt : store().data(key); }
    std::optional<QString> string(const QString &key) { return copy.isEmpty() ? std::nullopt : store().string(key); }

private:
    // The store gets its own clock, log and kept folder inside Reread's temporary folder, so
    // nothing it does reaches the Disk's log or kept copies.
    IniSettingsStore store() { return IniSettingsStore(copy, dir.filePath(QStringLiteral("kept")), clock, log); }
    QTemporaryDir dir;
    QString copy;
    FakeClock clock{now};
    RecordingLog log;
};

QByteArray allByteValues()
{
    // Builds 512 bytes: 0 through 255, then the same again, so every value appears and 255 is also
    // followed by 0.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes + bytes;
}

// Lowers the largest file this process may write, as a full disk would, and
// puts the limit back on destruction. Writing past it fails with EFBIG (the
// SIGXFSZ that would come with it is ignored for the duration).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The current soft and hard limits are saved for the destructor; only the soft limit is
        // lowered below, which an unprivileged process may do.
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // The default action of SIGXFSZ ends the process, so the signal is ignored before the
        // limit drops; a write past the limit then fails with EFBIG instead.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        // m_active stays false if setrlimit fails; the tests QVERIFY it so a full-disk test cannot
        // pass without the limit ever applying.
        m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit is raised back before the old handler returns, so the default SIGXFSZ action
        // is never in force while the lowered limit is.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool isActive() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

// Expected start of the log line for a kept copy; the full line appends the copy's absolute path,
// as the tests build it from disk.kept and the file name.
const QString keptCopyLine = QStringLiteral("Kept a copy of the settings file with lines it could not read: ");

} // namespace

// Each *_data slot supplies the rows for the slot of the same name, which fetches one row per run.
class TestIniSettingsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valuesReadBackThroughTheStoreAndThroughQt_data();
    void valuesReadBackThroughTheStoreAndThroughQt();
    void fileTextsReadAsQtReadsThemAndSurviveASave_data();
    void fileTextsReadAsQtReadsThemAndSurviveASave();
    void unreadableLinesAreKeptOnceBeforeASaveDropsThem_data();
    void unreadableLinesAreKeptOnceBeforeASaveDropsThem();
    void fileIsKeptOnceEvenWhenTheSaveAfterItFails();
    void saveThatCannotKeepTheCopyLeavesTheFileAsItWas();
    void valuesKeepTheirKind();
    void missingFileReadsAsNothing();
    void writesLeaveOtherKeysAlone();
    void writeToAnUncreatableFolderFails();
    void writeToAReadOnlyFolderFails();
    void writeOnAFullDiskFailsAndKeepsThePreviousValue();
    void emptyLockLeftByAKilledInstanceDoesNotBlockSaving();
    void defaultPathFollowsXdgConfigHome();
    void saveNeverReplacesWhatIsNotAFile_data();
    void saveNeverReplacesWhatIsNotAFile();
    void linkToAFileStaysALink();
};

// Each row holds a single QVariant; its type decides in the test whether setData or setString is
// used and which key is written.
void TestIniSettingsStore::valuesReadBackThroughTheStoreAndThroughQt_data()
{
    // A QByteArray is saved with setData, a QString with setString.
    QTest::addColumn<QVariant>("value");
    QTest::newRow("bytes: every byte value") << QVariant(allByteValues());
    QTest::newRow("bytes: empty") << QVariant(QByteArray());
    QTest::newRow("bytes: week JSON with Cyrillic") << QVariant(
        QStringLiteral(R"([{"dayOfWeek":0,"firstBellTime":-62135565000,"items":[{"title":"Русский язык; \"=\\"}]}])")
            .toUtf8());
    QTest::newRow("bytes: looks like INI lines")
        << QVariant(QByteArray("x\n[General]\nweekly_schedule_v1=@ByteArray(e)\n"));
    QTest::newRow("bytes: looks like a QSettings value") << QVariant(QByteArray("@ByteArray(x)"));
    // Adjacent literals stop each \x escape from swallowing the hex digits after it, and the
    // explicit size 7 keeps the leading NUL; a writer using \x escapes must not let a following
    // hex digit extend its own escape.
    QTest::newRow("bytes: hex digits after escaped bytes") << QVariant(QByteArray("\x00"
                                                                                  "1a\x7f"
                                                                                  "F\xff"
                                                                                  "0",
                                                                                  7));
    QTest::newRow("bytes: blanks at both ends") << QVariant(QByteArray(" \t x \t "));
    QTest::newRow("bytes: commas and quotes only") << QVariant(QByteArray(",\",\","));
    // A single value of 200000 bytes on one line, far longer than a typical line.
    QTest::newRow("bytes: large") << QVariant(QByteArray(200000, 'w'));

    QTest::newRow("text: theme") << QVariant(QStringLiteral("purple"));
    QTest::newRow("text: empty") << QVariant(QString());
    // Qt's reader turns unquoted comma-separated text into a QStringList, so the store must write
    // this so that Qt reads back a QString.
    QTest::newRow("text: commas (a list to Qt)") << QVariant(QStringLiteral("a, b,c"));
    // To QSettings a leading @ marks a typed value such as @ByteArray or @Variant, so text
    // starting with @ has to be written in a form Qt reads as plain text.
    QTest::newRow("text: leading @") << QVariant(QStringLiteral("@Variant(x)"));
    QTest::newRow("text: @ only") << QVariant(QStringLiteral("@"));
    QTest::newRow("text: blanks around") << QVariant(QStringLiteral("  padded\t "));
    QTest::newRow("text: line breaks") << QVariant(QStringLiteral("one\ntwo\r\nthree\n"));
    QTest::newRow("text: INI specials") << QVariant(QStringLiteral("\"quoted\" ; = \\ [x] #"));
    QTest::newRow("text: ends with a backslash") << QVariant(QStringLiteral("C:\\"));
    QTest::newRow("text: written escapes stay text") << QVariant(QStringLiteral("\\x41\\n\\0"));
    QTest::newRow("text: hex digits after a control character") << QVariant(QStringLiteral("\x01"
                                                                                           "beef\x1f"
                                                                                           "0"));
    QTest::newRow("text: Cyrillic and emoji") << QVariant(QStringLiteral("Тема 🎨"));
    // A lone high surrogate is not valid UTF-16, yet the row demands that it comes back unchanged.
    QTest::newRow("text: half a surrogate pair") << QVariant(QString(QChar(0xD83C)) + QStringLiteral("x"));
    // Qt's INI reader returns QString for number-like and bool-like text, so the metaType
    // comparison shows no conversion to a number or bool slipped in.
    QTest::newRow("text: number-like") << QVariant(QStringLiteral("0012"));
    QTest::newRow("text: bool-like") << QVariant(QStringLiteral("true"));
}

void TestIniSettingsStore::valuesReadBackThroughTheStoreAndThroughQt()
{
    QFETCH(QVariant, value);
    Disk disk;
    // Bytes go under weekKey through setData; everything else goes under themeKey through
    // setString.
    const bool bytes = value.typeId() == QMetaType::QByteArray;
    const QString key = bytes ? weekKey : themeKey;
    QVERIFY(bytes ? disk.store.setData(key, value.toByteArray()) : disk.store.setString(key, value.toString()));
    // A save that succeeds writes nothing to the log.
    QCOMPARE(disk.log.lines(), QStringList());

    // The store, a freshly started store and Qt's own reader all read the value back.
    Reread reread(disk.path);
    if (bytes) {
        QCOMPARE(disk.store.data(key), std::optional<QByteArray>(value.toByteArray()));
        QCOMPARE(reread.data(key), std::optional<QByteArray>(value.toByteArray()));
    } else {
        QCOMPARE(disk.store.string(key), std::optional<QString>(value.toString()));
        QCOMPARE(reread.string(key), std::optional<QString>(value.toString()));
    }
    // A fresh QSettings reading the file's text must find exactly this one key, with the same
    // QVariant type (QByteArray or QString) and the same value.
    const QVariantMap qt = qtReads(fileBytes(disk.path));
    QCOMPARE(qt.keys(), QStringList{key});
    QCOMPARE(qt.value(key).metaType(), value.metaType());
    QCOMPARE(qt.value(key), value);
}

void TestIniSettingsStore::fileTextsReadAsQtReadsThemAndSurviveASave_data()
{
    // The file as found; the week and theme the store must read from it
    // (invalid: none); whether the next save keeps a copy of it first; and
    // whether Qt's own reader reads the same week and theme.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QVariant>("week");
    QTest::addColumn<QVariant>("theme");
    QTest::addColumn<bool>("keepsCopy");
    QTest::addColumn<bool>("qtAgrees");

    // JSON with Cyrillic, a semicolon and escaped quotes, all characters an INI line treats
    // specially.
    const QByteArray json = QStringLiteral(R"([{"dayOfWeek":0,"items":[{"title":"Урок 1; \"A\""}]}])").toUtf8();
    // Leading and trailing blanks, a comma, quotes, a semicolon, @, a backslash, Cyrillic and a
    // newline: each one changes how an unquoted INI value is parsed.
    const QString oddTheme = QStringLiteral(" dark, \"blue\"; @x \\ Ж\n ");
    // An invalid QVariant means the store must find no such value; the test's asBytes and asText
    // turn it into nullopt.
    const QVariant none;

    // Text produced by Qt's own writer, so the store must read Qt's escaping as Qt does.
    QTest::newRow("written by Qt") << qtWrites({{weekKey, json}, {themeKey, oddTheme}}) << QVariant(json)
                                   << QVariant(oddTheme) << false << true;
    QTest::newRow("written by Qt: every byte")
        << qtWrites({{weekKey, allByteValues()}}) << QVariant(allByteValues()) << none << false << true;
    // Typed values Qt writes in its own @ forms, nested keys and a string list; a save by the
    // store must carry all of them over, which the qtAfter == qtBefore check confirms.
    QTest::newRow("written by Qt: other kinds of values beside")
        << qtWrites({{weekKey, json},
                     {themeKey, QStringLiteral("@green")},
                     {QStringLiteral("reminders/enabled"), true},
                     {QStringLiteral("reminders/minutes"), 5},
                     {QStringLiteral("window"), QRect(1, 2, 3, 4)},
                     {QStringLiteral("layout"), QVariantMap{{QStringLiteral("columns"), 3}}},
                     {QStringLiteral("last_run"), QDateTime(QDate(2026, 9, 1), QTime(8, 30), QTimeZone::utc())},
                     {QStringLiteral("recent"), QStringList{QStringLiteral("a"), QStringLiteral("b, c")}}})
        << QVariant(json) << QVariant(QStringLiteral("@green")) << false << true;

    QTest::newRow("spaces around '=' and the value quoted")
        << QByteArray("weekly_schedule_v1 = \"@ByteArray([{\\\"dayOfWeek\\\":0}])\"\napp_theme_color\t=\t blue \n")
        << QVariant(QByteArray(R"([{"dayOfWeek":0}])")) << QVariant(QStringLiteral("blue")) << false << true;
    QTest::newRow("comment lines, blank lines, a comment after the value")
        << QByteArray("; written by hand\n\n[General]\n  ; the colour\napp_theme_color=blue ; was red\n\n   \n"
                      "weekly_schedule_v1=@ByteArray([])\n\n; end\n")
        << QVariant(QByteArray("[]")) << QVariant(QStringLiteral("blue")) << false << true;
    QTest::newRow("CRLF line ends") << QByteArray(
        "[General]\r\napp_theme_color=blue\r\nweekly_schedule_v1=\"@ByteArray([1,2])\"\r\n")
                                    << QVariant(QByteArray("[1,2]")) << QVariant(QStringLiteral("blue")) << false
                                    << true;
    QTest::newRow("UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBF[General]\napp_theme_color=Ж\n") << none
                                           << QVariant(QStringLiteral("Ж")) << false << true;
    // Only a [general] header, in any letter case, opens the top level; [%General] is a group
    // literally named General, so its week is General/weekly_schedule_v1 and no top-level week
    // exists, while [ui] holds ui/app_theme_color.
    QTest::newRow("sections: general in any case, %General, others")
        << QByteArray("[general]\napp_theme_color=blue\n[%General]\nweekly_schedule_v1=@ByteArray(a)\n"
                      "[ui]\napp_theme_color=red\n")
        << none << QVariant(QStringLiteral("blue")) << false << true;
    // %5F decodes to '_' and %U0077 to 'w', so both lines name the real keys; the backslash puts
    // the third line in the ui group, so red does not override blue.
    QTest::newRow("keys written with %HH, %UHHHH and \\")
        << QByteArray("app%5Ftheme%5Fcolor=blue\n%U0077eekly_schedule_v1=@ByteArray(w)\nui\\app_theme_color=red\n")
        << QVariant(QByteArray("w")) << QVariant(QStringLiteral("blue")) << false << true;
    // \x41 and \101 both give 'A'; \x416 takes every hex digit that follows and gives U+0416; \e
    // contributes nothing and \? gives '?', as the expected text shows.
    QTest::newRow("escapes") << QByteArray("app_theme_color=\\x41\\101\\t\\\"q\\\"\\\\\\x416\\e\\?\n"
                                           "weekly_schedule_v1=@ByteArray(\\0\\xff\\n)\n")
                             << QVariant(QByteArray("\0\xff\n", 3)) << QVariant(QStringLiteral("AA\t\"q\"\\\u0416?"))
                             << false << true;
    // Quoted pieces keep their own blanks, and the ';' inside quotes is not a comment; the byte
    // value's commas sit inside quotes, so Qt does not read a list.
    QTest::newRow("quotes in parts of a value")
        << QByteArray("app_theme_color=\"  dark\" blue \" ;\"\nweekly_schedule_v1=@ByteArray(\"a,b;\")\n")
        << QVariant(QByteArray("a,b;")) << QVariant(QStringLiteral("  darkblue  ;")) << false << true;
    QTest::newRow("quoted value over two lines") << QByteArray("app_theme_color=\"two\nlines\"\n") << none
                                                 << QVariant(QStringLiteral("two\nlines")) << false << true;
    // A backslash at the end of a line continues the value on the next line, also before a CRLF
    // ending.
    QTest::newRow("value continued on the next line")
        << QByteArray("app_theme_color=dark\\\n-blue\nweekly_schedule_v1=\"@ByteArray([1,\\\r\n2])\"\n")
        << QVariant(QByteArray("[1,2]")) << QVariant(QStringLiteral("dark-blue")) << false << true;
    QTest::newRow("raw UTF-8 text") << QByteArray("app_theme_color=Синяя тема\n") << none
                                    << QVariant(QStringLiteral("Синяя тема")) << false << true;

    // This store's earlier writer left bare quotes and commas inside byte
    // values (Qt reads a list there) and wrote "\xHH" with two digits only.
    QTest::newRow("written by the earlier writer")
        << QByteArray("[General]\napp_theme_color=blue\n"
                      "weekly_schedule_v1=@ByteArray([{\"dayOfWeek\":0,\"title\":\"\\xD0\\x9F1 \\\\\"\"}])\n")
        << QVariant(QStringLiteral(R"([{"dayOfWeek":0,"title":"П1 \""}])").toUtf8()) << QVariant(QStringLiteral("blue"))
        << false << false;
    // Trailing blanks and a CRLF after a hand-edited line in the earlier writer's form; qtAgrees
    // is false because the bare commas make Qt read a list.
    QTest::newRow("the earlier writer's line edited by hand")
        << QByteArray("weekly_schedule_v1 = @ByteArray([{\"dayOfWeek\":0,\"items\":[]}])  \r\n")
        << QVariant(QByteArray(R"([{"dayOfWeek":0,"items":[]}])")) << none << false << false;
    // Qt keeps the blanks after a byte order mark in the key; the store does not.
    QTest::newRow("byte order mark, then an indented key")
        << QByteArray("\xEF\xBB\xBF  app_theme_color = blue\n") << none << QVariant(QStringLiteral("blue")) << false
        << false;

    // Lines a save would lose: the file is kept first.
    QTest::newRow("repeated key: the last one wins")
        << QByteArray("app_theme_color=red\nweekly_schedule_v1=@ByteArray(1)\n[General]\napp_theme_color=blue\n")
        << QVariant(QByteArray("1")) << QVariant(QStringLiteral("blue")) << true << true;
    // From here keepsCopy is true: the file holds something a rewrite cannot keep, yet the week
    // and theme still read as Qt reads them.
    QTest::newRow("line without '='") << QByteArray("app_theme_color=blue\nthis is not a setting\n") << none
                                      << QVariant(QStringLiteral("blue")) << true << true;
    QTest::newRow("section header without ']'") << QByteArray("app_theme_color=blue\n[extra\nx=1\n") << none
                                                << QVariant(QStringLiteral("blue")) << true << true;
    QTest::newRow("quote never closed") << QByteArray("app_theme_color=blue\nnote=\"open\nx=1\n") << none
                                        << QVariant(QStringLiteral("blue")) << true << true;
    // A lone 0xE9 byte is not valid UTF-8.
    QTest::newRow("bytes that are not UTF-8") << QByteArray("app_theme_color=blue\nnote=caf\xE9\n") << none
                                              << QVariant(QStringLiteral("blue")) << true << true;
}

void TestIniSettingsStore::fileTextsReadAsQtReadsThemAndSurviveASave()
{
    QFETCH(QByteArray, text);
    QFETCH(QVariant, week);
    QFETCH(QVariant, theme);
    QFETCH(bool, keepsCopy);
    QFETCH(bool, qtAgrees);

    // An invalid QVariant becomes nullopt, so rows without a week or theme compare against a
    // missing value.
    const auto asBytes
        = [](const QVariant &v) { return v.isValid() ? std::optional<QByteArray>(v.toByteArray()) : std::nullopt; };
    const auto asText
        = [](const QVariant &v) { return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt; };

    // Qt's reading of the text as found; it is compared only on rows where Qt is meant to agree
    // with the store.
    const QVariantMap qtBefore = qtReads(text);
    if (qtAgrees) {
        QCOMPARE(qtBefore.value(weekKey), week);
        QCOMPARE(qtBefore.value(themeKey), theme);
    }

    Disk disk;
    // The text goes straight to disk, so the store first meets it as a file it did not write.
    QVERIFY(disk.holds(text));
    QCOMPARE(disk.store.data(weekKey), asBytes(week));
    QCOMPARE(disk.store.string(themeKey), asText(theme));

    // A later save of another key carries every value over, for the store
    // and for Qt alike.
    const QString otherKey = QStringLiteral("reminder_minutes");
    // Saving an unrelated key makes the store write the file again, which is what puts the other
    // values and any unreadable lines at risk.
    QVERIFY(disk.store.setString(otherKey, QStringLiteral("5")));
    Reread reread(disk.path);
    QCOMPARE(reread.data(weekKey), asBytes(week));
    QCOMPARE(reread.string(themeKey), asText(theme));
    QCOMPARE(reread.string(otherKey), std::optional<QString>(QStringLiteral("5")));
    // take removes the new key, so the rest of qtAfter can be compared whole with qtBefore.
    QVariantMap qtAfter = qtReads(fileBytes(disk.path));
    QCOMPARE(qtAfter.take(otherKey), QVariant(QStringLiteral("5")));
    QCOMPARE(qtAfter.value(weekKey), week);
    QCOMPARE(qtAfter.value(themeKey), theme);
    if (qtAgrees)
        QCOMPARE(qtAfter, qtBefore);

    // Exactly one copy, named in the only log line; otherwise nothing is logged and the kept
    // folder is not even created.
    if (keepsCopy) {
        QCOMPARE(disk.keptCopies().size(), 1);
        QCOMPARE(disk.log.lines(), QStringList{keptCopyLine + disk.kept + u'/' + disk.keptCopies().constFirst()});
    } else {
        QCOMPARE(disk.log.lines(), QStringList());
        QVERIFY(!QFileInfo::exists(disk.kept));
    }
}

// Each text holds a line or value that a save of the week would drop or replace.
void TestIniSettingsStore::unreadableLinesAreKeptOnceBeforeASaveDropsThem_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("line without '='") << QByteArray("[General]\napp_theme_color=blue\ngarbage\n");
    QTest::newRow("repeated key") << QByteArray("app_theme_color=red\napp_theme_color=blue\n");
    QTest::newRow("empty key") << QByteArray("=orphan\napp_theme_color=blue\n");
    QTest::newRow("text after a section header") << QByteArray("[General] extra\napp_theme_color=blue\n");
    // @ByteArray holds bytes written as Latin-1 characters, and Ж lies beyond that range, so the
    // value cannot be read as bytes.
    QTest::newRow("byte value beyond Latin-1") << QByteArray("other=@ByteArray(Ж)\n");
    // The week saved below replaces a value the app cannot read as a week.
    QTest::newRow("the week as a list") << QByteArray("weekly_schedule_v1=[1, 2]\n");
    QTest::newRow("the week as text") << QByteArray("weekly_schedule_v1=[]\n");
    QTest::newRow("the week as a typed value") << QByteArray("weekly_schedule_v1=@Rect(1 2 3 4)\n");
}

void TestIniSettingsStore::unreadableLinesAreKeptOnceBeforeASaveDropsThem()
{
    QFETCH(QByteArray, text);
    Disk disk;
    QVERIFY(disk.holds(text));

    // The first save finds unreadable content and keeps the file before writing.
    QVERIFY(disk.store.setData(weekKey, QByteArray("[]")));
    const QStringList copies = disk.keptCopies();
    // One copy, with the fixed timestamped name that the FakeClock set to now makes possible.
    QCOMPARE(copies, QStringList{QStringLiteral("settings-20261212T224200Z.ini")});
    const QString copy = disk.kept + u'/' + copies.constFirst();
    // The copy holds the text byte for byte as it was found.
    QCOMPARE(fileBytes(copy), text);
    QCOMPARE(disk.log.lines(), QStringList{keptCopyLine + copy});
    QCOMPARE(Reread(disk.path).data(weekKey), std::optional<QByteArray>("[]"));

    // The file no longer holds what could not be read: no second copy.
    QVERIFY(disk.store.setData(weekKey, QByteArray("[1]")));
    QVERIFY(disk.store.setString(themeKey, QStringLiteral("green")));
    QCOMPARE(disk.keptCopies(), copies);
    QCOMPARE(disk.log.lines().size(), 1);
}

void TestIniSettingsStore::fileIsKeptOnceEvenWhenTheSaveAfterItFails()
{
    Disk disk;
    const QByteArray text("app_theme_color=blue\nnot a setting\n");
    QVERIFY(disk.holds(text));
    {
        // A 4096-byte limit lets the small original be copied but stops a 20000-byte value from
        // being written.
        FileSizeLimit full(4096);
        QVERIFY(full.isActive());
        // Both saves fail, yet only the first keeps a copy; the second finds one already made and
        // does not add another.
        QVERIFY(!disk.store.setData(weekKey, QByteArray(20000, 'x')));
        QVERIFY(!disk.store.setData(weekKey, QByteArray(20000, 'y')));
    }
    QCOMPARE(disk.keptCopies().size(), 1);
    // One line for the kept copy, then one failure line per save.
    QCOMPARE(disk.log.lines().size(), 3);
    QVERIFY(disk.log.lines().at(0).startsWith(keptCopyLine));
    QVERIFY(disk.log.lines().at(1).startsWith(QStringLiteral("Failed to write settings: ")));
    QVERIFY(disk.log.lines().at(2).startsWith(QStringLiteral("Failed to write settings: ")));
    // Neither failed save touched the original text.
    QCOMPARE(fileBytes(disk.path), text);

    // A store started later on the same file finds the copy already there.
    RecordingLog laterLog;
    // A separate store on the same file and kept folder logs nothing and adds no copy, so whether
    // the copy is already kept is not judged from the first store's memory.
    IniSettingsStore later(disk.path, disk.kept, disk.clock, laterLog);
    QVERIFY(later.setData(weekKey, QByteArray("[]")));
    QCOMPARE(laterLog.lines(), QStringList());
    QCOMPARE(disk.keptCopies().size(), 1);
}

void TestIniSettingsStore::saveThatCannotKeepTheCopyLeavesTheFileAsItWas()
{
    Disk disk;
    const QByteArray text("weekly_schedule_v1=@ByteArray([])\napp_theme_color=blue\nnot a setting\n");
    QVERIFY(disk.holds(text));
    // A plain file sits where the kept folder should be, so no copy can be made.
    QVERIFY(writeFile(disk.kept, "a file where the folder for copies should be"));

    // Without a copy the save is refused outright, rather than dropping the unreadable lines.
    QVERIFY(!disk.store.setData(weekKey, QByteArray("[1]")));
    QCOMPARE(disk.log.lines().size(), 1);
    const QString expectedStart
        = QStringLiteral("Failed to write settings: cannot save \"weekly_schedule_v1\" in %1: it "
                         "has lines this app cannot read, and no copy of it could be kept: ")
              .arg(disk.path);
    QVERIFY2(disk.log.lines().constFirst().startsWith(expectedStart), qPrintable(disk.log.lines().constFirst()));
    QVERIFY2(disk.log.lines().constFirst().contains(disk.kept), qPrintable(disk.log.lines().constFirst()));

    QCOMPARE(fileBytes(disk.path), text);
    // No temporary file was left beside the settings file.
    QCOMPARE(QDir(QFileInfo(disk.path).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("korvalo.ini")});
    // The store still hands out the old week, not the refused one.
    QCOMPARE(disk.store.data(weekKey), std::optional<QByteArray>("[]"));
    // While no copy can be made, a save of another key fails too and the text stays as it was.
    QVERIFY(!disk.store.setString(themeKey, QStringLiteral("green")));
    QCOMPARE(fileBytes(disk.path), text);
}

void TestIniSettingsStore::valuesKeepTheirKind()
{
    Disk disk;
    QVERIFY(disk.store.setData(weekKey, QByteArray("[]")));
    QVERIFY(disk.store.setString(themeKey, QStringLiteral("blue")));

    // A text is no byte value and the other way round, as with the phone's defaults.
    Reread reread(disk.path);
    // A key read as the other kind gives nullopt, both in a fresh store and in the one that wrote
    // it.
    QCOMPARE(reread.string(weekKey), std::nullopt);
    QCOMPARE(reread.data(themeKey), std::nullopt);
    QCOMPARE(disk.store.string(weekKey), std::nullopt);
    QCOMPARE(disk.store.data(themeKey), std::nullopt);
}

void TestIniSettingsStore::missingFileReadsAsNothing()
{
    Disk disk;
    QCOMPARE(disk.store.data(weekKey), std::nullopt);
    QCOMPARE(disk.store.string(themeKey), std::nullopt);
    QVERIFY(!QFile::exists(disk.path)); // reading creates nothing
    QCOMPARE(disk.log.lines(), QStringList());
}

void TestIniSettingsStore::writesLeaveOtherKeysAlone()
{
    Disk disk;
    // Two stores on one file stand for two running instances of the app.
    IniSettingsStore second(disk.path, disk.kept, disk.clock, disk.log);
    QVERIFY(disk.store.setData(weekKey, QByteArray("[1]")));
    QVERIFY(second.setString(themeKey, QStringLiteral("green")));
    // The first store saves again after the second wrote green; green surviving shows each save
    // starts from the file on disk, not from what this store saw before.
    QVERIFY(disk.store.setData(weekKey, QByteArray("[2]")));

    Reread reread(disk.path);
    QCOMPARE(reread.data(weekKey), std::optional<QByteArray>("[2]"));
    QCOMPARE(reread.string(themeKey), std::optional<QString>(QStringLiteral("green")));
}

void TestIniSettingsStore::writeToAnUncreatableFolderFails()
{
    QTemporaryDir dir;
    RecordingLog log;
    FakeClock clock{now};
    // A regular file where a folder of the path should be: creating it fails for
    // everyone, root included.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("config")), QByteArray()));
    const QString path = dir.filePath(QStringLiteral("config/korvalo/korvalo.ini"));
    IniSettingsStore store(path, dir.filePath(QStringLiteral("kept")), clock, log);

    // The log line names the first part of the path that is not a folder.
    QVERIFY(!store.setData(weekKey, QByteArray("[]")));
    QCOMPARE(log.lines(),
             QStringList{QStringLiteral("Failed to write settings: cannot save \"weekly_schedule_v1\" in "
                                        "%1: %2 is not a folder")
                             .arg(path, dir.filePath(QStringLiteral("config")))});
    // The failed value is not handed out later as if it had been saved.
    QCOMPARE(store.data(weekKey), std::nullopt);

    // A later save fails the same way and adds one more line.
    QVERIFY(!store.setString(themeKey, QStringLiteral("pink")));
    QCOMPARE(log.lines().size(), 2);
}

void TestIniSettingsStore::writeToAReadOnlyFolderFails()
{
    // Permission bits do not stop root, so this check would not hold.
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders; the uncreatable-folder and full-disk cases cover failures");
    Disk disk;
    const QString folder = QFileInfo(disk.path).path();
    QVERIFY(disk.store.setString(themeKey, QStringLiteral("blue")));
    // Only the folder loses write permission and the file stays writable, so the failure shows
    // that a save needs to create entries in the folder.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    const bool written = disk.store.setString(themeKey, QStringLiteral("orange"));
    // Permission is restored before any check, so a failed check never leaves a folder
    // QTemporaryDir cannot clean up.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!written);
    QCOMPARE(disk.log.lines().size(), 1);
    QVERIFY2(disk.log.lines().first().endsWith(QStringLiteral(": no permission to write in the folder ") + folder),
             qPrintable(disk.log.lines().first()));
    // The store still reads the last value that was saved.
    QCOMPARE(disk.store.string(themeKey), std::optional<QString>(QStringLiteral("blue")));
}

void TestIniSettingsStore::writeOnAFullDiskFailsAndKeepsThePreviousValue()
{
    Disk disk;
    const QByteArray small("[{\"dayOfWeek\":0}]");
    QVERIFY(disk.store.setData(weekKey, small));
    QVERIFY(disk.store.setString(themeKey, QStringLiteral("white")));
    const QByteArray fileBefore = fileBytes(disk.path);

    {
        // A 4096-byte limit: the small file fits, a 20000-byte value does not.
        FileSizeLimit full(4096);
        QVERIFY(full.isActive());
        QVERIFY(!disk.store.setData(weekKey, QByteArray(20000, 'x')));
    }
    // The EFBIG failure is reported as this exact message, with nothing after it.
    QCOMPARE(disk.log.lines(),
             QStringList{QStringLiteral("Failed to write settings: cannot save \"weekly_schedule_v1\" in %1: the file "
                                        "would be larger than this program may write")
                             .arg(disk.path)});

    // The file is untouched, no half-written file took its place, and this
    // process reads the previous value too.
    QCOMPARE(fileBytes(disk.path), fileBefore);
    QCOMPARE(QDir(QFileInfo(disk.path).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("korvalo.ini")});
    QCOMPARE(disk.store.data(weekKey), std::optional<QByteArray>(small));

    // Writing works again once there is room, and the failed value never shows up.
    QVERIFY(disk.store.setString(themeKey, QStringLiteral("orange")));
    Reread reread(disk.path);
    QCOMPARE(reread.data(weekKey), std::optional<QByteArray>(small));
    QCOMPARE(reread.string(themeKey), std::optional<QString>(QStringLiteral("orange")));
}

void TestIniSettingsStore::emptyLockLeftByAKilledInstanceDoesNotBlockSaving()
{
    Disk disk;
    // The first save creates the settings folder and file before the stale lock files are placed
    // beside it.
    QVERIFY(disk.store.setString(themeKey, QStringLiteral("blue")));
    // What a kill between creating the lock file and writing its owner leaves;
    // QLockFile alone would wait 30 seconds before calling it stale.
    for (const QString &lock : {disk.path + QStringLiteral(".lock"), disk.path + QStringLiteral(".lock.rmlock")})
        QVERIFY(writeFile(lock, QByteArray()));

    QElapsedTimer timer;
    timer.start();
    // The save must finish well inside 10 seconds; waiting for QLockFile's stale age alone would
    // take 30.
    QVERIFY(disk.store.setString(themeKey, QStringLiteral("green")));
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QStringLiteral("saving took %1 ms").arg(timer.elapsed())));
    QCOMPARE(Reread(disk.path).string(themeKey), std::optional<QString>(QStringLiteral("green")));
    // No lock file remains after the save.
    QVERIFY(!QFile::exists(disk.path + QStringLiteral(".lock")));
}

void TestIniSettingsStore::defaultPathFollowsXdgConfigHome()
{
    QTemporaryDir dir;
    // The variable is put back before the comparison, so a failure does not leave the temporary
    // folder as the config home for later tests.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    // QSettings builds its INI path from these names: the organization gives the folder under the
    // config home and the application gives the file name before .ini.
    QCoreApplication::setOrganizationName(QStringLiteral("korvalo"));
    QCoreApplication::setApplicationName(QStringLiteral("korvalo"));
    const QString path = IniSettingsStore::defaultFilePath();
    qputenv("XDG_CONFIG_HOME", saved);
    QCOMPARE(path, dir.path() + QStringLiteral("/korvalo/korvalo.ini"));
}

// The reason column is the end of the expected log line for each kind of target.
void TestIniSettingsStore::saveNeverReplacesWhatIsNotAFile_data()
{
    QTest::addColumn<FileTargets::Kind>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("link to /dev/null") << FileTargets::Kind::OwnLinkToDevice << "a device, not a file";
    QTest::newRow("/dev/null itself") << FileTargets::Kind::DevNull << "a device, not a file";
    QTest::newRow("pipe") << FileTargets::Kind::Pipe << "a pipe, not a file";
    QTest::newRow("socket") << FileTargets::Kind::Socket << "a socket, not a file";
    QTest::newRow("folder") << FileTargets::Kind::Folder << "a folder, not a file";
    QTest::newRow("nobody's link in a sticky shared folder")
        << FileTargets::Kind::ForeignLinkInSharedFolder << "a link of another user in a shared folder";
}

// A settings path that is not a file (itself or at the end of a link) stays
// what it is: each save fails with one line, and nothing is put beside it.
void TestIniSettingsStore::saveNeverReplacesWhatIsNotAFile()
{
    QFETCH(FileTargets::Kind, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const FileTargets::Placed target = FileTargets::place(kind, dir.path(), QStringLiteral("korvalo.ini"));
    // FileTargets reports, through skip, a kind it could not set up here; the row is then skipped,
    // not failed.
    if (!target.skip.isEmpty())
        QSKIP(qPrintable(target.skip));
    const QString folder = QFileInfo(target.path).absolutePath();
    // Snapshots of the entry and of the folder's names, compared after both saves.
    const FileTargets::Entry before = FileTargets::entryAt(target.path);
    const QStringList namesBefore = FileTargets::namesIn(folder);
    RecordingLog log;
    FakeClock clock{now};
    IniSettingsStore store(target.path, dir.filePath(QStringLiteral("copies")), clock, log);

    QVERIFY(!store.setString(themeKey, QStringLiteral("blue")));
    QVERIFY(!store.setData(weekKey, QByteArray("[]")));
    // One log line per failed save, none for anything else.
    QCOMPARE(log.lines().size(), 2);
    const QString expectedStart = QStringLiteral("Failed to write settings: cannot save \"%1\"").arg(themeKey);
    QVERIFY2(log.lines().first().startsWith(expectedStart), qPrintable(log.lines().first()));
    QVERIFY2(log.lines().first().contains(target.path), qPrintable(log.lines().first()));
    QVERIFY2(log.lines().first().endsWith(reason), qPrintable(log.lines().first()));
    QCOMPARE(FileTargets::entryAt(target.path), before);
    // No temporary or backup file was added beside the target.
    QCOMPARE(FileTargets::addedNames(folder, namesBefore, QString()), QStringList());
}

// A settings file that is our link to a file elsewhere (a dotfiles folder):
// the save lands in that file and the link stays a link.
void TestIniSettingsStore::linkToAFileStaysALink()
{
    QTemporaryDir dir;
    const FileTargets::Placed target
        = FileTargets::place(FileTargets::Kind::OwnLinkToFileElsewhere, dir.path(), QStringLiteral("korvalo.ini"));
    QCOMPARE(target.skip, QString());
    // Snapshot of where the link points, compared after the save.
    const QByteArray linkText = FileTargets::entryAt(target.path).linkText;
    RecordingLog log;
    FakeClock clock{now};
    IniSettingsStore store(target.path, dir.filePath(QStringLiteral("copies")), clock, log);

    QVERIFY(store.setString(themeKey, QStringLiteral("blue")));
    QCOMPARE(FileTargets::entryAt(target.path).linkText, linkText);
    // landsAt is the file the link leads to; Qt must read the saved theme from its bytes.
    QCOMPARE(qtReads(FileTargets::entryAt(target.landsAt).bytes).value(themeKey), QVariant(QStringLiteral("blue")));
    // The target file keeps its permission mode through the save.
    QCOMPARE(FileTargets::modeOf(target.landsAt), target.landedMode);
}

// Builds a QCoreApplication without a GUI, which defaultFilePath needs for the organization and
// application names, then runs every test slot.
QTEST_GUILESS_MAIN(TestIniSettingsStore)
#include "test_ini_settings_store.moc"
