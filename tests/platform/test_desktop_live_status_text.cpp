// What the resident notification says: the countdown, the body line and the
// progress percentage.
#include "platform/desktop/LiveStatusText.h"

#include <QTest>

#include <limits>

// Data-driven checks of the three formatting functions: each *_data slot adds named rows, and the
// slot of the same name without the suffix fetches each row and compares one call's result.
class TestDesktopLiveStatusText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countdown_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << QStringLiteral("00:00");
        QTest::newRow("fraction truncated") << 59.9 << QStringLiteral("00:59");
        QTest::newRow("45 minutes") << 2700.0 << QStringLiteral("45:00");
        // Below an hour the countdown is mm:ss and from an hour on it is hh:mm:ss, with hours
        // wider than two digits as needed. Fractions are dropped, not rounded, so 3599.5 s stays
        // 59:59 instead of becoming 01:00:00.
        QTest::newRow("hour less half a second") << 3599.5 << QStringLiteral("59:59");
        QTest::newRow("one hour") << 3600.0 << QStringLiteral("01:00:00");
        QTest::newRow("hour and a half") << 5400.0 << QStringLiteral("01:30:00");
        QTest::newRow("hundred hours") << 360000.0 << QStringLiteral("100:00:00");
        // Negative and NaN inputs both give 00:00.
        QTest::newRow("past the end") << -12.0 << QStringLiteral("00:00");
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("00:00");
    }
    void countdown()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(LiveStatusText::countdown(seconds), text);
    }

    void body_data()
    {
        QTest::addColumn<std::optional<QString>>("room");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("secondsLeft");
        QTest::addColumn<QString>("text");
        // 754.4 s is cut to 754 s, which is 12 min 34 s. The room is wrapped in U+2068/U+2069
        // isolate marks, while the type and countdown are not.
        QTest::newRow("lesson with a room") << std::optional(QStringLiteral("204")) << QStringLiteral("УРОК") << 754.4
                                            << QStringLiteral("УРОК · Кабинет \u2068204\u2069 · Осталось 12:34");
        QTest::newRow("no room") << std::optional<QString>() << QStringLiteral("ПЕРЕМЕНА") << 600.0
                                 << QStringLiteral("ПЕРЕМЕНА · Осталось 10:00");
        // An empty room string gives the same text as no room: the room segment is left out.
        QTest::newRow("empty room") << std::optional(QString()) << QStringLiteral("УРОК") << 60.0
                                    << QStringLiteral("УРОК · Осталось 01:00");
        // 4000 s is 1 h 6 min 40 s, so the text switches to the hour form.
        QTest::newRow("waiting an hour") << std::optional<QString>() << QStringLiteral("ОЖИДАНИЕ") << 4000.0
                                         << QStringLiteral("ОЖИДАНИЕ · Осталось 01:06:40");
    }
    void body()
    {
        QFETCH(std::optional<QString>, room);
        QFETCH(QString, type);
        QFETCH(double, secondsLeft);
        QFETCH(QString, text);
        // now has a quarter-second fraction, so endTime minus now keeps the row's own fraction.
        // The title and startTime are set but appear in none of the expected texts.
        const Instant now{800000000.25};
        VantikAttributes::ContentState content;
        content.title = QStringLiteral("Алгебра");
        content.room = room;
        content.type = type;
        content.startTime = now.addingTimeInterval(-100);
        content.endTime = now.addingTimeInterval(secondsLeft);
        QCOMPARE(LiveStatusText::body(content, now), text);
    }

    void percent_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<int>("value");
        QTest::newRow("start") << 0.0 << 0;
        // The progress is scaled by 100 and rounded to the nearest integer: 0.404 gives 40.4,
        // which becomes 40, and 0.995 gives 99.5, which becomes 100. Values outside 0–1 are
        // clamped to 0 or 100, and NaN gives 0.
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
        QCOMPARE(LiveStatusText::percent(progress), value);
    }
};

QTEST_GUILESS_MAIN(TestDesktopLiveStatusText)
#include "test_desktop_live_status_text.moc"
