// Which of the alerts that came due together are still shown: after a late
// wake-up only the latest fresh bell, and reminders only on time.

#include "platform/LateAlerts.h"

#include <QtTest>

namespace {

// Every alert's due time is counted back from this one instant, and the same instant is passed to
// chooseDueAlerts as the wake-up. A written age of 60 therefore means exactly 60 seconds late when
// the choice is made.
const Instant wokeUp = Instant::fromUnixSeconds(1797576000.0);

// "b:<id>@<seconds before waking>" is a bell, "r:<id>@<seconds>" a reminder,
// "n:<id>@<seconds>" a notice about the app.
QList<NotificationRequest> alerts(const QStringList &written)
{
    // Each written entry must have a kind letter before ':' and an age in seconds after '@'. The
    // split lists are indexed directly, so rows must keep to this form.
    QList<NotificationRequest> due;
    for (const QString &alert : written) {
        const QStringList kindAndRest = alert.split(u':');
        const QStringList idAndAge = kindAndRest[1].split(u'@');
        NotificationRequest request;
        request.identifier = idAndAge[0];
        // Only "r" and "n" are matched. Every other letter, "b" included, becomes a bell.
        request.kind = kindAndRest[0] == u"r" ? AlertKind::Reminder
            : kindAndRest[0] == u"n"          ? AlertKind::Notice
                                              : AlertKind::Bell;
        request.at = wokeUp.addingTimeInterval(-idAndAge[1].toDouble());
        // Requests keep the order they were written in. The row on equally late bells depends on
        // that order.
        due.append(request);
    }
    return due;
}

// Converts brace lists of literals into a QStringList so that each data row fits on one line. Each
// text is read as UTF-8.
QStringList names(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

// Reduces the chosen requests to their identifiers, in order, so that the rows compare names only.
QStringList identifiers(const QList<NotificationRequest> &requests)
{
    QStringList ids;
    for (const NotificationRequest &request : requests)
        ids.append(request.identifier);
    return ids;
}

} // namespace

class TestLateAlerts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the alerts due at the wake-up, the identifiers expected to be shown in order,
    // and the tail of each expected drop line in order.
    void choice_data()
    {
        QTest::addColumn<QStringList>("due");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("dropped");

        QTest::newRow("nothing due") << QStringList() << QStringList() << QStringList();
        QTest::newRow("one bell on time") << names({"b:start_A@0"}) << names({"start_A"}) << QStringList();
        QTest::newRow("a reminder on time beside a bell")
            << names({"b:start_A@0.2", "r:soon_B@0.2"}) << names({"start_A", "soon_B"}) << QStringList();
        // What the pupil saw: two breaks and a reminder after 200 s stopped.
        QTest::newRow("burst after a stop: only the latest bell")
            << names({"b:start_A@150", "r:soon_C@40", "b:start_B@40"}) << names({"start_B"})
            << names({"start_A (due 150 s ago)", "soon_C (due 40 s ago)"});
        // This row and the next one pin the bell limit. A bell exactly 60 s late is still shown,
        // and one second more drops it.
        QTest::newRow("bell exactly a minute old still shown")
            << names({"b:start_A@60"}) << names({"start_A"}) << QStringList();
        QTest::newRow("bell a second past the minute dropped")
            << names({"b:start_A@61"}) << QStringList() << names({"start_A (due 61 s ago)"});
        // When every bell is past the limit, not even the latest one is shown. The drop lines
        // follow the given order, 900 s before 120 s.
        QTest::newRow("every bell too old: none") << names({"b:start_A@900", "b:end_all@120"}) << QStringList()
                                                  << names({"start_A (due 900 s ago)", "end_all (due 120 s ago)"});
        // The latest bell is chosen by due time, not by position. end_all, due 5 s ago, beats
        // start_A, due 30 s ago, although it is given first.
        QTest::newRow("latest bell wins whatever the order given")
            << names({"b:end_all@5", "b:start_A@30"}) << names({"end_all"}) << names({"start_A (due 30 s ago)"});
        // A tie in due time goes to the entry that comes later in the list.
        QTest::newRow("equally late bells: the last given")
            << names({"b:start_A@20", "b:start_B@20"}) << names({"start_B"}) << names({"start_A (due 20 s ago)"});
        // Reminders have a tighter limit than bells. Per this row and the next, 10 s late is shown
        // and 11 s late is dropped.
        QTest::newRow("reminder at the edge of on time")
            << names({"r:soon_A@10"}) << names({"soon_A"}) << QStringList();
        QTest::newRow("reminder late: dropped though its lesson is ahead")
            << names({"r:soon_A@11"}) << QStringList() << names({"soon_A (due 11 s ago)"});
        // The reminder, 130 s late, misses its limit. Of the two bells, start_B at 2 s is the
        // latest, so start_A at 70 s is dropped even though it is within the minute.
        QTest::newRow("reminder of a lesson begun: dropped with the old bell, the new bell shown")
            << names({"r:soon_A@130", "b:start_A@70", "b:start_B@2"}) << names({"start_B"})
            << names({"soon_A (due 130 s ago)", "start_A (due 70 s ago)"});
        // The "tracking goes on in the background" hint came due with a bell:
        // both are shown, and the hint does not count as the latest bell.
        QTest::newRow("a notice beside a bell: both")
            << names({"b:start_A@3", "n:hint@1"}) << names({"start_A", "hint"}) << QStringList();
        // Notices ignore lateness: one 900 s late is still shown. The only bell, 400 s late, is
        // dropped.
        QTest::newRow("a notice long late is still shown")
            << names({"n:hint@900", "b:start_A@400"}) << names({"hint"}) << names({"start_A (due 400 s ago)"});
    }

    // Each expected drop line is the fixed prefix followed by the row's text, which holds the
    // identifier and the whole seconds of lateness.
    void choice()
    {
        QFETCH(QStringList, due);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, dropped);
        const LateAlertChoice choice = chooseDueAlerts(alerts(due), wokeUp);
        QCOMPARE(identifiers(choice.shown), shown);
        QStringList expectedLines;
        for (const QString &each : dropped)
            expectedLines.append(QStringLiteral("Dropped a late notification: ") + each);
        QCOMPARE(choice.droppedLines, expectedLines);
    }

    // Checks that the shown request keeps every field, not just its identifier. The braces fill
    // the identifier, two texts and the due instant in that order.
    void keepsTheWholeRequest()
    {
        const NotificationRequest bell{QStringLiteral("start_A"), QStringLiteral("Началась перемена!"),
                                       QStringLiteral("Время отдыхать: 10 мин."), wokeUp.addingTimeInterval(-3)};
        const LateAlertChoice choice = chooseDueAlerts({bell}, wokeUp);
        // Compares whole NotificationRequest lists, so QCOMPARE relies on equality of every field.
        QCOMPARE(choice.shown, QList<NotificationRequest>{bell});
    }
};

QTEST_GUILESS_MAIN(TestLateAlerts)
#include "test_late_alerts.moc"
