#include "app/TimeFormat.h"

#include <QTest>

#include <limits>

class TestTimeFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countdownText_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << QStringLiteral("00:00");
        QTest::newRow("59.9 s truncates") << 59.9 << QStringLiteral("00:59");
        QTest::newRow("90 s") << 90.0 << QStringLiteral("01:30");
        QTest::newRow("45 min") << 45.0 * 60 << QStringLiteral("45:00");
        QTest::newRow("one hour less half a second") << 3600.0 - 0.5 << QStringLiteral("59:59");
        QTest::newRow("one hour") << 3600.0 << QStringLiteral("01:00:00");
        QTest::newRow("one and a half hours") << 5400.0 << QStringLiteral("01:30:00");
        QTest::newRow("ten hours") << 36000.0 << QStringLiteral("10:00:00");
        QTest::newRow("2 h 5 min 7.8 s") << 2 * 3600.0 + 5 * 60 + 7.8 << QStringLiteral("02:05:07");
        QTest::newRow("hours beyond two digits") << 125 * 3600.0 + 1 << QStringLiteral("125:00:01");
        // Not passed by the callers, but the arithmetic stays that of C: the
        // fields take the sign of the total and no hour field appears.
        QTest::newRow("negative") << -61.5 << QStringLiteral("-1:-1");
    }
    void countdownText()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(formatTimeInterval(seconds), text);
    }

    // Values that no integer can hold must not reach an undefined conversion.
    void unusableInputsGiveAText()
    {
        QCOMPARE(formatTimeInterval(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("00:00"));
        QCOMPARE(formatTimeInterval(std::numeric_limits<double>::infinity()), QStringLiteral("00:00"));
        QCOMPARE(formatTimeInterval(1e300).count(u':'), 2); // a huge but well-formed hour count
    }
};

QTEST_GUILESS_MAIN(TestTimeFormat)
#include "test_time_format.moc"
