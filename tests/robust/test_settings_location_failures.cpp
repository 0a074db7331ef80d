// The week on a settings location that refuses to take it: a file system
// mounted read-only, or one that is full. The store must say so on the
// console, keep the week the user edited in memory, leave the file on disk as
// it was, and save everything once the location takes writes again. The same
// for the folder of copies: an unreadable stored week is not replaced while no
// copy of it can be written there.
//
// Each case mounts a small tmpfs of its own inside a mount namespace private to
// this process, so nothing outside sees it and it goes away with the process.

#include "model/ScheduleJson.h"
#include "model/ScheduleStore.h"
#include "platform/desktop/IniSettingsStore.h"

#include "support/FakeClock.h"
#include "support/RecordingLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

namespace {

const QString weekKey = QStringLiteral("weekly_schedule_v1");
constexpr qint64 tmpfsBytes = 64 * 1024;

// How the location refuses writes.
enum class Refusal { ReadOnly, Full, AlmostFull };

// A tmpfs of tmpfsBytes mounted on `path` for the object's life.
class SmallTmpfs
{
public:
    explicit SmallTmpfs(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        const QByteArray options = "size=" + QByteArray::number(tmpfsBytes) + ",mode=0700";
        m_mounted = ::mount("tmpfs", m_path.constData(), "tmpfs", 0, options.constData()) == 0;
        if (!m_mounted)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallTmpfs()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    Q_DISABLE_COPY_MOVE(SmallTmpfs)

    bool isMounted() const { return m_mounted; }
    QString error() const { return m_error; }

    bool setReadOnly(bool readOnly)
    {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", m_path.constData(), "tmpfs", flags, nullptr) == 0;
    }

    qint64 freeBytes() const
    {
        struct statvfs info
        { };
        return ::statvfs(m_path.constData(), &info) == 0 ? qint64(info.f_bavail) * qint64(info.f_frsize) : -1;
    }

private:
    QByteArray m_path;
    bool m_mounted = false;
    QString m_error;
};

// Takes away the room on a tmpfs, all of it or all but `leave` bytes, and gives
// it back on release().
class Filler
{
public:
    Filler(const SmallTmpfs &fs, const QString &path, qint64 leave)
        : m_file(path)
    {
        if (!m_file.open(QIODevice::WriteOnly))
            return;
        const qint64 take = fs.freeBytes() - leave;
        const QByteArray page(4096, 'f');
        for (qint64 written = 0; written < take || leave == 0; written += page.size()) {
            if (m_file.write(page) != page.size() || !m_file.flush())
                break; // the file system is full: that was the point
        }
        m_file.close();
    }
    void release() { m_file.remove(); }

private:
    QFile m_file;
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The week a freshly started app would read from these bytes.
std::optional<Week> weekIn(const QByteArray &fileText)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("korvalo.ini"));
    QFile file(copy);
    if (!file.open(QIODevice::WriteOnly) || file.write(fileText) != fileText.size())
        return std::nullopt;
    file.close();
    RecordingLog log;
    FakeClock clock;
    const std::optional<QByteArray> stored
        = IniSettingsStore(copy, dir.filePath(QStringLiteral("kept")), clock, log).data(weekKey);
    if (!stored)
        return std::nullopt;
    return ScheduleJson::decodeWeek(*stored).week;
}

// A day whose stored form is far larger than a page: Cyrillic is written as
// \xHH escapes, eight bytes for each letter.
DaySchedule longDay(qint64 dayOfWeek, int items)
{
    DaySchedule day{dayOfWeek, Instant{-62135565000.0 + double(dayOfWeek)}, {}};
    for (int i = 0; i < items; ++i) {
        day.items.append(ScheduleItem::create(i % 2 ? ScheduleType::Break : ScheduleType::Lesson,
                                              QStringLiteral("Урок литературного чтения номер %1").arg(i),
                                              QStringLiteral("Кабинет %1").arg(200 + i), 45,
                                              QStringLiteral("book.fill")));
    }
    return day;
}

bool onlyTheSettingsFileIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
        == QStringList{QStringLiteral("korvalo.ini")};
}

} // namespace

Q_DECLARE_METATYPE(Refusal)

