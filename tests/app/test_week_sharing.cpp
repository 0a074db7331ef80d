// Giving the week to a classmate: the shared file written, read back into
// another pupil's app with fresh ids, refused when it is not a week an editor
// could have made or not a regular file, and the week it replaces kept as a
// copy first.
#include "app/WeekEditHistory.h"
#include "app/WeekSharing.h"
#include "export/IcalCalendarWriter.h"
#include "model/ScheduleJson.h"
#include "model/ScheduleStore.h"
#include "model/SchoolLifeStore.h"
#include "model/SharedWeek.h"
#include "platform/HandedFile.h"

#include "support/FakeClock.h"
#include "support/FileTargets.h"
#include "support/MemorySettingsStore.h"
#include "support/RecordingLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 2026-12-12T22:42:00Z
const Instant now = Instant::fromUnixSeconds(1797115320.0);

// Builds five days numbered 0 to 4, each with the first bell at `bell`. Only day 0 gets items,
// each with room "400", 45 minutes and the same icon. The items are made through
// ScheduleItem::create, so their ids come from it; that is why comparisons between two pupils'
// weeks go through withoutIds.
Week weekOf(std::initializer_list<std::pair<const char *, ScheduleType>> mondayItems, double bell = 30600)
{
    Week week;
    // Stopping at 4 gives exactly Monday to Friday, the smallest set of days that SharedWeek::read
    // accepts (see editorsWeeksOnly_data).
    for (qint64 day = 0; day <= 4; ++day)
        week.append(DaySchedule{day, Instant{bell}, {}});
    for (const auto &[title, type] : mondayItems)
        week[0].items.append(ScheduleItem::create(type, QString::fromUtf8(title), QStringLiteral("400"), 45,
                                                  QStringLiteral("book.fill")));
    return week;
}

// Takes the week by value and sets every item id to a null QUuid, so two weeks compare equal on
// type, title, room, duration, icon and bell alone.
Week withoutIds(Week week)
{
    for (DaySchedule &day : week)
        for (ScheduleItem &item : day.items)
            item.id = QUuid();
    return week;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A failed open gives a "<missing>" marker rather than empty bytes, so a file that was never
    // written cannot match an empty expected value.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // On failure QVERIFY returns only from this void helper; QTest records the failure, but the
    // calling test runs on. WriteOnly truncates any existing file.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A shared file's text: the days given, in that order, each with one lesson
// whose duration is written as `duration`.
QByteArray weekJson(const QList<QByteArray> &days, const QByteArray &duration = "45")
{
    // Each day gets one lesson whose id ends in 100000000000 + i: day 0 gives "...-100000000000"
    // and day 5 gives "...-100000000005". That keeps the id's last group at twelve digits and
    // distinct per day.
    QByteArrayList dayTexts;
    for (qsizetype i = 0; i < days.size(); ++i) {
        // The day number and the duration are spliced in as raw text, so rows can pass "-1",
        // "9223372036854775807", "4.5" or "1e15" exactly as a file might hold them. The title
        // keeps a literal "%1", which is why refusal messages quote «Урок %1».
        dayTexts.append("{\"dayOfWeek\":" + days[i]
                        + ",\"firstBellTime\":30600,\"items\":[{\"id\":\"11111111-1111-4111-8111-"
                        + QByteArray::number(100000000000LL + i) + "\",\"type\":\"LESSON\",\"title\":\"Урок %1\","
                        + "\"durationMinutes\":" + duration + ",\"iconName\":\"book.fill\"}]}");
    }
    // Joins the days into a JSON array; an empty list gives "[]".
    return '[' + dayTexts.join(',') + ']';
}

// Monday to Friday as written in a shared file: the five day numbers the editor's weeks always
// have.
const QList<QByteArray> schoolDays{"0", "1", "2", "3", "4"};

// One pupil's app: settings holding `week`, the store and the sharing on top.
struct Pupil
{
    // The encoded week is put into settings before the stores are built, so the store finds it;
    // the tests rely on store->schedules() equalling the given week right away.
    explicit Pupil(const Week &week, const QString &copies)
    {
        settings.setData(ScheduleStore::saveKey, *ScheduleJson::encodeWeek(week).bytes);
        // Both stores share one settings, log, clock and copies folder, so writeCount and log
        // lines in the tests cover everything either store does.
        store = std::make_unique<ScheduleStore>(settings, log, clock, copies);
        schoolLife = std::make_unique<SchoolLifeStore>(settings, log, clock, copies);
        // Sharing reaches the schedule through the edit history, not through the store directly;
        // replacements go that way.
        edits = std::make_unique<WeekEditHistory>(*store);
        sharing = std::make_unique<WeekSharing>(*edits, *schoolLife, clock, log, calendar, copies);
    }
    // These members are declared before the unique_ptrs, so they are built before the body runs
    // and destroyed after sharing, edits and the stores that hold references to them.
    MemorySettingsStore settings;
    RecordingLog log;
    // The frozen clock decides the copy's name (week-replaced-20261212T224200Z.json) and the
    // default export range. That instant falls on a Saturday, so the range starts on Monday
    // 14.12.2026.
    FakeClock clock{now};
    IcalCalendarWriter calendar;
    std::unique_ptr<ScheduleStore> store;
    std::unique_ptr<SchoolLifeStore> schoolLife;
    std::unique_ptr<WeekEditHistory> edits;
    std::unique_ptr<WeekSharing> sharing;
};

} // namespace

