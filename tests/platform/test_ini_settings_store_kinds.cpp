// The settings file replaced by something that is not a settings file: a FIFO
// (reading it would wait for a writer forever), a link to /dev/zero (reading
// would never end), a sparse file of 2 GB, a folder. Each reads as holding no
// values, at once, and a save leaves it as it is instead of putting a regular
// file in its place. A link to a real settings file is still followed.
#include "platform/desktop/IniSettingsStore.h"

#include "support/FakeClock.h"
#include "support/RecordingLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString weekKey = QStringLiteral("weekly_schedule_v1");
const Instant now = Instant::fromUnixSeconds(1797115320.0);

mode_t kindAt(const QString &path)
{
    struct stat info
    { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

} // namespace

class TestIniSettingsStoreKinds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void notASettingsFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << QStringLiteral("fifo");
        QTest::newRow("link to /dev/zero") << QStringLiteral("zero");
        QTest::newRow("sparse 2 GB") << QStringLiteral("sparse");
        QTest::newRow("folder") << QStringLiteral("folder");
    }

    void notASettingsFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("korvalo.ini"));
        const QByteArray native = QFile::encodeName(path);
        if (kind == QStringLiteral("fifo")) {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else if (kind == QStringLiteral("zero")) {
            QCOMPARE(::symlink("/dev/zero", native.constData()), 0);
        } else if (kind == QStringLiteral("sparse")) {
            QFile sparse(path);
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            QVERIFY(sparse.write("[General]\nweekly_schedule_v1=@ByteArray([])\n") > 0);
            QVERIFY(sparse.resize(2LL * 1024 * 1024 * 1024));
        } else {
            QVERIFY(QDir().mkdir(path));
        }
        const mode_t before = kindAt(path);
        RecordingLog log;
        FakeClock clock{now};
        IniSettingsStore store(path, dir.filePath(QStringLiteral("kept")), clock, log);

        QCOMPARE(store.data(weekKey), std::nullopt);
        QCOMPARE(store.string(QStringLiteral("app_theme_color")), std::nullopt);

        QVERIFY(!store.setData(weekKey, QByteArray("[]")));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(
            log.lines()[0].startsWith(QStringLiteral("Failed to write settings: cannot save \"weekly_schedule_v1\"")),
            qPrintable(log.lines()[0]));
        QCOMPARE(kindAt(path), before);
        if (kind == QStringLiteral("sparse"))
            QCOMPARE(QFileInfo(path).size(), 2LL * 1024 * 1024 * 1024);
        QVERIFY(!QDir(dir.filePath(QStringLiteral("kept"))).exists());
    }

    // Values once read are not served from memory after the file is gone, or
    // a FIFO took its place; an edit in place is seen (one of another length:
    // file times may not tell two writes a millisecond apart).
    void readsFollowTheFileOnDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("korvalo.ini"));
        const auto holds = [&](const QByteArray &text) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
        };
        RecordingLog log;
        FakeClock clock{now};
        IniSettingsStore store(path, dir.filePath(QStringLiteral("kept")), clock, log);
        QVERIFY(holds("[General]\nweekly_schedule_v1=@ByteArray([1])\n"));
        QCOMPARE(store.data(weekKey), std::optional<QByteArray>("[1]"));
        QVERIFY(holds("[General]\nweekly_schedule_v1=@ByteArray([22])\n"));
        QCOMPARE(store.data(weekKey), std::optional<QByteArray>("[22]"));
        QVERIFY(QFile::remove(path));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QCOMPARE(store.data(weekKey), std::nullopt);
        QVERIFY(QFile::remove(path));
        QCOMPARE(store.data(weekKey), std::nullopt);
    }

    // A settings file kept elsewhere and linked in is a regular file after the link.
    void linkToASettingsFileIsFollowed()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("dotfiles/korvalo.ini"));
        QVERIFY(QDir().mkpath(QFileInfo(real).path()));
        QFile file(real);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("[General]\nweekly_schedule_v1=@ByteArray([1])\n") > 0);
        file.close();
        const QString path = dir.filePath(QStringLiteral("korvalo.ini"));
        QVERIFY(QFile::link(real, path));

        RecordingLog log;
        FakeClock clock{now};
        IniSettingsStore store(path, dir.filePath(QStringLiteral("kept")), clock, log);
        QCOMPARE(store.data(weekKey), std::optional<QByteArray>("[1]"));
        QVERIFY(store.setData(weekKey, QByteArray("[2]")));
        QCOMPARE(store.data(weekKey), std::optional<QByteArray>("[2]"));
        QCOMPARE(log.lines(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestIniSettingsStoreKinds)
#include "test_ini_settings_store_kinds.moc"
