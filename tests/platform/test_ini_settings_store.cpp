#include "platform/desktop/IniSettingsStore.h"

#include "support/RecordingLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// What a fresh process would read: QSettings caches each file per process, so
// the file is copied to a new name, which can only be read from disk.
struct Reread
{
    explicit Reread(const QString &path)
    {
        if (QFile::exists(path) && dir.isValid()) {
            copy = dir.filePath(QStringLiteral("copy.ini"));
            QFile::copy(path, copy);
        }
    }
    std::optional<QByteArray> data(const QString &key) { return copy.isEmpty() ? std::nullopt : store().data(key); }
    std::optional<QString> string(const QString &key) { return copy.isEmpty() ? std::nullopt : store().string(key); }

private:
    IniSettingsStore store() { return IniSettingsStore(copy, log); }
    QTemporaryDir dir;
    QString copy;
    RecordingLog log;
};

QByteArray allByteValues()
{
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
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool isActive() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

const QString weekKey = QStringLiteral("weekly_schedule_v1");
const QString themeKey = QStringLiteral("app_theme_color");

} // namespace

class TestIniSettingsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bytesReadBackExactly_data();
    void bytesReadBackExactly();
    void textReadsBackExactly_data();
    void textReadsBackExactly();
    void valuesKeepTheirKind();
    void missingFileReadsAsNothing();
    void writesLeaveOtherKeysAlone();
    void writeToAnUncreatableFolderFails();
    void writeToAReadOnlyFolderFails();
    void writeOnAFullDiskFailsAndKeepsThePreviousValue();
    void emptyLockLeftByAKilledInstanceDoesNotBlockSaving();
    void defaultPathFollowsXdgConfigHome();
};

void TestIniSettingsStore::bytesReadBackExactly_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("every byte value") << allByteValues();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("week JSON with Cyrillic")
        << QStringLiteral(R"([{"dayOfWeek":0,"firstBellTime":-62135565000,"items":[{"title":"Русский язык; \"=\\"}]}])")
               .toUtf8();
    QTest::newRow("looks like an INI line") << QByteArray("x\n[General]\nweekly_schedule_v1=@ByteArray(evil)\n");
    QTest::newRow("looks like a QSettings value") << QByteArray("@ByteArray(x)");
    QTest::newRow("large") << QByteArray(200000, 'w');
}

void TestIniSettingsStore::bytesReadBackExactly()
{
    QFETCH(QByteArray, value);
    QTemporaryDir dir;
    RecordingLog log;
    const QString path = dir.filePath(QStringLiteral("korvalo/korvalo.ini"));
    IniSettingsStore store(path, log);

    QVERIFY(store.setData(weekKey, value));
    QCOMPARE(store.data(weekKey), std::optional<QByteArray>(value));
    QCOMPARE(Reread(path).data(weekKey), std::optional<QByteArray>(value));
    QCOMPARE(log.lines(), QStringList());
}

void TestIniSettingsStore::textReadsBackExactly_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("theme") << QStringLiteral("purple");
    QTest::newRow("empty") << QString();
    QTest::newRow("commas (a list to a naive INI reader)") << QStringLiteral("a, b,c");
    QTest::newRow("leading @") << QStringLiteral("@Variant(x)");
    QTest::newRow("blanks around") << QStringLiteral("  padded\t ");
    QTest::newRow("line breaks") << QStringLiteral("one\ntwo\r\nthree");
    QTest::newRow("INI specials") << QStringLiteral("\"quoted\" ; = \\ [x]");
    QTest::newRow("Cyrillic and emoji") << QStringLiteral("Тема 🎨");
    QTest::newRow("number-like") << QStringLiteral("0012");
    QTest::newRow("bool-like") << QStringLiteral("true");
}

void TestIniSettingsStore::textReadsBackExactly()
{
    QFETCH(QString, value);
    QTemporaryDir dir;
    RecordingLog log;
    const QString path = dir.filePath(QStringLiteral("korvalo.ini"));
    IniSettingsStore store(path, log);

    QVERIFY(store.setString(themeKey, value));
    QCOMPARE(store.string(themeKey), std::optional<QString>(value));
    QCOMPARE(Reread(path).string(themeKey), std::optional<QString>(value));
}

void TestIniSettingsStore::valuesKeepTheirKind()
{
    QTemporaryDir dir;
    RecordingLog log;
    const QString path = dir.filePath(QStringLiteral("korvalo.ini"));
    IniSettingsStore store(path, log);
    QVERIFY(store.setData(weekKey, QByteArray("[]")));
    QVERIFY(store.setString(themeKey, QStringLiteral("blue")));

    // A text is no byte value and the other way round, as with the phone's defaults.
    Reread reread(path);
    QCOMPARE(reread.string(weekKey), std::nullopt);
    QCOMPARE(reread.data(themeKey), std::nullopt);
    QCOMPARE(store.string(weekKey), std::nullopt);
    QCOMPARE(store.data(themeKey), std::nullopt);
}

void TestIniSettingsStore::missingFileReadsAsNothing()
{
    QTemporaryDir dir;
    RecordingLog log;
    const QString path = dir.filePath(QStringLiteral("never/written.ini"));
    IniSettingsStore store(path, log);
    QCOMPARE(store.data(weekKey), std::nullopt);
    QCOMPARE(store.string(themeKey), std::nullopt);
    QVERIFY(!QFile::exists(path)); // reading creates nothing
    QCOMPARE(log.lines(), QStringList());
}

