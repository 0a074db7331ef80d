// The live status, `korvalo --status` and the status on the bus tell the same
// words at the same moment of a Monday: the tracker's resident status (through
// the recording centre), the waybar line of the status command, and the
// property a panel reads on the bus.
#include "StatusCommand.h"
#include "StatusOnBus.h"
#include "model/Calendar.h"
#include "model/ScheduleStore.h"
#include "model/SchoolLifeStore.h"
#include "support/MemorySettingsStore.h"
#include "tracking/TrackerRig.h"

#include <QDBusConnection>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

Q_DECLARE_METATYPE(Instant)
Q_DECLARE_METATYPE(SchoolLife::Settings)

namespace {

// Monday 14 December 2026 (TZ=Europe/Moscow) at hh:mm.
Instant mondayAt(int hour, int minute)
{
    return Instant::fromUnixSeconds(double(QDateTime(QDate(2026, 12, 14), QTime(hour, minute)).toSecsSinceEpoch()));
}

// 08:30 Физика (Каб. 400) 45 min, 09:15 Перемена 10 min, 09:25 Алгебра (a
// blank room) 45 min, 10:10 the end. Made once: every row names the same items.
const DaySchedule &monday()
{
    const auto item = [](ScheduleType type, const char *title, std::optional<QString> room, qint64 minutes) {
        return ScheduleItem::create(type, QString::fromUtf8(title), std::move(room), minutes,
                                    QStringLiteral("book.fill"));
    };
    static const DaySchedule day{0,
                                 *Calendar::todayAt(mondayAt(12, 0), 8, 30),
                                 {item(ScheduleType::Lesson, "Физика", QStringLiteral("Каб. 400"), 45),
                                  item(ScheduleType::Break, "Перемена", std::nullopt, 10),
                                  item(ScheduleType::Lesson, "Алгебра", QStringLiteral(" "), 45)}};
    return day;
}

QString isolated(const char *text)
{
    return u'\u2068' + QString::fromUtf8(text) + u'\u2069';
}

// What a panel shows of a text: without the isolates a notification needs.
QString withoutIsolates(QString text)
{
    text.remove(u'\u2068');
    text.remove(u'\u2069');
    return text;
}

} // namespace

class TestLiveStatusAgreement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameWordsEverywhere_data()
    {
        QTest::addColumn<Instant>("now");
        QTest::addColumn<SchoolLife::Settings>("schoolLife");
        QTest::addColumn<QString>("title"); // "": no live status
        QTest::addColumn<QString>("body"); // the panel's line when there is no live status
        QTest::addColumn<int>("percent");

        const SchoolLife::Settings plain;
        QTest::newRow("before school") << mondayAt(7, 50) << plain << QStringLiteral("До начала: Физика")
                                       << QStringLiteral("Первый урок в 08:30 · ") + isolated("Физика")
                + QStringLiteral(", ") + isolated("Каб. 400")
                                       << 0;
        QTest::newRow("lesson") << mondayAt(9, 3) << plain << QStringLiteral("Физика")
                                << QStringLiteral("Урок до 09:15 · ещё 12 мин · ") + isolated("Каб. 400") << 73;
        QTest::newRow("break") << mondayAt(9, 20) << plain << QStringLiteral("Перемена")
                               << QStringLiteral("Перемена до 09:25 · ещё 5 мин · далее ") + isolated("Алгебра") << 50;
        QTest::newRow("last item, blank room") << mondayAt(9, 40) << plain << QStringLiteral("Алгебра")
                                               << QStringLiteral("Урок до 10:10 · ещё 30 мин") << 33;
        QTest::newRow("completed") << mondayAt(10, 30) << plain << QString() << QStringLiteral("Уроки закончились")
                                   << 0;

        SchoolLife::Settings lateBell;
        lateBell.bellOffsetSeconds = 120;
        QTest::newRow("changed day: the bell two minutes late")
            << mondayAt(9, 3) << lateBell << QStringLiteral("Физика")
            << QStringLiteral("Урок до 09:17 · ещё 14 мин · ") + isolated("Каб. 400") << 69;
        SchoolLife::Settings cancelled;
        cancelled.todayOverride
            = SchoolLife::TodayOverride{QDate(2026, 12, 14), SchoolLife::CancelledItem{monday().items[0].id, false}};
        QTest::newRow("changed day: the lesson under way cancelled")
            << mondayAt(8, 40) << cancelled << QStringLiteral("Окно")
            << QStringLiteral("Перемена до 09:15 · ещё 35 мин · далее ") + isolated("Перемена") << 22;
    }

    void sameWordsEverywhere()
    {
        QFETCH(Instant, now);
        QFETCH(SchoolLife::Settings, schoolLife);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(int, percent);

        // The resident status, as the tracker hands it over.
        TrackerRig rig(now);
        rig.tracker->setSchoolLife(schoolLife);
        rig.tracker->startTracking(monday());
        if (title.isEmpty()) {
            QVERIFY(rig.live.calls().isEmpty());
        } else {
            QCOMPARE(rig.live.calls().size(), 1);
            const LiveStatusContent &shown = rig.live.calls().constFirst().content;
            QCOMPARE(shown.dayName, QStringLiteral("Пн"));
            QCOMPARE(shown.title, title);
            QCOMPARE(shown.body, body);
            QCOMPARE(shown.percent, percent);
        }

        // `--status --format waybar`: the live status's body as the tooltip.
        const QByteArray waybar = statusOutput(monday(), schoolLife, now, StatusFormat::Waybar);
        const QJsonObject line = QJsonDocument::fromJson(waybar).object();
        QCOMPARE(line.value(QStringLiteral("tooltip")).toString(), withoutIsolates(body));
        QCOMPARE(line.value(QStringLiteral("percentage")).toInt(), percent);

        // The status on the bus, read from the stores the app keeps.
        MemorySettingsStore settings;
        RecordingLog log;
        ScheduleStore store(settings, log, rig.clock, QString());
        store.updateSchedule(0, monday());
        SchoolLifeStore schoolLifeStore(settings, log, rig.clock, QString());
        schoolLifeStore.setBellOffsetSeconds(schoolLife.bellOffsetSeconds);
        schoolLifeStore.setTodayOverride(schoolLife.todayOverride);
        QCOMPARE(schoolLifeStore.settings(), schoolLife);
        const StatusOnBus onBus(QDBusConnection(QStringLiteral("korvalo-not-connected")), store, schoolLifeStore,
                                rig.clock);
        QCOMPARE(onBus.waybar(), QString::fromUtf8(waybar).trimmed());
    }
};

QTEST_GUILESS_MAIN(TestLiveStatusAgreement)
#include "test_live_status_agreement.moc"