class TestWeekSharing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A week written by one pupil and opened by another: the bytes on disk, the question shown,
    // the replacement, and the fresh ids.
    void roundTrip()
    {
        QTemporaryDir dir;
        const Week mine = weekOf({{"Физика", ScheduleType::Lesson},
                                  {"Перемена", ScheduleType::Break},
                                  {"Алгебра \"углублённая\"", ScheduleType::Lesson}});
        Pupil me(mine, dir.filePath(QStringLiteral("my-copies")));
        // The URL has no suffix; the file appears with ".korvalo-week.json" appended, as the next
        // line expects.
        QVERIFY(me.sharing->shareWeek(QUrl::fromLocalFile(dir.filePath(QStringLiteral("неделя")))));
        const QString file = dir.filePath(QStringLiteral("неделя.korvalo-week.json"));
        // The stored form exactly: nothing but the week.
        QCOMPARE(fileBytes(file), *me.settings.data(ScheduleStore::saveKey));

        // The classmate's week and bell differ from the sender's, so a replacement that did
        // nothing would fail the comparison below.
        Pupil classmate(weekOf({{"Химия", ScheduleType::Lesson}}, 28800), dir.filePath(QStringLiteral("copies")));
        // Opening only reads the file and holds a pending question; the store keeps the
        // classmate's week until confirmReplace.
        QVERIFY(classmate.sharing->openWeekFile(file));
        QVERIFY(classmate.sharing->askingToReplace());
        // The lessons by title, in order; the breaks counted.
        QCOMPARE(classmate.sharing->pendingSummary(),
                 QStringLiteral("Пн: Физика, Алгебра \"углублённая\" (уроков 2, перемен 1)\nВт: нет уроков\n"
                                "Ср: нет уроков\nЧт: нет уроков\nПт: нет уроков"));
        QVERIFY(classmate.sharing->confirmReplace());

        const Week theirs = classmate.store->schedules();
        // Equal apart from ids: titles, types, rooms, durations and bells come through unchanged,
        // including the quotes in "Алгебра \"углублённая\"".
        QCOMPARE(withoutIds(theirs), withoutIds(mine));
        // Each new id must differ from the sender's id at the same place. The set size must equal
        // the item count (3 here), so the new ids are also distinct from one another.
        QSet<QUuid> ids;
        for (qsizetype i = 0; i < mine[0].items.size(); ++i) {
            QVERIFY(theirs[0].items[i].id != mine[0].items[i].id);
            ids.insert(theirs[0].items[i].id);
        }
        QCOMPARE(ids.size(), mine[0].items.size());
        // Saved too, not only shown.
        QCOMPARE(ScheduleJson::decodeWeek(*classmate.settings.data(ScheduleStore::saveKey)).week, theirs);
    }

    void refusedFiles_data()
    {
        // `description` only has to appear in the message. Some rows expect Russian text and
        // others expect the English wording of the parse errors.
        QTest::addColumn<QByteArray>("bytes"); // "<none>": no file at all
        QTest::addColumn<QString>("description");
        QTest::newRow("no file") << QByteArray("<none>") << QStringLiteral("такого файла нет");
        QTest::newRow("not JSON") << QByteArray("BEGIN:VCALENDAR") << QStringLiteral("not valid JSON");
        QTest::newRow("an object") << QByteArray("{\"dayOfWeek\":0}") << QStringLiteral("array");
        QTest::newRow("no days") << QByteArray("[]") << QStringLiteral("the file holds no days");
        QTest::newRow("unknown item type") << QByteArray(
            "[{\"dayOfWeek\":0,\"firstBellTime\":0,\"items\":[{\"id\":\"11111111-1111-4111-8111-"
            "111111111111\",\"type\":\"LUNCH\",\"title\":\"x\",\"durationMinutes\":5,\"iconName\":\"\"}]}]")
                                           << QStringLiteral("LUNCH");
        QTest::newRow("fractional minutes") << QByteArray(
            "[{\"dayOfWeek\":0,\"firstBellTime\":0,\"items\":[{\"id\":\"11111111-1111-4111-8111-"
            "111111111111\",\"type\":\"LESSON\",\"title\":\"x\",\"durationMinutes\":4.5,\"iconName\":\"\"}]}]")
                                            << QStringLiteral("durationMinutes");
    }

    // Every refused file leaves the week, the settings writes and the copies folder untouched.
    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, description);
        QTemporaryDir dir;
        const Week mine = weekOf({{"Физика", ScheduleType::Lesson}});
        Pupil me(mine, dir.filePath(QStringLiteral("copies")));
        const QString file = dir.filePath(QStringLiteral("x.korvalo-week.json"));
        if (bytes != "<none>")
            writeFile(file, bytes);
        // Writes are counted before the open, so any settings write made while refusing would show
        // up as a difference.
        const int writes = me.settings.writeCount();

        QVERIFY(!me.sharing->openWeekFile(file));
        QVERIFY2(me.sharing->message().startsWith(QStringLiteral("Файл не читается как неделя: ")),
                 qPrintable(me.sharing->message()));
        QVERIFY2(me.sharing->message().contains(description), qPrintable(me.sharing->message()));
        QVERIFY(!me.sharing->askingToReplace());
        QVERIFY(!me.sharing->confirmReplace());
        QCOMPARE(me.store->schedules(), mine);
        QCOMPARE(me.settings.writeCount(), writes);
        // The refusal comes before any copy of the week is made: the copies folder is never even
        // created.
        QVERIFY(!QDir(dir.filePath(QStringLiteral("copies"))).exists());
    }

    // A shared file must be a week a pupil's editor could have made: every
    // school day once, lessons of one minute to a whole day.
    void editorsWeeksOnly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // An empty reason means SharedWeek::read must accept the bytes; otherwise the reason must
        // appear in its error.
        QTest::addColumn<QString>("reason"); // "": accepted
        QTest::newRow("Monday to Friday") << weekJson(schoolDays) << QString();
        // A sixth day (5, Saturday) is allowed on top of the five, and the days may come in any
        // order.
        QTest::newRow("with Saturday") << weekJson({"0", "1", "2", "3", "4", "5"}) << QString();
        QTest::newRow("any order") << weekJson({"4", "2", "0", "3", "1"}) << QString();
        // The duration limits are inclusive: 1 and 1440 pass, while 0 and 1441 are refused further
        // down.
        QTest::newRow("a minute") << weekJson(schoolDays, "1") << QString();
        QTest::newRow("a whole day") << weekJson(schoolDays, "1440") << QString();

        // Missing school days are named by short name, in week order, after one shared prefix.
        QTest::newRow("no Wednesday") << weekJson({"0", "1", "3", "4"}) << QStringLiteral("в файле нет дней: Ср");
        QTest::newRow("Monday alone") << weekJson({"0"}) << QStringLiteral("в файле нет дней: Вт, Ср, Чт, Пт");
        // Saturday does not count towards the five: Friday is still reported missing.
        QTest::newRow("Saturday without Friday")
            << weekJson({"0", "1", "2", "3", "5"}) << QStringLiteral("в файле нет дней: Пт");
        // Day numbers outside 0 to 5 are refused, and the message quotes the number as written.
        QTest::newRow("day 99") << weekJson({"0", "1", "2", "3", "4", "99"})
                                << QStringLiteral("день с номером 99 — такого дня в школьной неделе нет");
        QTest::newRow("day -1") << weekJson({"-1", "0", "1", "2", "3", "4"})
                                << QStringLiteral("день с номером -1 — такого");
        // The largest qint64 is still read as a number and quoted in full, not cut down or
        // rejected as unreadable.
        QTest::newRow("day 2^63-1") << weekJson({"0", "1", "2", "3", "4", "9223372036854775807"})
                                    << QStringLiteral("день с номером 9223372036854775807 — такого");
        // Sunday (6) is refused even though Saturday (5) is accepted.
        QTest::newRow("Sunday") << weekJson({"0", "1", "2", "3", "4", "6"}) << QStringLiteral("день с номером 6 — ");
        // A day given twice is named by its short name.
        QTest::newRow("two Mondays") << weekJson({"0", "1", "2", "0", "3", "4"}) << QStringLiteral("Пн записан дважды");
        // The message names the day, the item's 1-based position and its title, then the allowed
        // range.
        QTest::newRow("0 minutes") << weekJson(
            schoolDays, "0") << QStringLiteral("Пн, пункт 1 («Урок %1»): длительность 0 мин, а бывает от 1 до 1440");
        QTest::newRow("1441 minutes") << weekJson(schoolDays, "1441")
                                      << QStringLiteral("длительность 1441 мин, а бывает от 1 до 1440");
        // A duration written as "1e15" is quoted as the integer 1000000000000000.
        QTest::newRow("10^15 minutes") << weekJson(schoolDays, "1e15")
                                       << QStringLiteral("длительность 1000000000000000 мин");
        QTest::newRow("negative minutes") << weekJson(schoolDays, "-45") << QStringLiteral("длительность -45 мин");
    }

    // Checks SharedWeek::read on its own, then checks that the app refuses the same bytes.
    void editorsWeeksOnly()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        // Refused rows are rechecked through the app below; accepted rows stop after the reader
        // check.
        const SharedWeek::ReadResult read = SharedWeek::read(bytes);
        if (reason.isEmpty()) {
            QVERIFY2(read.week, qPrintable(read.error));
            return;
        }
        QVERIFY(!read.week);
        QVERIFY2(read.error.contains(reason), qPrintable(read.error));

        // The app refuses it the same way, and nothing changes.
        QTemporaryDir dir;
        const Week mine = weekOf({{"Физика", ScheduleType::Lesson}});
        Pupil me(mine, dir.filePath(QStringLiteral("copies")));
        // The stored bytes are taken before the open so any rewrite of the saved week would be
        // caught.
        const QByteArray stored = *me.settings.data(ScheduleStore::saveKey);
        const QString file = dir.filePath(QStringLiteral("x.korvalo-week.json"));
        writeFile(file, bytes);
        QVERIFY(!me.sharing->openWeekFile(file));
        // The app adds only its prefix: the rest of the message is the reader's error, unchanged.
        QCOMPARE(me.sharing->message(), QStringLiteral("Файл не читается как неделя: ") + read.error);
        QVERIFY(me.sharing->messageIsProblem());
        QVERIFY(!me.sharing->askingToReplace());
        QCOMPARE(*me.settings.data(ScheduleStore::saveKey), stored);
    }

    // The stored week is read as it always was: a week of Monday alone stays
    // the pupil's week; only a shared file must be a whole one.
    void storedWeekReadsAsBefore()
    {
        // ScheduleJson::decodeWeek keeps a Monday-only week and a 1441-minute lesson that
        // SharedWeek::read refuses. The whole-week and duration rules hold only for shared files.
        QCOMPARE(ScheduleJson::decodeWeek(weekJson({"0"})).week->size(), 1);
        QCOMPARE(ScheduleJson::decodeWeek(weekJson(schoolDays, "1441")).week->size(), 5);
    }

    // Not a regular file: refused by its kind before anything is read from it
    // (a FIFO without a writer would wait forever, /dev/zero never ends), the
    // week byte for byte as it was, and a question already asked about
    // another file still open.
    void refusedKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("fifo") << QStringLiteral("fifo") << QStringLiteral("это канал (FIFO), а не обычный файл");
        QTest::newRow("link to /dev/zero")
            << QStringLiteral("zero") << QStringLiteral("это устройство, а не обычный файл");
        // QFile::resize makes a 2 GB file without writing data; it is refused by its size, against
        // a 16 МБ limit.
        QTest::newRow("sparse 2 GB") << QStringLiteral("sparse") << QStringLiteral("файл больше 16 МБ");
        QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("это папка, а не файл");
        // No branch below creates anything for "missing", so the path simply does not exist.
        QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("такого файла нет");
    }

    void refusedKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const Week mine = weekOf({{"Физика", ScheduleType::Lesson}});
        Pupil me(mine, dir.filePath(QStringLiteral("copies")));
        // A readable file is opened first so that a question is pending. The refused file that
        // follows must leave that question as it was.
        const QString good = dir.filePath(QStringLiteral("class.korvalo-week.json"));
        writeFile(good, *SharedWeek::write(weekOf({{"Химия", ScheduleType::Lesson}})));
        QVERIFY(me.sharing->openWeekFile(good));
        const QString question = me.sharing->pendingSummary();

        const QString path = dir.filePath(QStringLiteral("other.korvalo-week.json"));
        // The path is encoded to native bytes for the POSIX calls below.
        const QByteArray native = QFile::encodeName(path);
        if (kind == QStringLiteral("fifo")) {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else if (kind == QStringLiteral("zero")) {
            // The link itself is the path; the refusal reports the device it leads to.
            QCOMPARE(::symlink("/dev/zero", native.constData()), 0);
        } else if (kind == QStringLiteral("sparse")) {
            QFile sparse(path);
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            // 2LL keeps the product in 64 bits: 2 * 1024 * 1024 * 1024 = 2147483648 is one more
            // than INT_MAX.
            QVERIFY(sparse.resize(2LL * 1024 * 1024 * 1024));
        } else if (kind == QStringLiteral("folder")) {
            QVERIFY(QDir().mkdir(path));
        }
        const QByteArray stored = *me.settings.data(ScheduleStore::saveKey);
        const int writes = me.settings.writeCount();
        // The log is cleared so that exactly the refusal's line is counted, and it must name the
        // path.
        me.log.clear();

        // This goes through openWeek with a file URL, the route a dialog or desktop uses, rather
        // than openWeekFile.
        QVERIFY(!me.sharing->openWeek(QUrl::fromLocalFile(path)));
        QCOMPARE(me.sharing->message(), QStringLiteral("Файл не читается как неделя: ") + reason);
        QVERIFY(me.sharing->messageIsProblem());
        QCOMPARE(me.log.lines().size(), 1);
        QVERIFY2(me.log.lines()[0].contains(path), qPrintable(me.log.lines()[0]));
        QCOMPARE(*me.settings.data(ScheduleStore::saveKey), stored);
        QCOMPARE(me.settings.writeCount(), writes);
        QCOMPARE(me.store->schedules(), mine);

        // The earlier file's question is still there, and still answers.
        QVERIFY(me.sharing->askingToReplace());
        QCOMPARE(me.sharing->pendingSummary(), question);
        // Confirming the earlier question still replaces the week and clears the problem flag left
        // by the refusal.
        QVERIFY(me.sharing->confirmReplace());
        QCOMPARE(me.store->schedules()[0].items[0].title, QStringLiteral("Химия"));
        QVERIFY(!me.sharing->messageIsProblem());
    }

    // A name from an archive made on Windows (CP1251 bytes, no UTF-8) opens,
    // from the command line's bytes and from the file URL a desktop hands over.
    void nameThatIsNotUtf8()
    {
        QTemporaryDir dir;
        // The name's bytes are appended raw, not through QString, so the file on disk has a name
        // that is not valid UTF-8.
        const QByteArray native = QFile::encodeName(dir.path()) + "/\xEA\xEB\xE0\xF1\xF1 7\xC1.korvalo-week.json";
        const QByteArray bytes = *SharedWeek::write(weekOf({{"Химия", ScheduleType::Lesson}}));
        {
            // The file is created with POSIX open on the exact bytes; O_EXCL fails rather than
            // reusing an existing entry.
            const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
            ::close(fd);
        }
        Pupil me(weekOf({{"Физика", ScheduleType::Lesson}}), dir.filePath(QStringLiteral("copies")));
        // The file is opened first from the raw bytes, as a command line would give them.
        QVERIFY2(me.sharing->openWeekFile(native), qPrintable(me.sharing->message()));
        // The first question is cancelled so the second open starts with nothing pending.
        me.sharing->cancelReplace();
        const QUrl url = HandedFile::fileUrl(native);
        // The URL is turned into fully encoded text and parsed back, the form a desktop hands
        // over, before it is opened.
        QVERIFY2(me.sharing->openWeek(QUrl(url.toString(QUrl::FullyEncoded))), qPrintable(me.sharing->message()));
        QVERIFY(me.sharing->confirmReplace());
        QCOMPARE(me.store->schedules()[0].items[0].title, QStringLiteral("Химия"));
        // QTemporaryDir, listing by text, cannot remove it.
        QCOMPARE(::unlink(native.constData()), 0);
    }

    // Cancelling leaves the week alone. Confirming keeps a copy of the old week, then replaces it
    // and reports where the copy went.
    void replaceKeepsTheWeekItReplaces()
    {
        QTemporaryDir dir;
        const QString copies = dir.filePath(QStringLiteral("unreadable-weeks"));
        const Week mine = weekOf({{"Физика", ScheduleType::Lesson}});
        Pupil me(mine, copies);
        const QString file = dir.filePath(QStringLiteral("class.korvalo-week.json"));
        writeFile(file, *SharedWeek::write(weekOf({{"Химия", ScheduleType::Lesson}})));

        // Saying no changes nothing.
        QVERIFY(me.sharing->openWeekFile(file));
        // After a cancel nothing is pending, so a later confirmReplace returns false and changes
        // nothing.
        me.sharing->cancelReplace();
        QVERIFY(!me.sharing->askingToReplace());
        QVERIFY(!me.sharing->confirmReplace());
        QCOMPARE(me.store->schedules(), mine);

        QVERIFY(me.sharing->openWeekFile(file));
        QVERIFY(me.sharing->confirmReplace());
        QCOMPARE(me.store->schedules()[0].items[0].title, QStringLiteral("Химия"));
        // Exactly one copy is kept, named from the clock's instant in compact UTC form.
        const QStringList kept = QDir(copies).entryList(QDir::Files);
        QCOMPARE(kept, QStringList{QStringLiteral("week-replaced-20261212T224200Z.json")});
        // The copy decodes back to the week that was replaced.
        QCOMPARE(ScheduleJson::decodeWeek(fileBytes(QDir(copies).filePath(kept[0]))).week, mine);
        // The message ends with the copy's full path, so the pupil can find it.
        QVERIFY(me.sharing->message().endsWith(QDir(copies).filePath(kept[0])));
    }

    // No copy, no replacement: the pupil's week is never lost.
    void noCopyNoReplacement()
    {
        // A regular file sits where the copies folder would go, so no copy can be made. The
        // replacement must then fail without a single settings write.
        QTemporaryDir dir;
        const QString copies = dir.filePath(QStringLiteral("in-the-way"));
        writeFile(copies, "a file where the folder should be");
        const Week mine = weekOf({{"Физика", ScheduleType::Lesson}});
        Pupil me(mine, copies);
        const QString file = dir.filePath(QStringLiteral("class.korvalo-week.json"));
        writeFile(file, *SharedWeek::write(weekOf({{"Химия", ScheduleType::Lesson}})));
        const int writes = me.settings.writeCount();

        QVERIFY(me.sharing->openWeekFile(file));
        QVERIFY(!me.sharing->confirmReplace());
        QCOMPARE(me.store->schedules(), mine);
        QCOMPARE(me.settings.writeCount(), writes);
        QVERIFY(me.sharing->message().startsWith(QStringLiteral("Расписание не заменено")));
    }

    // The export offered on the sharing sheet: dates in DD.MM.YYYY form, breaks on request, days
    // off excluded, and badly formed or reversed dates refused.
    void calendarFromTheSheet()
    {
        QTemporaryDir dir;
        Pupil me(weekOf({{"Физика", ScheduleType::Lesson}, {"Перемена", ScheduleType::Break}}),
                 dir.filePath(QStringLiteral("copies")));
        // Offered as the screens write dates.
        QCOMPARE(me.sharing->exportFrom(), QStringLiteral("14.12.2026"));
        // The range ends on 31 May of the school year that the start falls in.
        QCOMPARE(me.sharing->exportUntil(), QStringLiteral("31.05.2027"));
        const QString ics = dir.filePath(QStringLiteral("week.ics"));
        QVERIFY(
            me.sharing->exportCalendar(QUrl::fromLocalFile(ics), me.sharing->exportFrom(), me.sharing->exportUntil()));
        // Breaks are left out by default, and with no days off no EXDATE is written.
        QVERIFY(fileBytes(ics).contains("SUMMARY:Физика"));
        QVERIFY(!fileBytes(ics).contains("SUMMARY:Перемена"));
        QVERIFY(!fileBytes(ics).contains("EXDATE"));
        // "С переменами" puts the breaks in as well.
        QVERIFY(me.sharing->exportCalendar(QUrl::fromLocalFile(ics), me.sharing->exportFrom(),
                                           me.sharing->exportUntil(), true));
        QVERIFY(fileBytes(ics).contains("SUMMARY:Перемена"));

        // The winter holidays from Настройки are left out of the events.
        me.schoolLife->setDaysOff({SchoolLife::DaysOffRange{QDate(2026, 12, 29), QDate(2027, 1, 8), QString()}});
        // The days off run from Tuesday 29 Dec 2026 to Friday 8 Jan 2027. The only Monday in that
        // span is 4 January. Only Физика is exported, so there is one event, and that event
        // carries one EXDATE.
        QVERIFY(
            me.sharing->exportCalendar(QUrl::fromLocalFile(ics), me.sharing->exportFrom(), me.sharing->exportUntil()));
        const QByteArray withHolidays = fileBytes(ics);
        // Of the days off only Monday 4 January has a lesson.
        QCOMPARE(withHolidays.count("EXDATE"), withHolidays.count("BEGIN:VEVENT"));
        QVERIFY(withHolidays.contains("20270104T"));
        // Monday 28 December is the day before the days off start, so it is not excluded.
        QVERIFY(!withHolidays.contains("20261228T"));
        // A slash-separated date is refused; so are the two ends given the wrong way round, below.
        QVERIFY(!me.sharing->exportCalendar(QUrl::fromLocalFile(ics), QStringLiteral("14/12/2026"),
                                            me.sharing->exportUntil()));
        QVERIFY(
            !me.sharing->exportCalendar(QUrl::fromLocalFile(ics), me.sharing->exportUntil(), me.sharing->exportFrom()));
        // The message is checked only after the last refusal, the reversed range.
        QVERIFY(me.sharing->message().startsWith(QStringLiteral("Не удалось экспортировать: ")));
    }

    // The note beside the export dates, and the refusal that goes with it:
    // nothing is written for dates calendars would not read.
    void datesCalendarsDoNotRead_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("until");
        QTest::addColumn<QString>("note");
        // Which input the note belongs beside, "from" or "until"; empty when there is no note.
        QTest::addColumn<QString>("field"); // where the note shows
        QTest::newRow("the default range") << "14.12.2026"
                                           << "31.05.2027"
                                           << ""
                                           << "";
        // ISO dates are still accepted alongside DD.MM.YYYY.
        QTest::newRow("as the fields took before") << "2026-12-14"
                                                   << "2027-05-31"
                                                   << ""
                                                   << "";
        QTest::newRow("the start not a date") << "14/12/2026"
                                              << "31.05.2027"
                                              << "Даты пишутся как ДД.ММ.ГГГГ"
                                              << "from";
        // 31 February does not exist, so the end is not a date even though its form is right.
        QTest::newRow("the end not a date") << "14.12.2026"
                                            << "31.02.2027"
                                            << "Даты пишутся как ДД.ММ.ГГГГ"
                                            << "until";
        QTest::newRow("the end first") << "31.05.2027"
                                       << "14.12.2026"
                                       << "Дата конца раньше даты начала"
                                       << "until";
        // The 1900 and 2100 limits are the same ones CalendarExport enforces; see
        // nothingToExport_data.
        QTest::newRow("before 1900") << "25.12.1899"
                                     << "31.01.1900"
                                     << "Календари читают даты не раньше 01.01.1900"
                                     << "from";
        QTest::newRow("after 2100") << "01.12.2100"
                                    << "31.01.2101"
                                    << "Календари читают даты не позже 31.12.2100"
                                    << "until";
        // Ten years from 14.12.2026 is 14.12.2036, so the 15th is one day too many.
        QTest::newRow("over ten years") << "14.12.2026"
                                        << "15.12.2036"
                                        << "Не больше 10 лет за один раз"
                                        << "until";
    }

    // The export succeeds, and a file appears, exactly when there is no note.
    void datesCalendarsDoNotRead()
    {
        QFETCH(QString, from);
        QFETCH(QString, until);
        QFETCH(QString, note);
        QFETCH(QString, field);
        QTemporaryDir dir;
        Pupil me(weekOf({{"Физика", ScheduleType::Lesson}}), dir.filePath(QStringLiteral("copies")));
        QCOMPARE(me.sharing->exportRangeProblem(from, until), note);
        QCOMPARE(me.sharing->exportRangeProblemField(from, until), field);
        const QString ics = dir.filePath(QStringLiteral("week.ics"));
        QCOMPARE(me.sharing->exportCalendar(QUrl::fromLocalFile(ics), from, until), note.isEmpty());
        QCOMPARE(QFile::exists(ics), note.isEmpty());
        // The refusal message is the prefix followed by the note with its first letter lowercased:
        // "Даты пишутся…" becomes "даты пишутся…".
        if (!note.isEmpty())
            QCOMPARE(me.sharing->message(),
                     QStringLiteral("Не удалось экспортировать: ") + note.front().toLower() + note.mid(1));
    }

    // Both buttons write only a regular file: a link to a device or a pipe
    // picked in the dialog is left as it is, and the sheet says why in Russian.
    void buttonsRefuseWhatIsNotAFile_data()
    {
        QTest::addColumn<FileTargets::Kind>("kind");
        // For the link row the message adds " → /dev/null" after the path; for the other rows it
        // adds nothing.
        QTest::addColumn<QString>("reached"); // where the link led, as the line shows it
        QTest::addColumn<QString>("russianReason");
        QTest::newRow("link to /dev/null") << FileTargets::Kind::OwnLinkToDevice << QStringLiteral(" → /dev/null")
                                           << QStringLiteral("это устройство, а не файл");
        QTest::newRow("pipe") << FileTargets::Kind::Pipe << QString() << QStringLiteral("это канал, а не файл");
        QTest::newRow("write-protected") << FileTargets::Kind::WriteProtected << QString()
                                         << QStringLiteral("нет прав на запись: файл защищён от записи");
    }

    void buttonsRefuseWhatIsNotAFile()
    {
        QFETCH(FileTargets::Kind, kind);
        QFETCH(QString, reached);
        QFETCH(QString, russianReason);
        QTemporaryDir dir;
        Pupil me(weekOf({{"Физика", ScheduleType::Lesson}}), dir.filePath(QStringLiteral("copies")));
        const QString week = dir.filePath(QStringLiteral("неделя.korvalo-week.json"));
        const QString ics = dir.filePath(QStringLiteral("week.ics"));
        // The target of each kind must be made at both names; an empty skip is required, so no row
        // passes without its target in place.
        QVERIFY(FileTargets::place(kind, dir.path(), QStringLiteral("неделя.korvalo-week.json")).skip.isEmpty());
        QVERIFY(FileTargets::place(kind, dir.path(), QStringLiteral("week.ics")).skip.isEmpty());
        // The entries and the folder listing are snapshotted, so that after both refusals nothing
        // has been replaced, followed through the link or written beside it.
        const FileTargets::Entry weekBefore = FileTargets::entryAt(week);
        const FileTargets::Entry icsBefore = FileTargets::entryAt(ics);
        const QStringList namesBefore = FileTargets::namesIn(dir.path());

        QVERIFY(!me.sharing->shareWeek(QUrl::fromLocalFile(week)));
        // The message gives the path in «», what the link led to if anything, and the Russian
        // reason.
        QCOMPARE(me.sharing->message(),
                 QStringLiteral("Не удалось сохранить неделю: «%1%2»: %3").arg(week, reached, russianReason));
        QVERIFY(
            !me.sharing->exportCalendar(QUrl::fromLocalFile(ics), me.sharing->exportFrom(), me.sharing->exportUntil()));
        QCOMPARE(me.sharing->message(),
                 QStringLiteral("Не удалось экспортировать: «%1%2»: %3").arg(ics, reached, russianReason));

        QCOMPARE(FileTargets::entryAt(week), weekBefore);
        QCOMPARE(FileTargets::entryAt(ics), icsBefore);
        QCOMPARE(FileTargets::namesIn(dir.path()), namesBefore);
    }
};

QTEST_GUILESS_MAIN(TestWeekSharing)
#include "test_week_sharing.moc"
