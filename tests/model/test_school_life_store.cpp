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
#include <QSettings>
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
        const SchoolLifeJson::DecodedDaysOff decoded = SchoolLifeJson::decodeDaysOff(bytes);
        QVERIFY2(decoded.skipped.isEmpty(), qPrintable(decoded.error));
        QCOMPARE(decoded.ranges, ranges);
    }

    void unreadableValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("bytes");

        const QString change = SchoolLifeStore::todayOverrideKey;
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

    // days_off_v1 is read entry by entry through the real INI file, written
    // by Qt's own QSettings: the readable entries hold, and when any were
    // skipped the whole value is kept byte for byte as days-off-<time>.json
    // before the readable entries go over it, so the next start reads them
    // without skipping or keeping anything again.
    void daysOffReadEntryByEntry_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QList<DaysOffRange>>("readable");
        QTest::addColumn<QStringList>("skipped");

        const DaysOffRange winter{QDate(2026, 12, 29), QDate(2027, 1, 8), QStringLiteral("Зимние каникулы")};
        const DaysOffRange defender{QDate(2027, 2, 23), QDate(2027, 2, 23), QString()};
        const DaysOffRange women{QDate(2027, 3, 8), QDate(2027, 3, 8), QString()};
        QTest::newRow("none bad") << utf8(
            R"([{"end":"2027-01-08","name":"Зимние каникулы","start":"2026-12-29"},"2027-02-23"])")
                                  << QList<DaysOffRange>{winter, defender} << QStringList();
        QTest::newRow("one bad date among good ones") << utf8(
            R"(["2027-02-23","2027-13-01",{"end":"2027-01-08","name":"Зимние каникулы","start":"2026-12-29"},"2027-03-08"])")
                                                      << QList<DaysOffRange>{winter, defender, women}
                                                      << QStringList{QStringLiteral("2027-13-01")};
        QTest::newRow("a date as the pupil types it")
            << utf8(R"(["2027-02-23","23.02.2027"])") << QList<DaysOffRange>{defender}
            << QStringList{QStringLiteral("23.02.2027")};
        QTest::newRow("a range that ends before it starts")
            << utf8(R"([{"end":"2026-12-28","start":"2026-12-29"},"2027-02-23"])") << QList<DaysOffRange>{defender}
            << QStringList{QStringLiteral(R"({"end":"2026-12-28","start":"2026-12-29"})")};
        QTest::newRow("a range without an end")
            << utf8(R"([{"start":"2026-12-29"},"2027-03-08"])") << QList<DaysOffRange>{women}
            << QStringList{QStringLiteral(R"({"start":"2026-12-29"})")};
        QTest::newRow("wrong types: a number, a name that is a number, a list")
            << utf8(R"([20261229,{"end":"2026-12-29","name":1,"start":"2026-12-29"},"2027-02-23",["2027-03-08"]])")
            << QList<DaysOffRange>{defender}
            << QStringList{QStringLiteral("20261229"),
                           QStringLiteral(R"({"end":"2026-12-29","name":1,"start":"2026-12-29"})"),
                           QStringLiteral(R"(["2027-03-08"])")};
        QTest::newRow("all bad") << utf8(R"(["2027-13-01","завтра"])") << QList<DaysOffRange>()
                                 << QStringList{QStringLiteral("2027-13-01"), QStringLiteral("завтра")};
        QTest::newRow("not a list") << utf8("{}") << QList<DaysOffRange>() << QStringList{QStringLiteral("{}")};
        QTest::newRow("not JSON") << utf8(R"(["2027-02-23")") << QList<DaysOffRange>()
                                  << QStringList{QStringLiteral(R"(["2027-02-23")")};
    }

    void daysOffReadEntryByEntry()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QList<DaysOffRange>, readable);
        QFETCH(QStringList, skipped);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("korvalo.ini"));
        const QString copies = dir.filePath(QStringLiteral("copies"));
        {
            QSettings peer(path, QSettings::IniFormat);
            peer.setValue(SchoolLifeStore::daysOffKey, stored);
            peer.sync();
            QCOMPARE(peer.status(), QSettings::NoError);
        }
        RecordingLog log;
        FakeClock clock(now);
        {
            IniSettingsStore settings(path, dir.path(), clock, log);
            const SchoolLifeStore store(settings, log, clock, copies);
            QCOMPARE(store.settings().daysOff, readable);
            QCOMPARE(store.skippedDaysOff(), skipped);
        }
        const QStringList kept = QDir(copies).entryList(QDir::Files | QDir::Hidden);
        const QSettings peer(path, QSettings::IniFormat);
        if (skipped.isEmpty()) {
            QVERIFY(kept.isEmpty());
            QCOMPARE(peer.value(SchoolLifeStore::daysOffKey).toByteArray(), stored);
            QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join(u'\n')));
        } else {
            QCOMPARE(kept, QStringList{QStringLiteral("days-off-20261212T224200Z.json")});
            QFile copy(QDir(copies).filePath(kept.constFirst()));
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), stored);
            QCOMPARE(log.lines().size(), 1);
            QVERIFY(log.lines().constFirst().contains(copy.fileName()));
            QCOMPARE(peer.value(SchoolLifeStore::daysOffKey).toByteArray(), SchoolLifeJson::encodeDaysOff(readable));
        }

        // The next start: the same days off, nothing skipped, nothing kept again.
        IniSettingsStore settings(path, dir.path(), clock, log);
        const SchoolLifeStore again(settings, log, clock, copies);
        QCOMPARE(again.settings().daysOff, readable);
        QVERIFY(again.skippedDaysOff().isEmpty());
        QCOMPARE(QDir(copies).entryList(QDir::Files | QDir::Hidden), kept);
        QCOMPARE(log.lines().size(), skipped.isEmpty() ? 0 : 1);
    }

    // Without a place for the copy, stored days off with skipped entries stay
    // as they are: a change of the days off is refused until a copy can be
    // kept, and then goes through.
    void daysOffWithoutACopyAreNotWrittenOver()
    {
        QTemporaryDir dir;
        MemorySettingsStore settings;
        const QByteArray stored = utf8(R"(["2027-02-23","2027-13-01"])");
        settings.setData(SchoolLifeStore::daysOffKey, stored);
        RecordingLog log;
        FakeClock clock(now);
        const QString copies = dir.filePath(QStringLiteral("copies"));
        QFile blocker(copies); // a file where the folder for copies belongs
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        SchoolLifeStore store(settings, log, clock, copies);
        const QList<DaysOffRange> defender{{QDate(2027, 2, 23), QDate(2027, 2, 23), QString()}};
        QCOMPARE(store.settings().daysOff, defender);
        QVERIFY(store.daysOffCopyPath().isEmpty());
        QCOMPARE(settings.data(SchoolLifeStore::daysOffKey), stored);

        const QList<DaysOffRange> more{defender.constFirst(), {QDate(2027, 3, 8), QDate(2027, 3, 8), QString()}};
        QVERIFY(!store.setDaysOff(more));
        QCOMPARE(store.settings().daysOff, defender);
        QCOMPARE(settings.data(SchoolLifeStore::daysOffKey), stored);

        QVERIFY(QFile::remove(copies));
        QVERIFY(store.setDaysOff(more));
        QCOMPARE(store.settings().daysOff, more);
        QCOMPARE(settings.data(SchoolLifeStore::daysOffKey), SchoolLifeJson::encodeDaysOff(more));
        QFile copy(store.daysOffCopyPath());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), stored);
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

    // One rule for every whole-number key (the autostart lead follows it as
    // well): ASCII white space around the number is ignored, as INI readers
    // ignore it, anything else refuses the value.
    void integerKeysShareOneWhitespaceRule_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // 0 (the default) when refused

        for (const QString &key : {SchoolLifeStore::bellOffsetKey, SchoolLifeStore::reminderKey}) {
            const QByteArray k = key.toUtf8();
            QTest::addRow("%s: plain", k.constData()) << key << QStringLiteral("3") << 3;
            QTest::addRow("%s: blanks around", k.constData()) << key << QStringLiteral("  3 ") << 3;
            QTest::addRow("%s: tab, newline, carriage return", k.constData()) << key << QStringLiteral("\t3\r\n") << 3;
            QTest::addRow("%s: a plus sign", k.constData()) << key << QStringLiteral("+3") << 3;
            QTest::addRow("%s: blanks inside", k.constData()) << key << QStringLiteral("- 3") << 0;
            QTest::addRow("%s: a no-break space is not ASCII", k.constData()) << key << QStringLiteral("3\u00a0") << 0;
            QTest::addRow("%s: only blanks", k.constData()) << key << QStringLiteral("   ") << 0;
            QTest::addRow("%s: a fraction", k.constData()) << key << QStringLiteral(" 3.0 ") << 0;
        }
        QTest::newRow("bell offset: 300 with blanks")
            << SchoolLifeStore::bellOffsetKey << QStringLiteral("  300 ") << 300;
        QTest::newRow("bell offset: -300 with blanks")
            << SchoolLifeStore::bellOffsetKey << QStringLiteral(" -300\t") << -300;
        QTest::newRow("bell offset: 300.5") << SchoolLifeStore::bellOffsetKey << QStringLiteral("300.5") << 0;
    }

    void integerKeysShareOneWhitespaceRule()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(int, value);
        MemorySettingsStore settings;
        settings.setString(key, text);
        RecordingLog log;
        FakeClock clock(now);
        const SchoolLifeStore store(settings, log, clock, QString());
        const Settings read = store.settings();
        QCOMPARE(key == SchoolLifeStore::bellOffsetKey ? read.bellOffsetSeconds : read.lessonReminderMinutes, value);
        QCOMPARE(log.lines().size(), value == 0 ? 1 : 0);
        // A reader that must not write takes the same values.
        QStringList refused;
        const Settings stored = SchoolLifeStore::storedSettings(settings, &refused);
        QCOMPARE(stored, read);
        QCOMPARE(refused.size(), value == 0 ? 1 : 0);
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
