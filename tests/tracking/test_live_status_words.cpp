// What the live status says: the texts for each state of the day, the
// rounding of the time left and how often the texts change.
#include "tracking/LiveStatusWords.h"

#include <QDateTime>
#include <QTest>

#include <limits>
#include <set>

using LiveStatusWords::FollowingItem;

Q_DECLARE_METATYPE(Instant)
Q_DECLARE_METATYPE(VantikAttributes::ContentState)
Q_DECLARE_METATYPE(std::optional<FollowingItem>)

namespace {

// 2024-09-02, a Monday, at a local wall time.
Instant at(int hour, int minute, int second = 0)
{
    return Instant::fromUnixSeconds(
        double(QDateTime(QDate(2024, 9, 2), QTime(hour, minute, second)).toSecsSinceEpoch()));
}

VantikAttributes::ContentState content(const QString &type, const QString &title, std::optional<QString> room,
                                       Instant start, Instant end, double progress = 0.0)
{
    return {title, std::move(room), type, start, end, progress};
}

const QString lesson = QStringLiteral("УРОК");
const QString breakType = QStringLiteral("ПЕРЕМЕНА");
const QString waiting = QStringLiteral("ОЖИДАНИЕ");

QString isolated(const char *text)
{
    return u'\u2068' + QString::fromUtf8(text) + u'\u2069';
}

} // namespace

class TestLiveStatusWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timeLeft_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("a whole lesson") << 2700.0 << QStringLiteral("ещё 45 мин");
        QTest::newRow("a second into the minute rounds up") << 719.0 << QStringLiteral("ещё 12 мин");
        QTest::newRow("just over a minute") << 60.5 << QStringLiteral("ещё 2 мин");
        QTest::newRow("one minute") << 60.0 << QStringLiteral("ещё 1 мин");
        QTest::newRow("59 s is still a minute") << 59.0 << QStringLiteral("ещё 1 мин");
        QTest::newRow("last minute in tens") << 50.0 << QStringLiteral("ещё 50 с");
        QTest::newRow("rounded up to ten") << 31.2 << QStringLiteral("ещё 40 с");
        QTest::newRow("the last second") << 0.4 << QStringLiteral("ещё 10 с");
        QTest::newRow("over") << 0.0 << QString();
        QTest::newRow("past the end") << -12.0 << QString();
        QTest::newRow("an hour") << 3600.0 << QStringLiteral("ещё 1 ч");
        QTest::newRow("hour and minutes") << 3901.0 << QStringLiteral("ещё 1 ч 06 мин");
        QTest::newRow("far away") << 1e300 << QStringLiteral("ещё 277777 ч 47 мин");
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QString();
    }
    void timeLeft()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(LiveStatusWords::timeLeft(seconds), text);
    }

    void shown_data()
    {
        QTest::addColumn<VantikAttributes::ContentState>("content");
        QTest::addColumn<std::optional<FollowingItem>>("following");
        QTest::addColumn<Instant>("now");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("percent");

        const std::optional<FollowingItem> physics
            = FollowingItem{QStringLiteral("Физика"), QStringLiteral("Каб. 400")};
        const std::optional<FollowingItem> none;

        QTest::newRow("lesson") << content(lesson, QStringLiteral("Алгебра"), QStringLiteral("Каб. 301"), at(8, 30),
                                           at(9, 15), 0.73)
                                << physics << at(9, 2, 30) << QStringLiteral("Алгебра")
                                << QStringLiteral("Урок до 09:15 · ещё 13 мин · ") + isolated("Каб. 301") << 71;
        QTest::newRow("break with what comes next")
            << content(breakType, QStringLiteral("Перемена"), std::nullopt, at(9, 15), at(9, 25), 0.5) << physics
            << at(9, 20) << QStringLiteral("Перемена")
            << QStringLiteral("Перемена до 09:25 · ещё 5 мин · далее ") + isolated("Физика") + QStringLiteral(", ")
                + isolated("Каб. 400")
            << 50;
        QTest::newRow("before school") << content(
            waiting, QStringLiteral("До начала: Алгебра"), QStringLiteral("Каб. 301"), at(7, 40),
            at(8, 30)) << std::optional(FollowingItem{QStringLiteral("Алгебра"), QStringLiteral("Каб. 301")})
                                       << at(7, 40) << QStringLiteral("До начала: Алгебра")
                                       << QStringLiteral("Первый урок в 08:30 · ") + isolated("Алгебра")
                + QStringLiteral(", ") + isolated("Каб. 301")
                                       << 0;
        QTest::newRow("before a day that starts with a break")
            << content(waiting, QStringLiteral("До начала: Зарядка"), std::nullopt, at(7, 40), at(8, 0))
            << std::optional(FollowingItem{QStringLiteral("Зарядка"), std::nullopt, false}) << at(7, 50)
            << QStringLiteral("До начала: Зарядка") << QStringLiteral("Начало в 08:00 · ") + isolated("Зарядка") << 0;
        QTest::newRow("a break as the last item")
            << content(breakType, QStringLiteral("Перемена"), std::nullopt, at(13, 0), at(13, 20), 0.25) << none
            << at(13, 5) << QStringLiteral("Перемена")
            << QStringLiteral("Перемена до 13:20 · ещё 15 мин · далее конец дня") << 25;
        QTest::newRow("the last lesson says nothing of what follows")
            << content(lesson, QStringLiteral("Химия"), QStringLiteral("12"), at(13, 20), at(14, 0), 0.5) << none
            << at(13, 40) << QStringLiteral("Химия") << QStringLiteral("Урок до 14:00 · ещё 20 мин · ") + isolated("12")
            << 50;
        QTest::newRow("no room") << content(lesson, QStringLiteral("Алгебра"), std::nullopt, at(8, 30), at(9, 15))
                                 << physics << at(8, 30) << QStringLiteral("Алгебра")
                                 << QStringLiteral("Урок до 09:15 · ещё 45 мин") << 0;
        QTest::newRow("empty room") << content(lesson, QStringLiteral("Алгебра"), QString(), at(8, 30), at(9, 15))
                                    << physics << at(8, 30) << QStringLiteral("Алгебра")
                                    << QStringLiteral("Урок до 09:15 · ещё 45 мин") << 0;
        QTest::newRow("blank room") << content(lesson, QStringLiteral("Алгебра"), QStringLiteral("   "), at(8, 30),
                                               at(9, 15))
                                    << physics << at(8, 30) << QStringLiteral("Алгебра")
                                    << QStringLiteral("Урок до 09:15 · ещё 45 мин") << 0;
        QTest::newRow("texts with spaces around")
            << content(breakType, QStringLiteral("  Перемена "), std::nullopt, at(9, 15), at(9, 25))
            << std::optional(FollowingItem{QStringLiteral(" Физика  "), QStringLiteral(" Каб. 400 ")}) << at(9, 15)
            << QStringLiteral("  Перемена ")
            << QStringLiteral("Перемена до 09:25 · ещё 10 мин · далее ") + isolated("Физика") + QStringLiteral(", ")
                + isolated("Каб. 400")
            << 0;
        QTest::newRow("last minute in steps of ten seconds")
            << content(lesson, QStringLiteral("Алгебра"), std::nullopt, at(8, 30), at(9, 15), 0.99) << physics
            << at(9, 14, 25) << QStringLiteral("Алгебра") << QStringLiteral("Урок до 09:15 · ещё 40 с") << 99;
        QTest::newRow("the end itself") << content(lesson, QStringLiteral("Алгебра"), std::nullopt, at(8, 30),
                                                   at(9, 15), 1.0)
                                        << physics << at(9, 15) << QStringLiteral("Алгебра")
                                        << QStringLiteral("Урок до 09:15") << 100;
        QTest::newRow("a text written right to left stays set apart")
            << content(lesson, QStringLiteral("\u202Eтекст"), QStringLiteral("\u202E204"), at(8, 30), at(9, 15))
            << physics << at(8, 30) << QStringLiteral("\u202Eтекст")
            << QStringLiteral("Урок до 09:15 · ещё 45 мин · \u2068\u202E204\u2069") << 0;
        QTest::newRow("no length: the tracker's own progress")
            << content(lesson, QStringLiteral("Алгебра"), std::nullopt, at(8, 30), at(8, 30), 0.4) << physics
            << at(8, 29) << QStringLiteral("Алгебра") << QStringLiteral("Урок до 08:30 · ещё 1 мин") << 40;
    }
    void shown()
    {
        QFETCH(VantikAttributes::ContentState, content);
        QFETCH(std::optional<FollowingItem>, following);
        QFETCH(Instant, now);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(int, percent);
        const LiveStatusContent shown = LiveStatusWords::shown(content, following, now);
        QCOMPARE(shown.title, title);
        QCOMPARE(shown.body, body);
        QCOMPARE(shown.percent, percent);
    }

    // Followed second by second, a lesson's texts change once a minute and
    // six times in its last minute; the percent never changes on its own.
    void changesAboutOnceAMinute_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("expectedChanges");
        QTest::newRow("45-minute lesson") << 45 << 44 + 5;
        QTest::newRow("10-minute break") << 10 << 9 + 5;
        QTest::newRow("2-hour block") << 120 << 119 + 5;
    }
    void changesAboutOnceAMinute()
    {
        QFETCH(int, minutes);
        QFETCH(int, expectedChanges);
        const Instant start = at(8, 30);
        const Instant end = start.addingTimeInterval(minutes * 60.0);
        int changes = 0;
        std::set<QString> bodies;
        std::optional<LiveStatusContent> last;
        for (double second = 0.25; second < minutes * 60.0; second += 1.0) {
            const Instant now = start.addingTimeInterval(second);
            const auto shown = LiveStatusWords::shown(
                content(lesson, QStringLiteral("Алгебра"), std::nullopt, start, end, second / (minutes * 60.0)),
                std::nullopt, now);
            if (last && shown != *last) {
                ++changes;
                // A percent step never comes without a new text.
                QVERIFY2(shown.body != last->body, qPrintable(shown.body));
            }
            bodies.insert(shown.body);
            last = shown;
        }
        QCOMPARE(changes, expectedChanges);
        QCOMPARE(int(bodies.size()), expectedChanges + 1);
        QCOMPARE(last->body,
                 QStringLiteral("Урок до %1 · ещё 10 с")
                     .arg(QDateTime::fromSecsSinceEpoch(qint64(end.unixSeconds())).toString(QStringLiteral("HH:mm"))));
    }

    void percent_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<int>("value");
        QTest::newRow("start") << 0.0 << 0;
        QTest::newRow("rounded down") << 0.404 << 40;
        QTest::newRow("rounded up") << 0.995 << 100;
        QTest::newRow("above one") << 1.7 << 100;
        QTest::newRow("below zero") << -0.2 << 0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void percent()
    {
        QFETCH(double, progress);
        QFETCH(int, value);
        QCOMPARE(LiveStatusWords::percent(progress), value);
    }
};

QTEST_GUILESS_MAIN(TestLiveStatusWords)
#include "test_live_status_words.moc"
