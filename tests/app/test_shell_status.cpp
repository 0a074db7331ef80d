// `korvalo --status` over a simulated Monday in each format, the clock
// placed by the test: before the first bell, at and inside a lesson, in a
// break, after the last bell, and on a day without lessons.
#include "StatusCommand.h"

#include "SettingsFileCheck.h"

#include "VantikWidget/VantikAttributesJson.h"
#include "model/Calendar.h"
#include "model/ScheduleJson.h"
#include "model/ScheduleStore.h"
#include "model/SchoolLifeJson.h"
#include "model/SchoolLifeStore.h"

#include "support/MemorySettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <sys/stat.h>
#include <unistd.h>

// Both types are QTest columns below, which QFETCH can only read as declared metatypes.
Q_DECLARE_METATYPE(Instant)
Q_DECLARE_METATYPE(SchoolLife::Settings)

namespace {

// Monday 14 December 2026 (TZ=Europe/Moscow) at hh:mm:ss.
Instant mondayAt(int hour, int minute, int second = 0)
{
    // The QDateTime is built in the process's local time zone, so the instant depends on TZ; its
    // seconds are turned into Instant's double.
    return Instant::fromUnixSeconds(
        double(QDateTime(QDate(2026, 12, 14), QTime(hour, minute, second)).toSecsSinceEpoch()));
}

// 08:30 Физика (Каб. 400) 45 min, 09:15 Перемена 10 min, 09:25 Алгебра 45 min,
// 10:10 the end; Tuesday has no items.
Week week()
{
    // Every item gets the same icon; only type, title, room and length differ.
    const auto item = [](ScheduleType type, const char *title, std::optional<QString> room, qint64 minutes) {
        return ScheduleItem::create(type, QString::fromUtf8(title), std::move(room), minutes,
                                    QStringLiteral("book.fill"));
    };
    // The first bell is Monday 08:30, taken from Monday noon; the optional is dereferenced without
    // a check. Being used only in the static initializer, it is computed on the first call alone.
    const Instant bell = *Calendar::todayAt(mondayAt(12, 0), 8, 30);
    // Made once, so that every call names the same items (a cancellation finds them).
    static const Week week{
        DaySchedule{0,
                    bell,
                    {item(ScheduleType::Lesson, "Физика", QStringLiteral("Каб. 400"), 45),
                     item(ScheduleType::Break, "Перемена", std::nullopt, 10),
                     item(ScheduleType::Lesson, "Алгебра", QStringLiteral(" "), 45)}},
        DaySchedule{1, bell, {}},
    };
    // Алгебра's room is a single space, which the "a blank room is left out" row expects to be
    // dropped.
    return week;
}

// Text that is not a JSON object gives an empty object, so every later lookup reads a default and
// its comparison fails.
QJsonObject jsonLine(const QByteArray &line)
{
    return QJsonDocument::fromJson(line).object();
}

} // namespace

class TestShellStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One row per moment of the simulated day, with what each of the three formats should show
    // then.
    void simulatedDay_data()
    {
        QTest::addColumn<Instant>("now");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<int>("percentage");
        QTest::addColumn<QString>("contentTitle"); // "": no content state

        // 07:50 is 40 minutes before the 08:30 bell; before the first lesson the percentage stays
        // at 0.
        QTest::newRow("before the first bell")
            << mondayAt(7, 50) << QStringLiteral("До начала: Физика · ещё 40 мин · Каб. 400")
            << QStringLiteral("preschool") << QStringLiteral("Первый урок в 08:30 · Физика, Каб. 400") << 0
            << QStringLiteral("До начала: Физика");
        QTest::newRow("the first bell") << mondayAt(8, 30) << QStringLiteral("Физика · ещё 45 мин · Каб. 400")
                                        << QStringLiteral("active")
                                        << QStringLiteral("Урок до 09:15 · ещё 45 мин · Каб. 400") << 0
                                        << QStringLiteral("Физика");
        // At 09:03, 33 of 45 minutes have passed: 33 / 45 is 73.3 %, shown as 73.
        QTest::newRow("inside the lesson")
            << mondayAt(9, 3) << QStringLiteral("Физика · ещё 12 мин · Каб. 400") << QStringLiteral("active")
            << QStringLiteral("Урок до 09:15 · ещё 12 мин · Каб. 400") << 73 << QStringLiteral("Физика");
        // At 09:14:20 the last 40 seconds are shown in seconds; 2660 of 2700 seconds gone is 98.5
        // %, shown as 99.
        QTest::newRow("its last minute") << mondayAt(9, 14, 20) << QStringLiteral("Физика · ещё 40 с · Каб. 400")
                                         << QStringLiteral("active")
                                         << QStringLiteral("Урок до 09:15 · ещё 40 с · Каб. 400") << 99
                                         << QStringLiteral("Физика");
        // The break runs 09:15 to 09:25, so at 09:20 half of it is gone: 50.
        QTest::newRow("the break names what follows")
            << mondayAt(9, 20) << QStringLiteral("Перемена · ещё 5 мин · далее Алгебра") << QStringLiteral("active")
            << QStringLiteral("Перемена до 09:25 · ещё 5 мин · далее Алгебра") << 50 << QStringLiteral("Перемена");
        QTest::newRow("a blank room is left out")
            << mondayAt(9, 25) << QStringLiteral("Алгебра · ещё 45 мин") << QStringLiteral("active")
            << QStringLiteral("Урок до 10:10 · ещё 45 мин") << 0 << QStringLiteral("Алгебра");
        // At 10:10, the end of Алгебра, the day counts as completed and there is no content state.
        QTest::newRow("the last bell") << mondayAt(10, 10) << QStringLiteral("Уроки закончились")
                                       << QStringLiteral("completed") << QStringLiteral("Уроки закончились") << 0
                                       << QString();
        // One day on is Tuesday, day 1, which has no items.
        QTest::newRow("a day without items")
            << mondayAt(9, 0).addingTimeInterval(86400) << QStringLiteral("Сегодня уроков нет")
            << QStringLiteral("empty") << QStringLiteral("Сегодня уроков нет") << 0 << QString();
        // Five days on is day 5, which the week has no entry for; it reads the same as an empty
        // day.
        QTest::newRow("a day not in the week")
            << mondayAt(9, 0).addingTimeInterval(5 * 86400) << QStringLiteral("Сегодня уроков нет")
            << QStringLiteral("empty") << QStringLiteral("Сегодня уроков нет") << 0 << QString();
    }

    void simulatedDay()
    {
        QFETCH(Instant, now);
        QFETCH(QString, text);
        QFETCH(QString, kind);
        QFETCH(QString, tooltip);
        QFETCH(int, percentage);
        QFETCH(QString, contentTitle);
        // The day is chosen once from the week and fed to all three formats, so they describe the
        // same moment.
        const std::optional<DaySchedule> day = statusDay(week(), now);

        // The text format is the bare line plus a newline.
        QCOMPARE(QString::fromUtf8(statusOutput(day, SchoolLife::Settings(), now, StatusFormat::Text)),
                 text + QLatin1Char('\n'));

        const QJsonObject waybar = jsonLine(statusOutput(day, SchoolLife::Settings(), now, StatusFormat::Waybar));
        QCOMPARE(waybar.value(QStringLiteral("text")).toString(), text);
        QCOMPARE(waybar.value(QStringLiteral("tooltip")).toString(), tooltip);
        QCOMPARE(waybar.value(QStringLiteral("class")).toString(), kind);
        // The default of -1 makes a missing percentage fail instead of passing as 0.
        QCOMPARE(waybar.value(QStringLiteral("percentage")).toInt(-1), percentage);

        // The live status's own codec reads the JSON's payload back.
        const QJsonObject json = jsonLine(statusOutput(day, SchoolLife::Settings(), now, StatusFormat::Json));
        QCOMPARE(json.value(QStringLiteral("kind")).toString(), kind);
        QCOMPARE(json.value(QStringLiteral("text")).toString(), text);
        // The attributes object is written back to bytes so it goes through the codec exactly as a
        // payload would.
        const auto attributes = VantikAttributesJson::decodeAttributes(
            QJsonDocument(json.value(QStringLiteral("attributes")).toObject()).toJson());
        QVERIFY2(attributes.attributes, qPrintable(attributes.error));
        // The expected day name follows the chosen day's number: Пн for 0, Вт for 1, empty when no
        // day was chosen.
        QCOMPARE(attributes.attributes->dayName,
                 day && day->dayOfWeek == 0       ? QStringLiteral("Пн")
                     : day && day->dayOfWeek == 1 ? QStringLiteral("Вт")
                                                  : QString());
        if (contentTitle.isEmpty()) {
            // The key must be present and JSON null: a missing key reads as undefined, which
            // isNull rejects.
            QVERIFY(json.value(QStringLiteral("contentState")).isNull());
            return;
        }
        const auto content = VantikAttributesJson::decodeContentState(
            QJsonDocument(json.value(QStringLiteral("contentState")).toObject()).toJson());
        QVERIFY2(content.state, qPrintable(content.error));
        QCOMPARE(content.state->title, contentTitle);
        // The content state's span must hold now, start included and end excluded.
        QVERIFY(content.state->startTime <= now && now < content.state->endTime);
    }

    // The status tells the day as it is tracked: the school's bell, today's
    // change and the days off, all from the stored school life.
    void schoolLifeChangesTheStatus_data()
    {
        using namespace SchoolLife;
        QTest::addColumn<Settings>("schoolLife");
        QTest::addColumn<Instant>("now");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");

        const QDate monday(2026, 12, 14);
        // The static week gives this id, the same one statusDay later sees, so the cancellation
        // below finds Физика.
        const QUuid physics = week().first().items.first().id;
        Settings late;
        // A 120-second offset moves the first bell to 08:32, so at 08:29 three minutes remain.
        late.bellOffsetSeconds = 120;
        QTest::newRow("the bell two minutes late")
            << late << mondayAt(8, 29) << QStringLiteral("До начала: Физика · ещё 3 мин · Каб. 400")
            << QStringLiteral("preschool");
        Settings early;
        // 40 seconds early, Физика ends at 09:14:20, so at 09:14 twenty seconds remain.
        early.bellOffsetSeconds = -40;
        QTest::newRow("the bell 40 s early")
            << early << mondayAt(9, 14) << QStringLiteral("Физика · ещё 20 с · Каб. 400") << QStringLiteral("active");
        Settings shortened;
        // The row expects Физика to end at 09:00, putting 09:00 at the break's start with its full
        // 10 minutes left.
        shortened.todayOverride = TodayOverride{monday, ShortenedDay{30, std::nullopt}};
        QTest::newRow("a shortened day") << shortened << mondayAt(9, 0)
                                         << QStringLiteral("Перемена · ещё 10 мин · далее Алгебра")
                                         << QStringLiteral("active");
        Settings yesterdays;
        // An override dated the day before is not applied; 09:03 reads as a plain Monday, as in
        // simulatedDay.
        yesterdays.todayOverride = TodayOverride{monday.addDays(-1), ShortenedDay{30, std::nullopt}};
        QTest::newRow("yesterday's change is gone")
            << yesterdays << mondayAt(9, 3) << QStringLiteral("Физика · ещё 12 мин · Каб. 400")
            << QStringLiteral("active");
        Settings pulled;
        // With Физика cancelled and the rest pulled forward, the break starts at 08:30, so at
        // 08:31 nine minutes remain.
        pulled.todayOverride = TodayOverride{monday, CancelledItem{physics, true}};
        QTest::newRow("Физика cancelled, the rest pulled forward")
            << pulled << mondayAt(8, 31) << QStringLiteral("Перемена · ещё 9 мин · далее Алгебра")
            << QStringLiteral("active");
        Settings dayOff;
        dayOff.todayOverride = TodayOverride{monday, DayOffToday{}};
        QTest::newRow("a day off today") << dayOff << mondayAt(9, 3) << QStringLiteral("Сегодня выходной")
                                         << QStringLiteral("dayOff");
        Settings holidays;
        // The range runs from the Saturday before to the Saturday after, covering Monday; its name
        // does not appear in the line.
        holidays.daysOff = {DaysOffRange{monday.addDays(-2), monday.addDays(5), QStringLiteral("Зимние каникулы")}};
        QTest::newRow("the holidays") << holidays << mondayAt(9, 3) << QStringLiteral("Сегодня каникулы")
                                      << QStringLiteral("dayOff");
    }

    void schoolLifeChangesTheStatus()
    {
        QFETCH(SchoolLife::Settings, schoolLife);
        QFETCH(Instant, now);
        QFETCH(QString, text);
        QFETCH(QString, kind);
        // The day is chosen without the school life; the settings are applied inside statusOutput.
        const std::optional<DaySchedule> day = statusDay(week(), now);

        QCOMPARE(QString::fromUtf8(statusOutput(day, schoolLife, now, StatusFormat::Text)), text + QLatin1Char('\n'));
        const QJsonObject waybar = jsonLine(statusOutput(day, schoolLife, now, StatusFormat::Waybar));
        QCOMPARE(waybar.value(QStringLiteral("class")).toString(), kind);
        const QJsonObject json = jsonLine(statusOutput(day, schoolLife, now, StatusFormat::Json));
        QCOMPARE(json.value(QStringLiteral("kind")).toString(), kind);
        if (kind == QStringLiteral("dayOff"))
            QVERIFY(json.value(QStringLiteral("contentState")).isNull());
    }

    // The command reads the school life from the settings as the app stores
    // it, and an unreadable value is only left at its default: --status writes
    // nothing, not even the copy the app would keep.
    void schoolLifeFromTheStoredSettings()
    {
        // Every value is stored as the app stores it: the week as JSON, the offset as a string,
        // days off through the codec; the override is deliberately broken.
        MemorySettingsStore settings;
        const std::optional<QByteArray> week = ScheduleJson::encodeWeek(::week()).bytes;
        QVERIFY(week);
        settings.setData(ScheduleStore::saveKey, *week);
        settings.setString(SchoolLifeStore::bellOffsetKey, QStringLiteral("120"));
        settings.setData(SchoolLifeStore::todayOverrideKey, QByteArray("{not json"));
        settings.setData(SchoolLifeStore::daysOffKey,
                         SchoolLifeJson::encodeDaysOff(
                             {SchoolLife::DaysOffRange{QDate(2026, 12, 15), QDate(2026, 12, 15), QString()}}));
        // A copy of the broken bytes, to check below that they are left as they were.
        const QByteArray before = settings.data(SchoolLifeStore::todayOverrideKey).value();

        QByteArray output;
        // An empty returned string means no problem; the line goes into output.
        QVERIFY(statusFromSettings(settings, mondayAt(8, 29), StatusFormat::Text, output).isEmpty());
        // The 120-second offset was read: three minutes to the shifted bell at 08:29.
        QCOMPARE(output, QByteArray("До начала: Физика · ещё 3 мин · Каб. 400\n"));
        // Tuesday has no items, yet the stored day off takes over and the day reads as holidays.
        QVERIFY(statusFromSettings(settings, mondayAt(9, 0).addingTimeInterval(86400), StatusFormat::Text, output)
                    .isEmpty());
        QCOMPARE(output, QByteArray("Сегодня каникулы\n"));
        // The unreadable override stays byte for byte as stored.
        QCOMPARE(settings.data(SchoolLifeStore::todayOverrideKey).value(), before);
    }

    // Waybar reads text and tooltip as Pango markup: what the pupil typed is
    // escaped there, and only there.
    void waybarEscapesForPango_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("ampersand") << QStringLiteral("Физ-ра & ОБЖ") << QStringLiteral("Физ-ра &amp; ОБЖ");
        QTest::newRow("tags") << QStringLiteral("<b>ИЗО</b>") << QStringLiteral("&lt;b&gt;ИЗО&lt;/b&gt;");
        QTest::newRow("quotes") << QStringLiteral("\"Музыка\" и 'ритмика'")
                                << QStringLiteral("&quot;Музыка&quot; и &apos;ритмика&apos;");
        // Escaping is applied once more to text that is already an entity, so & always becomes
        // &amp;.
        QTest::newRow("already an entity") << QStringLiteral("&amp;") << QStringLiteral("&amp;amp;");
    }

    void waybarEscapesForPango()
    {
        QFETCH(QString, title);
        QFETCH(QString, escaped);
        const Instant bell = *Calendar::todayAt(mondayAt(12, 0), 8, 30);
        // A one-lesson day made for the row, its room "<1>" needing escaping as well.
        const std::optional<DaySchedule> day
            = DaySchedule{0,
                          bell,
                          {ScheduleItem::create(ScheduleType::Lesson, title, QStringLiteral("<1>"), 45,
                                                QStringLiteral("book.fill"))}};
        // Three minutes into the 45-minute lesson, so 42 minutes remain.
        const Instant now = mondayAt(8, 33);

        const QString text = QString::fromUtf8(statusOutput(day, SchoolLife::Settings(), now, StatusFormat::Text));
        // The text format keeps the title and room exactly as typed.
        QCOMPARE(text, title + QStringLiteral(" · ещё 42 мин · <1>\n"));
        const QJsonObject json = jsonLine(statusOutput(day, SchoolLife::Settings(), now, StatusFormat::Json));
        // The JSON text is the text line without its newline, so it is not escaped either.
        QCOMPARE(json.value(QStringLiteral("text")).toString(), text.chopped(1));

        const QJsonObject waybar = jsonLine(statusOutput(day, SchoolLife::Settings(), now, StatusFormat::Waybar));
        // The room is escaped in the Waybar text along with the title.
        QCOMPARE(waybar.value(QStringLiteral("text")).toString(),
                 escaped + QStringLiteral(" · ещё 42 мин · &lt;1&gt;"));
        const QString tooltip = waybar.value(QStringLiteral("tooltip")).toString();
        QVERIFY2(tooltip.contains(QStringLiteral("&lt;1&gt;")), qPrintable(tooltip));
        // None of <, " or ' may reach the tooltip unescaped.
        QVERIFY2(!tooltip.contains(u'<') && !tooltip.contains(u'"') && !tooltip.contains(u'\''), qPrintable(tooltip));
        QCOMPARE(waybar.value(QStringLiteral("class")).toString(), QStringLiteral("active"));
    }

    // Each stored school-life value --status does not take is named once; the
    // rest holds and the line is still written.
    void refusedValuesAreNamed()
    {
        MemorySettingsStore settings;
        const std::optional<QByteArray> week = ScheduleJson::encodeWeek(::week()).bytes;
        QVERIFY(week);
        settings.setData(ScheduleStore::saveKey, *week);
        // A fractional offset is refused; 521 pads the reminder with spaces, yet it is not among
        // the two values named below.
        settings.setString(SchoolLifeStore::bellOffsetKey, QStringLiteral("300.5"));
        settings.setString(SchoolLifeStore::reminderKey, QStringLiteral(" 2 "));
        // One valid date and one with month 13.
        settings.setData(SchoolLifeStore::daysOffKey, QByteArray(R"(["2026-12-15","2027-13-01"])"));

        QByteArray output;
        QStringList ignored;
        // The refused values are collected through the optional last argument.
        QVERIFY(statusFromSettings(settings, mondayAt(8, 29), StatusFormat::Text, output, &ignored).isEmpty());
        // The bell offset left at 0: the first bell at 08:30 as stored.
        QCOMPARE(output, QByteArray("До начала: Физика · ещё 1 мин · Каб. 400\n"));
        // Named in order: the bell offset first, then the days off.
        QCOMPARE(ignored.size(), 2);
        QVERIFY2(ignored.at(0).contains(QStringLiteral("bell_offset_seconds"))
                     && ignored.at(0).contains(QStringLiteral("300.5")),
                 qPrintable(ignored.at(0)));
        QVERIFY2(ignored.at(1).contains(QStringLiteral("days_off_v1"))
                     && ignored.at(1).contains(QStringLiteral("2027-13-01")),
                 qPrintable(ignored.at(1)));
        // The readable day off still holds.
        QVERIFY(statusFromSettings(settings, mondayAt(9, 0).addingTimeInterval(86400), StatusFormat::Text, output)
                    .isEmpty());
        QCOMPARE(output, QByteArray("Сегодня каникулы\n"));
    }

    // Settings that cannot be read at all are told apart from none stored.
    void settingsFileProblems_data()
    {
        QTest::addColumn<QString>("kind");
        // Each row's kind selects how the path is prepared below.
        QTest::addColumn<QString>("problem"); // a part of it; "" for none
        QTest::newRow("none stored yet") << "missing"
                                         << "";
        QTest::newRow("a readable file") << "file"
                                         << "";
        QTest::newRow("a folder in its place") << "folder"
                                               << "it is a folder, not a file";
        QTest::newRow("a pipe in its place, not waited on") << "fifo"
                                                            << "it is not a regular file";
        QTest::newRow("no permission to read") << "mode000"
                                               << "Permission denied";
        QTest::newRow("a parent that is a file") << "under-a-file"
                                                 << "Not a directory";
    }

    void settingsFileProblems()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("korvalo.ini"));
        // A failed QVERIFY here returns only from the lambda, though it still marks the test
        // failed.
        const auto writeFile = [](const QString &where) {
            QFile file(where);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[General]\n");
        };
        if (kind == QStringLiteral("file") || kind == QStringLiteral("mode000"))
            writeFile(path);
        if (kind == QStringLiteral("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("korvalo.ini")));
        // A FIFO must be reported without being opened for reading, which would wait for a writer.
        if (kind == QStringLiteral("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == QStringLiteral("mode000")) {
            // Empty permissions give the file mode 000.
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
            // Root can read a mode-000 file anyway, so the row would not see the problem.
            if (::geteuid() == 0)
                QSKIP("root reads a file of mode 000; status_cli covers it as another user");
        }
        if (kind == QStringLiteral("under-a-file")) {
            writeFile(dir.filePath(QStringLiteral("korvalo")));
            // A path whose parent is a regular file, so looking it up fails with ENOTDIR.
            path = dir.filePath(QStringLiteral("korvalo/korvalo.ini"));
        }
        const QString found = settingsFileProblem(path);
        if (problem.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(found));
        } else {
            // The message must name both the problem and the path.
            QVERIFY2(found.contains(problem) && found.contains(path), qPrintable(found));
        }
    }

    void noPlaceForTheSettings_data()
    {
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<bool>("problem");
        // With neither variable set there is nowhere to put the settings; either one alone is
        // enough.
        QTest::newRow("neither") << QByteArray() << QByteArray() << true;
        QTest::newRow("HOME only") << QByteArray("/home/pupil") << QByteArray() << false;
        QTest::newRow("XDG_CONFIG_HOME only") << QByteArray() << QByteArray("/tmp/config") << false;
    }

    void noPlaceForTheSettings()
    {
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, configHome);
        QFETCH(bool, problem);
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        const auto set = [](const char *name, const QByteArray &value) {
            // A null value stands for unset, so a row's default-constructed QByteArray removes the
            // variable.
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("HOME", home);
        set("XDG_CONFIG_HOME", configHome);
        // The environment is put back before QCOMPARE, so a failing comparison does not leave
        // later tests with changed variables.
        const QString found = settingsLocationProblem();
        set("HOME", savedHome);
        set("XDG_CONFIG_HOME", savedConfigHome);
        QCOMPARE(!found.isEmpty(), problem);
    }

    void unreadableWeek()
    {
        MemorySettingsStore settings;
        // Bytes that are no valid JSON, in the week's key.
        settings.setData(ScheduleStore::saveKey, QByteArray("[{"));
        QByteArray output;
        const QString problem = statusFromSettings(settings, mondayAt(9, 0), StatusFormat::Text, output);
        // A week that cannot be read is a problem, and nothing is written to output.
        QVERIFY(problem.startsWith(QStringLiteral("the stored week cannot be read: ")));
        QVERIFY(output.isEmpty());

        // No week stored yet is the app's empty week, and reads.
        settings.remove(ScheduleStore::saveKey);
        // With the key removed, the week reads as empty and the day has no lessons.
        QVERIFY(statusFromSettings(settings, mondayAt(9, 0), StatusFormat::Text, output).isEmpty());
        QCOMPARE(output, QByteArray("Сегодня уроков нет\n"));
        // Reading the status does not store a week.
        QVERIFY(!settings.contains(ScheduleStore::saveKey));
    }
};

QTEST_GUILESS_MAIN(TestShellStatus)
#include "test_shell_status.moc"
