// The calendar export loads the calendar module (and with it libical) on the
// first export only. A module that is missing or broken fails every export
// with the reason instead of crashing; the real one writes the file. This
// program does not link libical itself, so its maps show when it comes in.
#include "model/Calendar.h"
#include "platform/desktop/LazyCalendarWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString loadFailure = QStringLiteral("the calendar module could not be loaded (");

// Monday 08:30: one lesson of 45 minutes.
Week oneLesson()
{
    const Instant bell = *Calendar::todayAt(Instant::fromUnixSeconds(1788000000), 8, 30);
    return Week{DaySchedule{
        0,
        bell,
        {ScheduleItem{QUuid::fromString(QLatin1String("11111111-1111-4111-8111-111111111111")), ScheduleType::Lesson,
                      QStringLiteral("Физика"), QStringLiteral("400"), 45, QStringLiteral("book.fill")}}}};
}

CalendarExport::Options autumn()
{
    return CalendarExport::Options{
        ExportRange{QDate(2026, 9, 1), QDate(2026, 12, 31)}, false, {}, Instant::fromUnixSeconds(1797115320)};
}

// Whether a library whose file name starts with `prefix` is mapped into this process.
bool mapped(const QByteArray &prefix)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = maps.readAll().split('\n');
    return std::any_of(lines.begin(), lines.end(), [&](const QByteArray &line) {
        const qsizetype slash = line.lastIndexOf('/');
        return slash >= 0 && line.mid(slash + 1).startsWith(prefix);
    });
}

} // namespace

class TestCalendarModuleLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_scratch.isValid(), qPrintable(m_scratch.errorString())); }

    void anUnusableModuleFailsEveryExportWithTheReason_data()
    {
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QString>("reason");

        const QString missing = m_scratch.filePath(QStringLiteral("libkorvalo_calendar.so"));
        QTest::newRow("missing") << QStringList{missing} << missing + QStringLiteral(": no such file");

        const QString garbage = m_scratch.filePath(QStringLiteral("garbage.so"));
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        QTest::newRow("not a library") << QStringList{garbage} << garbage;

        const QString foreign = QStringLiteral(KORVALO_MODULE_WITHOUT_ENTRY);
        QTest::newRow("library without the entry point")
            << QStringList{foreign} << foreign + QStringLiteral(": not a calendar module of this program");

        // The audio module is a module of this program, but not this one.
        const QString audio = QStringLiteral(KORVALO_AUDIO_MODULE);
        QTest::newRow("the other module")
            << QStringList{audio} << audio + QStringLiteral(": not a calendar module of this program");

        // A bare name would make the loader search the library path.
        QTest::newRow("relative name") << QStringList{QStringLiteral("libkorvalo_calendar.so")}
                                       << QStringLiteral("libkorvalo_calendar.so: no such file");
        QTest::newRow("nowhere to look") << QStringList{} << QStringLiteral("no place to look for it");
    }

    void anUnusableModuleFailsEveryExportWithTheReason()
    {
        QFETCH(QStringList, candidates);
        QFETCH(QString, reason);

        LazyCalendarWriter writer(candidates);
        const CalendarExport::Result first = writer.exportWeek(oneLesson(), autumn());
        QVERIFY(!first.text);
        QVERIFY2(first.error.startsWith(loadFailure) && first.error.contains(reason) && first.error.endsWith(u')'),
                 qPrintable(first.error));

        // Remembered, not tried again.
        const CalendarExport::Result again = writer.exportWeek(oneLesson(), autumn());
        QVERIFY(!again.text);
        QCOMPARE(again.error, first.error);
        QVERIFY(writer.loadedFile().isEmpty());
    }

    // libical comes into the process with the first export, not before; the
    // module is found after unusable candidates.
    void theFirstUsableModuleWritesTheCalendar()
    {
        QVERIFY(!mapped("libical"));
        const QString real = QStringLiteral(KORVALO_CALENDAR_MODULE);
        LazyCalendarWriter writer(
            {m_scratch.filePath(QStringLiteral("absent.so")), QStringLiteral(KORVALO_MODULE_WITHOUT_ENTRY), real});
        QVERIFY(!mapped("libical"));

        const CalendarExport::Result made = writer.exportWeek(oneLesson(), autumn());
        QVERIFY2(made.text, qPrintable(made.error));
        QCOMPARE(writer.loadedFile(), real);
        QVERIFY(mapped("libical"));
        const QByteArray text = *made.text;
        QVERIFY2(text.startsWith("BEGIN:VCALENDAR\r\n") && text.contains("SUMMARY:Физика\r\n")
                     && text.contains("LOCATION:400\r\n") && text.contains("RRULE:FREQ=WEEKLY;UNTIL=20261228"),
                 text.constData());

        // A refusal from inside the module comes through unchanged.
        const CalendarExport::Result empty = writer.exportWeek(Week{}, autumn());
        QVERIFY(!empty.text);
        QCOMPARE(empty.error, QStringLiteral("the week has no lessons between 2026-09-01 and 2026-12-31"));
    }

    void theProgramLooksBesideItselfThenInItsLibraryFolder()
    {
        const QString name = QFileInfo(QStringLiteral(KORVALO_CALENDAR_MODULE)).fileName();
        const QStringList defaults = LazyCalendarWriter::defaultCandidates();
        QCOMPARE(defaults.size(), 2);
        QCOMPARE(defaults.at(0), QCoreApplication::applicationDirPath() + u'/' + name);
        QVERIFY2(defaults.at(1).endsWith(QStringLiteral("/korvalo/") + name), qPrintable(defaults.at(1)));
        QVERIFY(QFileInfo(defaults.at(1)).isAbsolute());
    }

private:
    QTemporaryDir m_scratch;
};

QTEST_GUILESS_MAIN(TestCalendarModuleLoader)
#include "test_calendar_module_loader.moc"
