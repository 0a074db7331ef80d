// Giving the week to a classmate: the shared file written, read back into
// another pupil's app with fresh ids, refused when it is not a week, and the
// week it replaces kept as a copy first.
#include "app/WeekSharing.h"
#include "model/ScheduleJson.h"
#include "model/ScheduleStore.h"
#include "model/SchoolLifeStore.h"
#include "model/SharedWeek.h"

#include "support/FakeClock.h"
#include "support/FileTargets.h"
#include "support/MemorySettingsStore.h"
#include "support/RecordingLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// 2026-12-12T22:42:00Z
const Instant now = Instant::fromUnixSeconds(1797115320.0);

Week weekOf(std::initializer_list<std::pair<const char *, ScheduleType>> mondayItems, double bell = 30600)
{
    Week week;
    for (qint64 day = 0; day <= 4; ++day)
        week.append(DaySchedule{day, Instant{bell}, {}});
    for (const auto &[title, type] : mondayItems)
        week[0].items.append(ScheduleItem::create(type, QString::fromUtf8(title), QStringLiteral("400"), 45,
                                                  QStringLiteral("book.fill")));
    return week;
}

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
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// One pupil's app: settings holding `week`, the store and the sharing on top.
struct Pupil
{
    explicit Pupil(const Week &week, const QString &copies)
    {
        settings.setData(ScheduleStore::saveKey, *ScheduleJson::encodeWeek(week).bytes);
        store = std::make_unique<ScheduleStore>(settings, log, clock, copies);
        schoolLife = std::make_unique<SchoolLifeStore>(settings, log, clock, copies);
        sharing = std::make_unique<WeekSharing>(*store, *schoolLife, clock, copies);
    }
    MemorySettingsStore settings;
    RecordingLog log;
    FakeClock clock{now};
    std::unique_ptr<ScheduleStore> store;
    std::unique_ptr<SchoolLifeStore> schoolLife;
    std::unique_ptr<WeekSharing> sharing;
};

} // namespace

