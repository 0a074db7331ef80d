/*
 * Checks DateText in both directions: shown writes a QDate as zero-padded day.month.year, and
 * parse reads text back into a std::optional<QDate>, refusing what it cannot take. Every shown row
 * is also parsed, so the two directions must agree on the same day.
 */
#include "app/DateText.h"

#include <QTest>

// Dates on the screens: written дд.мм.гггг, read back from what a pupil types.
class TestDateText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shown_data()
    {
        // Each text in these rows is also fed to parse below, so any form listed here must be one
        // that parse accepts.
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        // The padding case: day 4 and month 1 of 2027 are written as 04 and 01, never as 4.1.2027.
        QTest::newRow("one-digit day and month padded") << QDate(2027, 1, 4) << QStringLiteral("04.01.2027");
        QTest::newRow("two-digit day and month") << QDate(2026, 12, 14) << QStringLiteral("14.12.2026");
        QTest::newRow("leap day") << QDate(2028, 2, 29) << QStringLiteral("29.02.2028");
        QTest::newRow("earliest a calendar reads") << QDate(1900, 1, 1) << QStringLiteral("01.01.1900");
    }
    void shown()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(DateText::shown(date), text);
        // What is written reads back as the same day.
        QCOMPARE(DateText::parse(text), std::optional(date));
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date"); // invalid: refused

        QTest::newRow("дд.мм.гггг") << QStringLiteral("28.12.2026") << QDate(2026, 12, 28);
        // Unlike what shown writes, the dotted form read back may have one-digit day and month.
        QTest::newRow("one-digit day and month") << QStringLiteral("4.1.2027") << QDate(2027, 1, 4);
        QTest::newRow("white space around") << QStringLiteral(" 04.01.2027\t") << QDate(2027, 1, 4);
        QTest::newRow("as the export fields took before") << QStringLiteral("2026-12-14") << QDate(2026, 12, 14);
        QTest::newRow("leap day in a leap year") << QStringLiteral("29.02.2028") << QDate(2028, 2, 29);

        // From here on each row carries a default QDate, which is invalid, so parse must return
        // nullopt. The cases cover impossible calendar days, wrong field widths, other separators,
        // trailing text and words.
        QTest::newRow("no such day") << QStringLiteral("31.02.2027") << QDate();
        QTest::newRow("leap day in a common year") << QStringLiteral("29.02.2027") << QDate();
        QTest::newRow("month 13") << QStringLiteral("01.13.2027") << QDate();
        QTest::newRow("day 0") << QStringLiteral("00.01.2027") << QDate();
        QTest::newRow("two-digit year") << QStringLiteral("04.01.27") << QDate();
        QTest::newRow("three-digit day") << QStringLiteral("004.01.2027") << QDate();
        QTest::newRow("slashes") << QStringLiteral("04/01/2027") << QDate();
        // The dashed year-first form is taken only with two-digit month and day, so this row is
        // refused.
        QTest::newRow("ISO with one-digit month") << QStringLiteral("2026-1-05") << QDate();
        QTest::newRow("ISO with a sign") << QStringLiteral("+2026-12-14") << QDate();
        QTest::newRow("a date and more") << QStringLiteral("04.01.2027 10:00") << QDate();
        QTest::newRow("a word") << QStringLiteral("завтра") << QDate();
        QTest::newRow("nothing") << QString() << QDate();
        // The same date as 04.01.2027, written with digits of another script, must be refused.
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("٠٤.٠١.٢٠٢٧") << QDate();
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // An invalid expected date is turned into std::nullopt, so one column covers both accepted
        // and refused text.
        QCOMPARE(DateText::parse(text), date.isValid() ? std::optional(date) : std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestDateText)
#include "test_date_text.moc"
