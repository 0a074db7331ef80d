/*
 * Checks TypedClockTime::parse on what a pupil types as a clock time. Accepted forms are listed
 * with the hour and minute each one yields. Refused forms are listed with the exact message,
 * compared as whole text. Input is trimmed of blanks and may hold ASCII digits alone or split by
 * one colon, dot or space with a two-digit minute. When the shape fits but a field is out of
 * range, the message names the hour or minute range; otherwise it gives the format hint.
 */
#include "app/TypedClockTime.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestTypedClockTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three digits split as one hour digit and two minute digits, so "930" gives 9:30. One or two
    // digits alone are an hour with minute 0.
    void acceptedForms_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::newRow("four digits") << u"0800"_s << 8 << 0;
        QTest::newRow("three digits") << u"800"_s << 8 << 0;
        QTest::newRow("three digits, minutes kept") << u"930"_s << 9 << 30;
        QTest::newRow("colon, one-digit hour") << u"8:00"_s << 8 << 0;
        QTest::newRow("colon") << u"08:45"_s << 8 << 45;
        QTest::newRow("dot") << u"08.00"_s << 8 << 0;
        QTest::newRow("space") << u"13 05"_s << 13 << 5;
        QTest::newRow("hour alone") << u"8"_s << 8 << 0;
        QTest::newRow("two-digit hour alone") << u"14"_s << 14 << 0;
        QTest::newRow("blanks around") << u"  7:55 \t"_s << 7 << 55;
        QTest::newRow("midnight") << u"0000"_s << 0 << 0;
        QTest::newRow("last minute of the day") << u"23:59"_s << 23 << 59;
        QTest::newRow("zero hour alone") << u"0"_s << 0 << 0;
    }
    void acceptedForms()
    {
        QFETCH(QString, typed);
        QFETCH(int, hour);
        QFETCH(int, minute);
        const TypedClockTime time = TypedClockTime::parse(typed);
        // QVERIFY2 prints the problem text, so a wrongly refused row shows why it was refused.
        QVERIFY2(time.accepted, qPrintable(time.problem));
        QCOMPARE(time.hour, hour);
        QCOMPARE(time.minute, minute);
        // An accepted result carries an empty problem, not just a set flag.
        QVERIFY(time.problem.isEmpty());
    }

    // Each refusal says which part is wrong, so the pupil knows what to fix.
    void refusedForms_data()
    {
        const QString hours = u"Нет такого времени: часы — от 00 до 23"_s;
        const QString minutes = u"Нет такого времени: минуты — от 00 до 59"_s;
        const QString format = u"Введите время как 08:00 или 0800"_s;
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        QTest::newRow("hour 25") << u"25:00"_s << hours;
        QTest::newRow("hour 24") << u"2400"_s << hours;
        QTest::newRow("hour 24 alone") << u"24"_s << hours;
        QTest::newRow("minute 60") << u"0860"_s << minutes;
        QTest::newRow("minute 99 with colon") << u"7:99"_s << minutes;
        QTest::newRow("minute 60, three digits") << u"960"_s << minutes;
        QTest::newRow("empty") << u""_s << format;
        QTest::newRow("blank") << u"   "_s << format;
        QTest::newRow("letters") << u"восемь"_s << format;
        QTest::newRow("five digits") << u"08000"_s << format;
        // "8:5" gets the format hint, not the minute range, because a minute after a separator
        // must have two digits.
        QTest::newRow("one-digit minute is not guessed") << u"8:5"_s << format;
        QTest::newRow("three-digit minute") << u"8:000"_s << format;
        QTest::newRow("three-digit hour") << u"008:00"_s << format;
        QTest::newRow("two separators") << u"8:00:00"_s << format;
        QTest::newRow("separator only") << u":"_s << format;
        QTest::newRow("no hour") << u":30"_s << format;
        // "-1:00" and "+800" fail on format, not on range, so a sign is never read as part of a
        // number.
        QTest::newRow("negative") << u"-1:00"_s << format;
        QTest::newRow("sign") << u"+800"_s << format;
        QTest::newRow("suffix") << u"8:00pm"_s << format;
        // Digits of other scripts are digits to Qt, not to the field.
        QTest::newRow("arabic-indic digits") << u"\u0668\u0660\u0660"_s << format;
    }
    // For refused input only the flag and the message are checked; hour and minute are not.
    void refusedForms()
    {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        const TypedClockTime time = TypedClockTime::parse(typed);
        QVERIFY(!time.accepted);
        QCOMPARE(time.problem, problem);
    }
};

QTEST_GUILESS_MAIN(TestTypedClockTime)
#include "test_typed_clock_time.moc"
