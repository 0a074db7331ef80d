// The school-life settings' stored forms and their store: every key read back
// as written (also through the real INI file), the default of each, unreadable
// values ignored with one console line, and nothing written unless changed.

#include "model/SchoolLifeJson.h"
#include "model/SchoolLifeStore.h"
#include "platform/desktop/IniSettingsStore.h"

#include "support/FakeClock.h"
#include "support/MemorySettingsStore.h"
#include "support/RecordingLog.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace SchoolLife;

Q_DECLARE_METATYPE(std::optional<SchoolLife::TodayOverride>)
Q_DECLARE_METATYPE(QList<SchoolLife::DaysOffRange>)

namespace {

const Instant now = Instant::fromUnixSeconds(1797115320.0); // 2026-12-12T22:42:00Z
const QDate friday(2026, 12, 18);
const QUuid physicsId = QUuid::fromString(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));

QByteArray utf8(const char *text)
{
    return QByteArray(text);
}

} // namespace

class TestSchoolLifeStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each form as the header documents it, and read back to the same value.
    void todayOverrideForms_data()
    {
        QTest::addColumn<std::optional<TodayOverride>>("change");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("none") << std::optional<TodayOverride>() << QByteArray();
        QTest::newRow("shortened, breaks as they are")
            << std::optional(TodayOverride{friday, ShortenedDay{35, std::nullopt}})
            << utf8(R"({"change":"shortened","date":"2026-12-18","lessonMinutes":35})");
        QTest::newRow("shortened, breaks of 5")
            << std::optional(TodayOverride{friday, ShortenedDay{30, 5}})
            << utf8(R"({"breakMinutes":5,"change":"shortened","date":"2026-12-18","lessonMinutes":30})");
        QTest::newRow("cancelled, a free period")
            << std::optional(TodayOverride{friday, CancelledItem{physicsId, false}})
            << utf8(
                   R"({"change":"cancelled","date":"2026-12-18","itemId":"0F8FAD5B-D9CB-469F-A165-70867728950E","pullForward":false})");
        QTest::newRow("cancelled, the rest pulled forward")
            << std::optional(TodayOverride{friday, CancelledItem{physicsId, true}})
            << utf8(
                   R"({"change":"cancelled","date":"2026-12-18","itemId":"0F8FAD5B-D9CB-469F-A165-70867728950E","pullForward":true})");
        QTest::newRow("a day off") << std::optional(TodayOverride{friday, DayOffToday{}})
                                   << utf8(R"({"change":"dayOff","date":"2026-12-18"})");
    }

    void todayOverrideForms()
    {
        QFETCH(std::optional<TodayOverride>, change);
        QFETCH(QByteArray, bytes);
        QCOMPARE(SchoolLifeJson::encodeTodayOverride(change), bytes);
        const auto decoded = SchoolLifeJson::decodeTodayOverride(bytes);
        QVERIFY2(decoded.value.has_value(), qPrintable(decoded.error));
        QCOMPARE(*decoded.value, change);
    }

    void daysOffForms_data()
    {
        QTest::addColumn<QList<DaysOffRange>>("ranges");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("none") << QList<DaysOffRange>() << utf8("[]");
        QTest::newRow("one unnamed day is its date")
            << QList<DaysOffRange>{{QDate(2027, 2, 23), QDate(2027, 2, 23), QString()}} << utf8(R"(["2027-02-23"])");
        QTest::newRow("a named range, then a day, in order of their start")
            << QList<DaysOffRange>{{QDate(2026, 12, 29), QDate(2027, 1, 8), QStringLiteral("Зимние каникулы")},
                                   {QDate(2027, 2, 23), QDate(2027, 2, 23), QString()}}
            << utf8(R"([{"end":"2027-01-08","name":"Зимние каникулы","start":"2026-12-29"},"2027-02-23"])");
        QTest::newRow("a named single day")
            << QList<DaysOffRange>{{QDate(2027, 3, 8), QDate(2027, 3, 8), QStringLiteral("8 Марта")}}
            << utf8(R"([{"end":"2027-03-08","name":"8 Марта","start":"2027-03-08"}])");
        QTest::newRow("an unnamed range") << QList<DaysOffRange>{{QDate(2027, 3, 22), QDate(2027, 3, 28), QString()}}
                                          << utf8(R"([{"end":"2027-03-28","start":"2027-03-22"}])");
    }

    void daysOffForms()
    {
        QFETCH(QList<DaysOffRange>, ranges);
        QFETCH(QByteArray, bytes);
        QCOMPARE(SchoolLifeJson::encodeDaysOff(ranges), bytes);
        const auto decoded = SchoolLifeJson::decodeDaysOff(bytes);
        QVERIFY2(decoded.value.has_value(), qPrintable(decoded.error));
        QCOMPARE(*decoded.value, ranges);
    }

    void unreadableValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("bytes");

        const QString change = SchoolLifeStore::todayOverrideKey;
        const QString daysOff = SchoolLifeStore::daysOffKey;
        QTest::newRow("override: not JSON") << change << utf8("{");
        QTest::newRow("override: a list") << change << utf8("[]");
        QTest::newRow("override: no date") << change << utf8(R"({"change":"dayOff"})");
        QTest::newRow("override: a date without leading zeros")
            << change << utf8(R"({"change":"dayOff","date":"2026-12-8"})");
        QTest::newRow("override: a date that does not exist")
            << change << utf8(R"({"change":"dayOff","date":"2026-02-30"})");
        QTest::newRow("override: an unknown change") << change << utf8(R"({"change":"party","date":"2026-12-18"})");
        QTest::newRow("override: lessons of 45")
            << change << utf8(R"({"change":"shortened","date":"2026-12-18","lessonMinutes":45})");
        QTest::newRow("override: lessons of 35.5")
            << change << utf8(R"({"change":"shortened","date":"2026-12-18","lessonMinutes":35.5})");
        QTest::newRow("override: breaks of 61")
            << change << utf8(R"({"breakMinutes":61,"change":"shortened","date":"2026-12-18","lessonMinutes":35})");
        QTest::newRow("override: no item id") << change << utf8(R"({"change":"cancelled","date":"2026-12-18"})");
        QTest::newRow("override: pullForward as text")
            << change
            << utf8(
                   R"({"change":"cancelled","date":"2026-12-18","itemId":"0F8FAD5B-D9CB-469F-A165-70867728950E","pullForward":"yes"})");
        QTest::newRow("days off: an object") << daysOff << utf8("{}");
        QTest::newRow("days off: a number") << daysOff << utf8("[20261229]");
        QTest::newRow("days off: a range that ends before it starts")
            << daysOff << utf8(R"([{"end":"2026-12-28","start":"2026-12-29"}])");
        QTest::newRow("days off: a range without an end") << daysOff << utf8(R"([{"start":"2026-12-29"}])");
        QTest::newRow("days off: a name that is a number")
            << daysOff << utf8(R"([{"end":"2026-12-29","name":1,"start":"2026-12-29"}])");
        QTest::newRow("days off: one bad entry spoils the list") << daysOff << utf8(R"(["2027-02-23","23.02.2027"])");
    }

    // An unreadable JSON value leaves the default and says so once.
    void unreadableValues()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, bytes);
        QTemporaryDir copies;
        MemorySettingsStore settings;
        settings.setData(key, bytes);
        RecordingLog log;
        FakeClock clock(now);
        const SchoolLifeStore store(settings, log, clock, copies.path());
        QCOMPARE(store.settings(), Settings{});
        QCOMPARE(log.lines().size(), 1);
    }

    void unreadableNumbers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        const QString offset = SchoolLifeStore::bellOffsetKey;
        const QString reminder = SchoolLifeStore::reminderKey;
        QTest::newRow("offset beyond 5 min") << offset << QStringLiteral("301");
        QTest::newRow("offset before -5 min") << offset << QStringLiteral("-301");
        QTest::newRow("offset with a fraction") << offset << QStringLiteral("40.5");
        QTest::newRow("offset in words") << offset << QStringLiteral("forty");
        QTest::newRow("offset empty") << offset << QString();
        QTest::newRow("reminder of 4 is not offered") << reminder << QStringLiteral("4");
        QTest::newRow("reminder negative") << reminder << QStringLiteral("-2");
        QTest::newRow("reminder beyond 32 bits") << reminder << QStringLiteral("4294967298");
    }

    void unreadableNumbers()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        MemorySettingsStore settings;
        settings.setString(key, text);
        RecordingLog log;
        FakeClock clock(now);
        const SchoolLifeStore store(settings, log, clock, QString());
        QCOMPARE(store.settings(), Settings{});
        QCOMPARE(log.lines().size(), 1);
    }

    // Nothing stored: every default, and nothing is written by reading them.
    void defaultsWithNothingStored()
    {
        MemorySettingsStore settings;
        RecordingLog log;
        FakeClock clock(now);
        const SchoolLifeStore store(settings, log, clock, QString());
        QCOMPARE(store.settings().bellOffsetSeconds, 0);
        QCOMPARE(store.settings().lessonReminderMinutes, 0);
        QVERIFY(!store.settings().todayOverride);
        QVERIFY(store.settings().daysOff.isEmpty());
        QCOMPARE(settings.writeCount(), 0);
        QVERIFY(log.lines().isEmpty());
    }

    // Each setting is written under its own key when changed, read back by a
    // new store from the real INI file, and a value equal to the current one
    // or out of range writes nothing.
    void roundTripThroughTheIniFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("korvalo.ini"));
        RecordingLog log;
        FakeClock clock(now);
        Settings wanted;
        wanted.bellOffsetSeconds = -40;
        wanted.lessonReminderMinutes = 2;
        wanted.todayOverride = TodayOverride{friday, CancelledItem{physicsId, true}};
        wanted.daysOff = {{QDate(2026, 12, 29), QDate(2027, 1, 8), QStringLiteral("Зимние каникулы")},
                          {QDate(2027, 2, 23), QDate(2027, 2, 23), QString()}};
        {
            IniSettingsStore settings(path, dir.path(), clock, log);
            SchoolLifeStore store(settings, log, clock, dir.path());
            QSignalSpy changed(&store, &SchoolLifeStore::changed);
            store.setBellOffsetSeconds(-40);
            store.setLessonReminderMinutes(2);
            store.setTodayOverride(wanted.todayOverride);
            store.setDaysOff({wanted.daysOff[1], wanted.daysOff[0]}); // kept in order of start
            QCOMPARE(changed.count(), 4);
            QCOMPARE(store.settings(), wanted);

            store.setBellOffsetSeconds(-40);
            store.setBellOffsetSeconds(301);
            store.setLessonReminderMinutes(4);
            store.setDaysOff({{QDate(2027, 1, 2), QDate(2027, 1, 1), QString()}});
            QCOMPARE(changed.count(), 4);
            QCOMPARE(store.settings(), wanted);
            QCOMPARE(settings.string(SchoolLifeStore::bellOffsetKey), QStringLiteral("-40"));
            QCOMPARE(settings.string(SchoolLifeStore::reminderKey), QStringLiteral("2"));
        }
        IniSettingsStore settings(path, dir.path(), clock, log);
        const SchoolLifeStore reread(settings, log, clock, dir.path());
        QCOMPARE(reread.settings(), wanted);
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join(u'\n')));
    }

    // Clearing today's change stores the empty value, which reads as none.
    void clearingTheChangeStoresNone()
    {
        MemorySettingsStore settings;
        RecordingLog log;
        FakeClock clock(now);
        SchoolLifeStore store(settings, log, clock, QString());
        store.setTodayOverride(TodayOverride{friday, DayOffToday{}});
        store.setTodayOverride(std::nullopt);
        QCOMPARE(settings.data(SchoolLifeStore::todayOverrideKey), QByteArray());
        const SchoolLifeStore reread(settings, log, clock, QString());
        QVERIFY(!reread.settings().todayOverride);
        QVERIFY(log.lines().isEmpty());
    }

    // An unreadable change for today is kept as a file before it is replaced
    // by none, so the next start neither keeps it again nor complains.
    void unreadableChangeIsKeptAside()
    {
        QTemporaryDir copies;
        MemorySettingsStore settings;
        const QByteArray garbage = utf8(R"({"change":"shortened","date":"2026-12-18","lessonMinutes":45})");
        settings.setData(SchoolLifeStore::todayOverrideKey, garbage);
        RecordingLog log;
        FakeClock clock(now);
        {
            const SchoolLifeStore store(settings, log, clock, copies.path());
            QVERIFY(!store.settings().todayOverride);
        }
        const QStringList files = QDir(copies.path()).entryList(QDir::Files);
        QCOMPARE(files, QStringList{QStringLiteral("today-override-20261212T224200Z.json")});
        QFile copy(QDir(copies.path()).filePath(files.constFirst()));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), garbage);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().constFirst().contains(copy.fileName()));
        QCOMPARE(settings.data(SchoolLifeStore::todayOverrideKey), QByteArray());

        const SchoolLifeStore again(settings, log, clock, copies.path());
        QCOMPARE(QDir(copies.path()).entryList(QDir::Files).size(), 1);
        QCOMPARE(log.lines().size(), 1);
    }

    // Another program's change is taken over; the store's own writes and
    // unchanged keys are not read again, so an unreadable value is reported
    // once, and a key removed from outside falls back to its default.
    void changesFromOutside()
    {
        MemorySettingsStore settings;
        RecordingLog log;
        FakeClock clock(now);
        SchoolLifeStore store(settings, log, clock, QString());
        QSignalSpy changed(&store, &SchoolLifeStore::changed);
        store.setLessonReminderMinutes(3);
        store.reloadIfChangedOutside();
        QCOMPARE(changed.count(), 1);

        settings.setString(SchoolLifeStore::bellOffsetKey, QStringLiteral("-40"));
        settings.setData(SchoolLifeStore::daysOffKey, utf8(R"(["2027-02-23"])"));
        store.reloadIfChangedOutside();
        QCOMPARE(changed.count(), 2);
        QCOMPARE(store.settings().bellOffsetSeconds, -40);
        QCOMPARE(store.settings().lessonReminderMinutes, 3);
        QCOMPARE(store.settings().daysOff.size(), 1);

        settings.setString(SchoolLifeStore::bellOffsetKey, QStringLiteral("много"));
        store.reloadIfChangedOutside();
        store.reloadIfChangedOutside();
        QCOMPARE(store.settings().bellOffsetSeconds, 0);
        QCOMPARE(log.lines().size(), 1);
        QCOMPARE(changed.count(), 3);

        settings.remove(SchoolLifeStore::daysOffKey);
        store.reloadIfChangedOutside();
        QVERIFY(store.settings().daysOff.isEmpty());
        QCOMPARE(changed.count(), 4);
    }

    // Without a place for the copy the unreadable value stays as it is.
    void unreadableChangeStaysWithoutACopy()
    {
        MemorySettingsStore settings;
        const QByteArray garbage = utf8("not json");
        settings.setData(SchoolLifeStore::todayOverrideKey, garbage);
        RecordingLog log;
        FakeClock clock(now);
        const SchoolLifeStore store(settings, log, clock, QStringLiteral("/proc/no-such-folder"));
        QCOMPARE(settings.data(SchoolLifeStore::todayOverrideKey), garbage);
        QCOMPARE(log.lines().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSchoolLifeStore)
#include "test_school_life_store.moc"