class TestWeekSharing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip()
    {
        QTemporaryDir dir;
        const Week mine = weekOf({{"Физика", ScheduleType::Lesson},
                                  {"Перемена", ScheduleType::Break},
                                  {"Алгебра \"углублённая\"", ScheduleType::Lesson}});
        Pupil me(mine, dir.filePath(QStringLiteral("my-copies")));
        QVERIFY(me.sharing->shareWeek(QUrl::fromLocalFile(dir.filePath(QStringLiteral("неделя")))));
        const QString file = dir.filePath(QStringLiteral("неделя.korvalo-week.json"));
        // The stored form exactly: nothing but the week.
        QCOMPARE(fileBytes(file), *me.settings.data(ScheduleStore::saveKey));

        Pupil classmate(weekOf({{"Химия", ScheduleType::Lesson}}, 28800), dir.filePath(QStringLiteral("copies")));
        QVERIFY(classmate.sharing->openWeekFile(file));
        QVERIFY(classmate.sharing->askingToReplace());
        QCOMPARE(classmate.sharing->pendingSummary(),
                 QStringLiteral("Пн: уроков 2, перемен 1\nВт: уроков 0, перемен 0\nСр: уроков 0, перемен 0\n"
                                "Чт: уроков 0, перемен 0\nПт: уроков 0, перемен 0"));
        QVERIFY(classmate.sharing->confirmReplace());

        const Week theirs = classmate.store->schedules();
        QCOMPARE(withoutIds(theirs), withoutIds(mine));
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
        QTest::addColumn<QByteArray>("bytes"); // "<none>": no file at all
        QTest::addColumn<QString>("description");
        QTest::newRow("no file") << QByteArray("<none>") << QStringLiteral("cannot open ");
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
        const int writes = me.settings.writeCount();

        QVERIFY(!me.sharing->openWeekFile(file));
        QVERIFY2(me.sharing->message().startsWith(QStringLiteral("Файл не читается как неделя: ")),
                 qPrintable(me.sharing->message()));
        QVERIFY2(me.sharing->message().contains(description), qPrintable(me.sharing->message()));
        QVERIFY(!me.sharing->askingToReplace());
        QVERIFY(!me.sharing->confirmReplace());
        QCOMPARE(me.store->schedules(), mine);
        QCOMPARE(me.settings.writeCount(), writes);
        QVERIFY(!QDir(dir.filePath(QStringLiteral("copies"))).exists());
    }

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
        me.sharing->cancelReplace();
        QVERIFY(!me.sharing->askingToReplace());
        QVERIFY(!me.sharing->confirmReplace());
        QCOMPARE(me.store->schedules(), mine);

        QVERIFY(me.sharing->openWeekFile(file));
        QVERIFY(me.sharing->confirmReplace());
        QCOMPARE(me.store->schedules()[0].items[0].title, QStringLiteral("Химия"));
        const QStringList kept = QDir(copies).entryList(QDir::Files);
        QCOMPARE(kept, QStringList{QStringLiteral("week-replaced-20261212T224200Z.json")});
        QCOMPARE(ScheduleJson::decodeWeek(fileBytes(QDir(copies).filePath(kept[0]))).week, mine);
        QVERIFY(me.sharing->message().endsWith(QDir(copies).filePath(kept[0])));
    }

    // No copy, no replacement: the pupil's week is never lost.
    void noCopyNoReplacement()
    {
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

    void calendarFromTheSheet()
    {
        QTemporaryDir dir;
        Pupil me(weekOf({{"Физика", ScheduleType::Lesson}, {"Перемена", ScheduleType::Break}}),
                 dir.filePath(QStringLiteral("copies")));
        QCOMPARE(me.sharing->exportFrom(), QStringLiteral("2026-12-14"));
        QCOMPARE(me.sharing->exportUntil(), QStringLiteral("2027-05-31"));
        const QString ics = dir.filePath(QStringLiteral("week.ics"));
        QVERIFY(
            me.sharing->exportCalendar(QUrl::fromLocalFile(ics), me.sharing->exportFrom(), me.sharing->exportUntil()));
        QVERIFY(fileBytes(ics).contains("SUMMARY:Физика"));
        QVERIFY(!fileBytes(ics).contains("SUMMARY:Перемена"));
        QVERIFY(!fileBytes(ics).contains("EXDATE"));
        // "С переменами" puts the breaks in as well.
        QVERIFY(me.sharing->exportCalendar(QUrl::fromLocalFile(ics), me.sharing->exportFrom(),
                                           me.sharing->exportUntil(), true));
        QVERIFY(fileBytes(ics).contains("SUMMARY:Перемена"));

        // The winter holidays from Настройки are left out of the events.
        me.schoolLife->setDaysOff({SchoolLife::DaysOffRange{QDate(2026, 12, 29), QDate(2027, 1, 8), QString()}});
        QVERIFY(
            me.sharing->exportCalendar(QUrl::fromLocalFile(ics), me.sharing->exportFrom(), me.sharing->exportUntil()));
        const QByteArray withHolidays = fileBytes(ics);
        // Of the days off only Monday 4 January has a lesson.
        QCOMPARE(withHolidays.count("EXDATE"), withHolidays.count("BEGIN:VEVENT"));
        QVERIFY(withHolidays.contains("20270104T"));
        QVERIFY(!withHolidays.contains("20261228T"));
        QVERIFY(!me.sharing->exportCalendar(QUrl::fromLocalFile(ics), QStringLiteral("14.12.2026"),
                                            me.sharing->exportUntil()));
        QVERIFY(
            !me.sharing->exportCalendar(QUrl::fromLocalFile(ics), me.sharing->exportUntil(), me.sharing->exportFrom()));
        QVERIFY(me.sharing->message().startsWith(QStringLiteral("Не удалось экспортировать: ")));
    }

    // The note beside the export dates, and the refusal that goes with it:
    // nothing is written for dates calendars would not read.
    void datesCalendarsDoNotRead_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("until");
        QTest::addColumn<QString>("note");
        QTest::newRow("the default range") << "2026-12-14" << "2027-05-31" << "";
        QTest::newRow("not a date") << "14.12.2026" << "2027-05-31" << "Даты пишутся как ГГГГ-ММ-ДД";
        QTest::newRow("the end first") << "2027-05-31" << "2026-12-14" << "Дата конца раньше даты начала";
        QTest::newRow("before 1900") << "1899-12-25" << "1900-01-31" << "Календари читают даты не раньше 1900-01-01";
        QTest::newRow("after 2100") << "2100-12-01" << "2101-01-31" << "Календари читают даты не позже 2100-12-31";
        QTest::newRow("over ten years") << "2026-12-14" << "2036-12-15" << "Не больше 10 лет за один раз";
    }

    void datesCalendarsDoNotRead()
    {
        QFETCH(QString, from);
        QFETCH(QString, until);
        QFETCH(QString, note);
        QTemporaryDir dir;
        Pupil me(weekOf({{"Физика", ScheduleType::Lesson}}), dir.filePath(QStringLiteral("copies")));
        QCOMPARE(me.sharing->exportRangeProblem(from, until), note);
        const QString ics = dir.filePath(QStringLiteral("week.ics"));
        QCOMPARE(me.sharing->exportCalendar(QUrl::fromLocalFile(ics), from, until), note.isEmpty());
        QCOMPARE(QFile::exists(ics), note.isEmpty());
        if (!note.isEmpty())
            QCOMPARE(me.sharing->message(), QStringLiteral("Не удалось экспортировать: ") + note.front().toLower()
                                                + note.mid(1));
    }

    // Both buttons write only a regular file: a link to a device or a pipe
    // picked in the dialog is left as it is, and the sheet says why in Russian.
    void buttonsRefuseWhatIsNotAFile_data()
    {
        QTest::addColumn<FileTargets::Kind>("kind");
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
        QVERIFY(FileTargets::place(kind, dir.path(), QStringLiteral("неделя.korvalo-week.json")).skip.isEmpty());
        QVERIFY(FileTargets::place(kind, dir.path(), QStringLiteral("week.ics")).skip.isEmpty());
        const FileTargets::Entry weekBefore = FileTargets::entryAt(week);
        const FileTargets::Entry icsBefore = FileTargets::entryAt(ics);
        const QStringList namesBefore = FileTargets::namesIn(dir.path());

        QVERIFY(!me.sharing->shareWeek(QUrl::fromLocalFile(week)));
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