class TestSettingsLocationFailures : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<SmallTmpfs> m_fs;
    std::unique_ptr<Filler> m_filler;
    FakeClock m_clock{Instant::fromUnixSeconds(1797115320.0)};

    QString mountPoint() const { return m_dir.filePath(QStringLiteral("config")); }
    QString settingsFolder() const { return mountPoint() + QStringLiteral("/korvalo"); }
    QString settingsPath() const { return settingsFolder() + QStringLiteral("/korvalo.ini"); }
    QString unreadableCopies() const { return m_dir.filePath(QStringLiteral("unreadable-weeks")); }
    // For the cases where the copies, not the settings, are refused.
    QString copiesOnTheMount() const { return mountPoint() + QStringLiteral("/unreadable-weeks"); }
    QString settingsBesideTheMount() const { return m_dir.filePath(QStringLiteral("settings/korvalo.ini")); }

    bool refuse(Refusal how)
    {
        switch (how) {
        case Refusal::ReadOnly: return m_fs->setReadOnly(true);
        case Refusal::Full:
        case Refusal::AlmostFull:
            // Almost full: room for the lock file, not for the new week.
            m_filler = std::make_unique<Filler>(*m_fs, mountPoint() + QStringLiteral("/filler"),
                                                how == Refusal::Full ? 0 : 8192);
            return how == Refusal::Full ? m_fs->freeBytes() == 0 : m_fs->freeBytes() <= 8192;
        }
        return false;
    }

    bool allowAgain(Refusal how)
    {
        if (how == Refusal::ReadOnly)
            return m_fs->setReadOnly(false);
        m_filler->release();
        m_filler.reset();
        return m_fs->freeBytes() > tmpfsBytes / 2;
    }

    // Almost full refuses a large week only, so it plays no part where the
    // week to save is small.
    static void addRefusals(bool almostFull)
    {
        QTest::addColumn<Refusal>("how");
        QTest::newRow("read-only") << Refusal::ReadOnly;
        QTest::newRow("full") << Refusal::Full;
        if (almostFull)
            QTest::newRow("almost full") << Refusal::AlmostFull;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (::unshare(CLONE_NEWNS) != 0)
            QSKIP(qPrintable(QStringLiteral("cannot make a mount namespace of its own (%1); these cases need root")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno)))));
        // Mounts made from here on stay inside this process.
        QVERIFY(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0);
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        QVERIFY(QDir().mkpath(mountPoint()));
        m_fs = std::make_unique<SmallTmpfs>(mountPoint());
        if (!m_fs->isMounted())
            QSKIP(qPrintable(QStringLiteral("mounting a tmpfs is not permitted here: %1").arg(m_fs->error())));
    }

    void cleanup()
    {
        m_filler.reset();
        m_fs.reset();
        QDir(m_dir.path()).removeRecursively();
    }

    void editKeptInMemoryWhenTheLocationRefuses_data() { addRefusals(true); }
    void editKeptInMemoryWhenTheLocationRefuses()
    {
        QFETCH(Refusal, how);
        RecordingLog log;
        IniSettingsStore settings(settingsPath(), unreadableCopies(), m_clock, log);
        ScheduleStore store(settings, log, m_clock, unreadableCopies());
        store.updateSchedule(2, longDay(2, 3));
        QCOMPARE(log.lines(), QStringList());
        const Week savedWeek = store.schedules();
        const QByteArray fileBefore = fileBytes(settingsPath());
        QCOMPARE(weekIn(fileBefore), std::optional<Week>(savedWeek));

        QVERIFY(refuse(how));
        const DaySchedule edited = longDay(0, 40);
        store.updateSchedule(0, edited);

        // One console line that says what failed and where.
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(
            log.lines().constFirst().startsWith(
                QStringLiteral("Failed to write settings: cannot save \"weekly_schedule_v1\" in ") + settingsPath()),
            qPrintable(log.lines().constFirst()));
        // The user's edit stays in the app.
        QCOMPARE(store.schedules().constFirst(), edited);
        // On disk: the last good file, byte for byte, and no half-written
        // file or stale lock beside it.
        QCOMPARE(fileBytes(settingsPath()), fileBefore);
        QVERIFY2(onlyTheSettingsFileIn(settingsFolder()),
                 qPrintable(QDir(settingsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ')));
        // Nothing passes for saved: the settings hand out the last saved
        // week, and a direct write says it failed.
        QCOMPARE(settings.data(weekKey), ScheduleJson::encodeWeek(savedWeek).bytes);
        QVERIFY(!settings.setData(weekKey, QByteArray(tmpfsBytes, '[')));
        QCOMPARE(log.lines().size(), 2);

        // Once the location takes writes again, the next edit saves the whole
        // week, the edit that could not be saved included.
        QVERIFY(allowAgain(how));
        store.updateSchedule(4, longDay(4, 2));
        QCOMPARE(log.lines().size(), 2);
        QCOMPARE(store.schedules().constFirst(), edited);
        QCOMPARE(weekIn(fileBytes(settingsPath())), std::optional<Week>(store.schedules()));
    }

    void firstStartOnARefusingLocation_data() { addRefusals(false); }
    void firstStartOnARefusingLocation()
    {
        QFETCH(Refusal, how);
        QVERIFY(QDir().mkpath(settingsFolder()));
        QVERIFY(refuse(how));

        // The app still starts, with the default week in memory; the failed
        // save of that week is one console line, no decode error.
        RecordingLog log;
        IniSettingsStore settings(settingsPath(), unreadableCopies(), m_clock, log);
        ScheduleStore store(settings, log, m_clock, unreadableCopies());
        QCOMPARE(store.schedules().size(), 5);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().constFirst().startsWith(QStringLiteral("Failed to write settings: ")),
                 qPrintable(log.lines().constFirst()));
        QVERIFY(!QFile::exists(settingsPath()));
        QCOMPARE(settings.data(weekKey), std::nullopt);

        // Edits work on the week in memory all the same.
        const DaySchedule edited = longDay(1, 5);
        store.updateSchedule(1, edited);
        QCOMPARE(store.schedules().at(1), edited);
        QCOMPARE(log.lines().size(), 2);
    }

    void storedWeekLoadsFromAReadOnlyLocation()
    {
        // Loading a readable week writes nothing, so a read-only location is
        // no failure at all until the user edits.
        Week week;
        {
            RecordingLog log;
            IniSettingsStore settings(settingsPath(), unreadableCopies(), m_clock, log);
            ScheduleStore store(settings, log, m_clock, unreadableCopies());
            store.updateSchedule(3, longDay(3, 6));
            week = store.schedules();
        }
        QVERIFY(m_fs->setReadOnly(true));
        RecordingLog log;
        IniSettingsStore settings(settingsPath(), unreadableCopies(), m_clock, log);
        ScheduleStore store(settings, log, m_clock, unreadableCopies());
        QCOMPARE(store.schedules(), week);
        QCOMPARE(log.lines(), QStringList());
    }

    void unreadableWeekStaysWhileItsCopyIsRefused_data() { addRefusals(false); }
    void unreadableWeekStaysWhileItsCopyIsRefused()
    {
        QFETCH(Refusal, how);
        const QString cause = QString::fromLocal8Bit(std::strerror(how == Refusal::ReadOnly ? EROFS : ENOSPC));
        RecordingLog log;
        IniSettingsStore settings(settingsBesideTheMount(), unreadableCopies(), m_clock, log);
        const QByteArray unreadable(R"([{"dayOfWeek":0,"firstBellTime":0,"items":[{"type":"EXAM"}]}])");
        QVERIFY(settings.setData(weekKey, unreadable));
        const QByteArray fileBefore = fileBytes(settingsBesideTheMount());
        QVERIFY(refuse(how));

        // The default week in memory; the stored bytes stay, byte for byte.
        ScheduleStore store(settings, log, m_clock, copiesOnTheMount());
        QCOMPARE(store.schedules().size(), 5);
        for (const DaySchedule &day : store.schedules())
            QVERIFY(day.items.isEmpty());
        QCOMPARE(fileBytes(settingsBesideTheMount()), fileBefore);
        QCOMPARE(log.lines().size(), 2);
        QVERIFY(log.lines().at(0).startsWith(QStringLiteral("Failed to decode schedules: ")));
        // The line names the cause the system gave.
        QVERIFY2(log.lines().at(1).startsWith(QStringLiteral("Failed to keep a copy of unreadable schedules: "))
                     && log.lines().at(1).endsWith(cause),
                 qPrintable(log.lines().at(1)));

        // An edit stays in memory; its save is refused with one line.
        const DaySchedule edited = longDay(1, 3);
        store.updateSchedule(1, edited);
        QCOMPARE(log.lines().size(), 3);
        QVERIFY2(log.lines().at(2).startsWith(QStringLiteral(
                     "Not saving schedules over the unreadable stored week, which could not be copied: "))
                     && log.lines().at(2).endsWith(cause),
                 qPrintable(log.lines().at(2)));
        QCOMPARE(fileBytes(settingsBesideTheMount()), fileBefore);
        QCOMPARE(store.schedules().at(1), edited);

        // Once the copy can be made, the next edit keeps the bytes and saves the week.
        QVERIFY(allowAgain(how));
        store.updateSchedule(3, longDay(3, 2));
        QCOMPARE(log.lines().size(), 3);
        const QStringList copies = QDir(copiesOnTheMount()).entryList(QDir::Files);
        QCOMPARE(copies, QStringList{QStringLiteral("week-20261212T224200Z.json")});
        QCOMPARE(fileBytes(copiesOnTheMount() + QLatin1Char('/') + copies.constFirst()), unreadable);
        QCOMPARE(weekIn(fileBytes(settingsBesideTheMount())), std::optional<Week>(store.schedules()));
        QCOMPARE(store.schedules().at(1), edited);
    }
};

QTEST_GUILESS_MAIN(TestSettingsLocationFailures)
#include "test_settings_location_failures.moc"
