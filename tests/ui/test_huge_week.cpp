// The real program started on a stored week far beyond any school's: a day of
// a hundred thousand items, or a title of 50 MB. It must show its first frame,
// stay within its memory and quit as it does with a normal week. The program
// runs with --screenshot, which saves the first frame and quits: the picture
// appearing marks the first frame, the program's end the quit. The bounds are
// generous (sanitizer builds run several times slower); before the cards were
// made lazily, such a day exhausted the memory and a long title never reached
// a first frame.
#include "model/ScheduleJson.h"
#include "model/ScheduleStore.h"
#include "platform/desktop/IniSettingsStore.h"
#include "platform/desktop/StderrLog.h"
#include "platform/desktop/SystemClock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

DaySchedule day(qint64 dayOfWeek, int items, const QString &firstTitle = {})
{
    const QDateTime firstBell(QDate(2026, 12, 14), QTime(8, 30), QTimeZone::utc());
    DaySchedule result{dayOfWeek, Instant::fromUnixSeconds(double(firstBell.toSecsSinceEpoch())), {}};
    result.items.reserve(items);
    for (int i = 0; i < items; ++i) {
        if (i % 2 == 0)
            result.items.append(
                ScheduleItem::create(ScheduleType::Lesson, u"Алгебра"_s, QString::number(200 + i), 45, u"function"_s));
        else
            result.items.append(
                ScheduleItem::create(ScheduleType::Break, u"Перемена"_s, std::nullopt, 10, u"cup.and.saucer.fill"_s));
    }
    if (!firstTitle.isEmpty() && !result.items.isEmpty())
        result.items.first().title = firstTitle;
    return result;
}

// VmHWM of a running process in MB, or -1 once it is gone.
double peakResidentMb(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

} // namespace

class TestHugeWeek : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstFrameMemoryAndQuitStayBounded_data()
    {
        QTest::addColumn<int>("mondayItems");
        QTest::addColumn<qsizetype>("titleLength");
        QTest::newRow("normal week") << 12 << qsizetype(0);
        QTest::newRow("a day of 100 000 items") << 100000 << qsizetype(0);
        QTest::newRow("a 50 MB title") << 12 << qsizetype(50 * 1024 * 1024);
    }
    void firstFrameMemoryAndQuitStayBounded()
    {
        QFETCH(int, mondayItems);
        QFETCH(qsizetype, titleLength);

        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString settingsPath = home.filePath(u".config/korvalo/korvalo.ini"_s);
        {
            Week week{day(0, mondayItems, titleLength ? QString(titleLength, u'x') : QString())};
            for (qint64 d = 1; d < 5; ++d)
                week.append(day(d, 12));
            const ScheduleJson::EncodeResult encoded = ScheduleJson::encodeWeek(week);
            QVERIFY2(encoded.bytes, qPrintable(encoded.error));
            StderrLog log;
            SystemClock clock;
            IniSettingsStore settings(settingsPath, home.filePath(u"kept"_s), clock, log);
            QVERIFY(settings.setData(ScheduleStore::saveKey, *encoded.bytes));
        }
        const QByteArray storedBefore = [&] {
            QFile file(settingsPath);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            env.remove(QString::fromLatin1(name));
        env.insert(u"HOME"_s, home.path());
        env.insert(u"XDG_RUNTIME_DIR"_s, home.path());
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/nonexistent/bus"_s);
        const QString picture = home.filePath(u"first-frame.png"_s);

        QProcess app;
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        app.start(QStringLiteral(KORVALO_EXECUTABLE), {u"-platform"_s, u"offscreen"_s, u"--screenshot"_s, picture});
        QVERIFY(app.waitForStarted());

        // Waits up to twice each bound, so a miss is measured, not cut off.
        const qint64 firstFrameBoundMs = 20000;
        const qint64 quitBoundMs = 8000;
        const double memoryBoundMb = 1500;
        qint64 firstFrameMs = -1;
        double peakMb = 0;
        while (app.state() != QProcess::NotRunning && clock.elapsed() < 2 * (firstFrameBoundMs + quitBoundMs)) {
            peakMb = std::max(peakMb, peakResidentMb(app.processId()));
            if (firstFrameMs < 0 && QFileInfo(picture).size() > 0)
                firstFrameMs = clock.elapsed();
            app.waitForFinished(20);
        }
        const qint64 endMs = clock.elapsed();
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished();
        }
        if (firstFrameMs < 0 && QFileInfo(picture).size() > 0)
            firstFrameMs = endMs; // written in the last moments
        qInfo("first frame after %lld ms, quit %lld ms later, peak resident memory %.0f MB", firstFrameMs,
              endMs - firstFrameMs, peakMb);

        QVERIFY2(firstFrameMs >= 0, "no first frame");
        QVERIFY2(firstFrameMs < firstFrameBoundMs, qPrintable(u"first frame after %1 ms"_s.arg(firstFrameMs)));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY2(endMs - firstFrameMs < quitBoundMs, qPrintable(u"quit took %1 ms"_s.arg(endMs - firstFrameMs)));
        QVERIFY2(peakMb < memoryBoundMb, qPrintable(u"peak resident memory %1 MB"_s.arg(peakMb)));

        // The picture is the editor's, and the stored week is left whole.
        QVERIFY(!QImage(picture).isNull());
        QFile stored(settingsPath);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QVERIFY(stored.readAll() == storedBefore);
    }
};

QTEST_GUILESS_MAIN(TestHugeWeek)
#include "test_huge_week.moc"
