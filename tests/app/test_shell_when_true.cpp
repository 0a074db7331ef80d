// Running an action once a property turns true: how the demo waits for the
// window's overlay before it starts its day.
#include "WhenTrue.h"

#include <QTest>

namespace {

// ready has a change signal and emits only on a real change. fixed is CONSTANT and has no change
// signal, which is the case WhenTrue::run must refuse.
class Flagged : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool ready READ ready WRITE setReady NOTIFY readyChanged)
    Q_PROPERTY(bool fixed READ fixed CONSTANT)

public:
    bool ready() const { return m_ready; }
    void setReady(bool ready)
    {
        // Because of this guard, setting the same value emits nothing. A row such as {true, false,
        // true} therefore sends three real changes.
        if (m_ready == ready)
            return;
        m_ready = ready;
        Q_EMIT readyChanged();
    }
    bool fixed() const { return false; }

Q_SIGNALS:
    void readyChanged();

private:
    bool m_ready = false;
};

} // namespace

class TestShellWhenTrue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // runsBeforeChanges is the number of runs that happen inside run() itself, and runs is the
    // total after every change; no row expects more than one.
    void runsOnceWhenThePropertyHolds_data()
    {
        QTest::addColumn<bool>("readyAtFirst");
        QTest::addColumn<QList<bool>>("changes");
        QTest::addColumn<int>("runsBeforeChanges");
        QTest::addColumn<int>("runs");

        QTest::newRow("already true") << true << QList<bool>{} << 1 << 1;
        QTest::newRow("already true, toggled later") << true << QList<bool>{false, true} << 1 << 1;
        QTest::newRow("turns true") << false << QList<bool>{true} << 0 << 1;
        QTest::newRow("turns true twice") << false << QList<bool>{true, false, true} << 0 << 1;
        QTest::newRow("never true") << false << QList<bool>{} << 0 << 0;
    }

    void runsOnceWhenThePropertyHolds()
    {
        QFETCH(bool, readyAtFirst);
        QFETCH(QList<bool>, changes);
        QFETCH(int, runsBeforeChanges);
        QFETCH(int, runs);

        Flagged flagged;
        // The property is set before run is called, so the rows that start true check that run
        // acts at once.
        flagged.setReady(readyAtFirst);
        int ran = 0;
        QVERIFY(WhenTrue::run(&flagged, "ready", [&ran] { ++ran; }));
        QCOMPARE(ran, runsBeforeChanges);
        for (bool change : changes)
            flagged.setReady(change);
        QCOMPARE(ran, runs);
        // The watch is gone once it has run; it never outlives its object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(flagged.findChildren<WhenTrue *>().size(), runs > 0 ? 0 : 1);
    }

    // While it runs, the action drops ready to false and sets it true again. A count of 1 shows
    // that the readyChanged raised inside the action does not start it a second time.
    void actionMayChangeThePropertyAgain()
    {
        Flagged flagged;
        int ran = 0;
        QVERIFY(WhenTrue::run(&flagged, "ready", [&] {
            ++ran;
            flagged.setReady(false);
            flagged.setReady(true);
        }));
        flagged.setReady(true);
        QCOMPARE(ran, 1);
    }

    void refusesWhatItCannotWatch_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::newRow("no such property") << QByteArray("missing");
        QTest::newRow("no change signal") << QByteArray("fixed");
    }

    // Two cases are refused: a property that does not exist, and a property without a change
    // signal. Either way run returns false, never calls the action and leaves no WhenTrue child
    // behind. A null object is refused the same way.
    void refusesWhatItCannotWatch()
    {
        QFETCH(QByteArray, property);
        Flagged flagged;
        bool ran = false;
        QVERIFY(!WhenTrue::run(&flagged, property.constData(), [&ran] { ran = true; }));
        QVERIFY(!ran);
        QVERIFY(flagged.findChildren<WhenTrue *>().isEmpty());
        QVERIFY(!WhenTrue::run(nullptr, "ready", [&ran] { ran = true; }));
        QVERIFY(!ran);
    }
};

QTEST_GUILESS_MAIN(TestShellWhenTrue)
#include "test_shell_when_true.moc"