void TestIniSettingsStore::writesLeaveOtherKeysAlone()
{
    QTemporaryDir dir;
    RecordingLog log;
    const QString path = dir.filePath(QStringLiteral("korvalo.ini"));
    // Two stores on one file stand for two running instances of the app.
    IniSettingsStore first(path, log);
    IniSettingsStore second(path, log);
    QVERIFY(first.setData(weekKey, QByteArray("[1]")));
    QVERIFY(second.setString(themeKey, QStringLiteral("green")));
    QVERIFY(first.setData(weekKey, QByteArray("[2]")));

    Reread reread(path);
    QCOMPARE(reread.data(weekKey), std::optional<QByteArray>("[2]"));
    QCOMPARE(reread.string(themeKey), std::optional<QString>(QStringLiteral("green")));
}

void TestIniSettingsStore::writeToAnUncreatableFolderFails()
{
    QTemporaryDir dir;
    RecordingLog log;
    // A regular file where a folder of the path should be: creating it fails for
    // everyone, root included.
    QFile blocker(dir.filePath(QStringLiteral("config")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    IniSettingsStore store(dir.filePath(QStringLiteral("config/korvalo/korvalo.ini")), log);

    QVERIFY(!store.setData(weekKey, QByteArray("[]")));
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().first().startsWith(QStringLiteral("Failed to write settings: cannot save \"weekly_schedule_v1\"")),
             qPrintable(log.lines().first()));
    // The failed value is not handed out later as if it had been saved.
    QCOMPARE(store.data(weekKey), std::nullopt);

    QVERIFY(!store.setString(themeKey, QStringLiteral("pink")));
    QCOMPARE(log.lines().size(), 2);
}

void TestIniSettingsStore::writeToAReadOnlyFolderFails()
{
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders; the uncreatable-folder and full-disk cases cover failures");
    QTemporaryDir dir;
    RecordingLog log;
    const QString folder = dir.filePath(QStringLiteral("ro"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/korvalo.ini");
    IniSettingsStore store(path, log);
    QVERIFY(store.setString(themeKey, QStringLiteral("blue")));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    const bool written = store.setString(themeKey, QStringLiteral("orange"));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!written);
    QCOMPARE(log.lines().size(), 1);
    QVERIFY(log.lines().first().startsWith(QStringLiteral("Failed to write settings: ")));
    QCOMPARE(store.string(themeKey), std::optional<QString>(QStringLiteral("blue")));
}

void TestIniSettingsStore::writeOnAFullDiskFailsAndKeepsThePreviousValue()
{
    QTemporaryDir dir;
    RecordingLog log;
    const QString path = dir.filePath(QStringLiteral("korvalo.ini"));
    IniSettingsStore store(path, log);
    const QByteArray small("[{\"dayOfWeek\":0}]");
    QVERIFY(store.setData(weekKey, small));
    QVERIFY(store.setString(themeKey, QStringLiteral("white")));
    const QByteArray fileBefore = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    {
        FileSizeLimit full(4096);
        QVERIFY(full.isActive());
        QVERIFY(!store.setData(weekKey, QByteArray(20000, 'x')));
    }
    QCOMPARE(log.lines().size(), 1);
    QVERIFY(log.lines().first().startsWith(QStringLiteral("Failed to write settings: ")));

    // The file is untouched, no half-written file took its place, and this
    // process reads the previous value too.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), fileBefore);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("korvalo.ini")});
    QCOMPARE(store.data(weekKey), std::optional<QByteArray>(small));

    // Writing works again once there is room, and the failed value never shows up.
    QVERIFY(store.setString(themeKey, QStringLiteral("orange")));
    Reread reread(path);
    QCOMPARE(reread.data(weekKey), std::optional<QByteArray>(small));
    QCOMPARE(reread.string(themeKey), std::optional<QString>(QStringLiteral("orange")));
}

void TestIniSettingsStore::emptyLockLeftByAKilledInstanceDoesNotBlockSaving()
{
    QTemporaryDir dir;
    RecordingLog log;
    const QString path = dir.filePath(QStringLiteral("korvalo.ini"));
    IniSettingsStore store(path, log);
    QVERIFY(store.setString(themeKey, QStringLiteral("blue")));
    // What a kill between creating the lock file and writing its owner leaves;
    // QLockFile alone would wait 30 seconds before calling it stale.
    for (const QString &lock : {path + QStringLiteral(".lock"), path + QStringLiteral(".lock.rmlock")}) {
        QFile empty(lock);
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }

    QElapsedTimer timer;
    timer.start();
    QVERIFY(store.setString(themeKey, QStringLiteral("green")));
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QStringLiteral("saving took %1 ms").arg(timer.elapsed())));
    QCOMPARE(Reread(path).string(themeKey), std::optional<QString>(QStringLiteral("green")));
    QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
}

void TestIniSettingsStore::defaultPathFollowsXdgConfigHome()
{
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    QCoreApplication::setOrganizationName(QStringLiteral("korvalo"));
    QCoreApplication::setApplicationName(QStringLiteral("korvalo"));
    const QString path = IniSettingsStore::defaultFilePath();
    qputenv("XDG_CONFIG_HOME", saved);
    QCOMPARE(path, dir.path() + QStringLiteral("/korvalo/korvalo.ini"));
}

QTEST_GUILESS_MAIN(TestIniSettingsStore)
#include "test_ini_settings_store.moc"
