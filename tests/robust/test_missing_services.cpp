// The real program tracking a day where the desktop offers none of its
// services: no session or system bus at all, buses on which nobody provides
// them, and buses on which they are owned but never answer. In each the demo
// must start, draw its first frame without waiting on any of them, keep
// tracking and drawing, say only what each service's own contract says it
// says, and quit promptly.
//
// The first frame is seen through Qt's own render-loop timing lines, so the
// program needs no hook of its own for it.

#include "support/PrivateBus.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString program = QStringLiteral(KORVALO_EXECUTABLE);
const QString silentServices = QStringLiteral(KORVALO_SILENT_SERVICES);
const QString notificationServer = QStringLiteral(KORVALO_NOTIFICATION_SERVER);

// A hang detector, not a speed goal: the figures themselves are printed.
constexpr qint64 firstFrameLimitMs = 20000;
constexpr qint64 quitLimitMs = 10000;
// How long the demo tracks before it is asked to quit.
constexpr int trackingMs = 4000;

enum class Services { NoBus, NobodyOnTheBus, NeverAnswering };

const QString frameLine = QStringLiteral("qt.scenegraph.time.renderloop: Frame rendered");

// One console line of the program, with when it arrived.
struct Line
{
    qint64 atMs;
    QString text;
};

// Qt's own lines, which are not the program's to choose: the render-loop
// timing asked for here and the multimedia backend's note that there is no
// sound server.
bool isQtLine(const QString &line)
{
    return line.startsWith(QStringLiteral("qt.")) || line.startsWith(QStringLiteral("PulseAudioService: "));
}

} // namespace

Q_DECLARE_METATYPE(Services)

class TestMissingServices : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    QProcessEnvironment environment(const QString &sessionBus, const QString &systemBus) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                 "DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS", "PIPEWIRE_REMOTE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
        // No sound server: an address where none listens also keeps the
        // client from spawning one of its own.
        env.insert(QStringLiteral("PULSE_SERVER"),
                   QStringLiteral("unix:") + m_home.filePath(QStringLiteral("no-pulse")));
        if (!sessionBus.isEmpty())
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus);
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                   systemBus.isEmpty() ? QStringLiteral("unix:path=") + m_home.filePath(QStringLiteral("no-system-bus"))
                                       : systemBus);
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
        return env;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral("runtime"))));
        QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void demoTracksAndQuitsWithoutServices_data()
    {
        QTest::addColumn<Services>("services");
        QTest::newRow("no session or system bus") << Services::NoBus;
        QTest::newRow("nobody on the buses") << Services::NobodyOnTheBus;
        QTest::newRow("services that never answer") << Services::NeverAnswering;
    }

    void demoTracksAndQuitsWithoutServices()
    {
        QFETCH(Services, services);

        PrivateBus sessionBus;
        PrivateBus systemBus;
        QProcess silent;
        QProcessEnvironment env = environment({}, {});
        if (services != Services::NoBus) {
            QVERIFY(sessionBus.isRunning());
            QVERIFY(systemBus.isRunning());
            env = environment(sessionBus.address(), systemBus.address());
        }
        if (services == Services::NeverAnswering) {
            silent.setProcessEnvironment(env);
            silent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            silent.start(QStringLiteral("/usr/bin/python3"), {silentServices});
            QVERIFY(silent.waitForReadyRead(30000));
            QCOMPARE(silent.readLine().trimmed(), QByteArray("ready"));
        }

        QProcess app;
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::MergedChannels);
        QList<Line> lines;
        QByteArray partial;
        QElapsedTimer clock;
        const auto readLines = [&] {
            partial += app.readAll();
            qsizetype end;
            while ((end = partial.indexOf('\n')) >= 0) {
                lines.append({clock.elapsed(), QString::fromUtf8(partial.left(end))});
                partial.remove(0, end + 1);
            }
        };
        connect(&app, &QProcess::readyRead, this, readLines);
        const auto firstFrameAt = [&lines]() -> qint64 {
            for (const Line &line : std::as_const(lines)) {
                if (line.text.startsWith(frameLine))
                    return line.atMs;
            }
            return -1;
        };

        clock.start();
        app.start(program, {QStringLiteral("--demo")});
        QVERIFY(app.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(firstFrameAt() >= 0 || app.state() == QProcess::NotRunning, firstFrameLimitMs);
        const qint64 firstFrameMs = firstFrameAt();
        QVERIFY2(firstFrameMs >= 0, "no frame was drawn");

        // Tracking goes on, and so does the drawing of the running countdown.
        QTest::qWait(trackingMs);
        if (services == Services::NeverAnswering) {
            // The live status's start waits for its reply until the bounded
            // D-Bus timeout, then is given up and logged.
            QTRY_VERIFY_WITH_TIMEOUT(std::any_of(lines.cbegin(), lines.cend(),
                                                 [](const Line &line) {
                                                     return line.text.startsWith(
                                                         QStringLiteral("Failed to start Live Activity: "));
                                                 }),
                                     20000);
            // The permission question is asked a few times, backing off,
            // before the day goes without bells (about 20 s).
            QTRY_VERIFY_WITH_TIMEOUT(std::any_of(lines.cbegin(), lines.cend(),
                                                 [](const Line &line) {
                                                     return line.text.startsWith(
                                                         QStringLiteral("Notification permission error: "));
                                                 }),
                                     40000);
        }
        QCOMPARE(app.state(), QProcess::Running);
        const qint64 askedToQuitAt = clock.elapsed();
        const qint64 framesLately = std::count_if(lines.cbegin(), lines.cend(), [askedToQuitAt](const Line &line) {
            return line.text.startsWith(frameLine) && line.atMs > askedToQuitAt - 2000;
        });
        QVERIFY2(framesLately > 0, "no frame drawn in the last two seconds of tracking");

        app.terminate();
        QVERIFY2(app.waitForFinished(int(quitLimitMs)), "the program did not quit");
        const qint64 quitMs = clock.elapsed() - askedToQuitAt;
        readLines();
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);

        qInfo("first frame after %lld ms, quit %lld ms after SIGTERM, %lld frames in the last 2 s of tracking",
              firstFrameMs, quitMs, qint64(framesLately));
        QVERIFY2(firstFrameMs < firstFrameLimitMs, qPrintable(QString::number(firstFrameMs)));

        // The program's own lines: one for the audio that cannot start, one
        // for the notification permission nobody grants; the live status and
        // the background task are silent when their service is absent. A
        // service that owns its name but never answers is asked, times out
        // and says so.
        QStringList own;
        for (const Line &line : std::as_const(lines)) {
            if (!isQtLine(line.text))
                own.append(line.text);
        }
        const QString audio = QStringLiteral(
            "Failed to start background audio: cannot connect to the sound server (Connection refused)");
        const QString permission = QStringLiteral("Notification permission error: no notification server answered (");
        QCOMPARE(own.count(audio), 1);
        QCOMPARE(std::count_if(own.cbegin(), own.cend(), [&](const QString &l) { return l.startsWith(permission); }),
                 1);
        QStringList rest;
        for (const QString &line : std::as_const(own)) {
            if (line == audio || line.startsWith(permission))
                continue;
            const bool liveStatusTimedOut = services == Services::NeverAnswering
                && (line.startsWith(QStringLiteral("Failed to start Live Activity: org.freedesktop.DBus.Error.NoReply"))
                    || line == QStringLiteral("Updated Live Activity")
                    || line == QStringLiteral("Ended Live Activity"));
            if (!liveStatusTimedOut)
                rest.append(line);
        }
        QCOMPARE(rest, QStringList());

        if (silent.state() == QProcess::Running) {
            silent.terminate();
            QVERIFY(silent.waitForFinished(10000));
        }
    }

    // A notification server that answers late, and SIGTERM arriving after the
    // live status's Notify was sent but before its answer: the program waits
    // (within its quit budget) for the id and closes the status.
    void sigtermBeforeTheLiveStatusIsAnsweredStillClosesIt()
    {
        PrivateBus sessionBus;
        PrivateBus systemBus;
        QVERIFY(sessionBus.isRunning());
        QVERIFY(systemBus.isRunning());
        const QProcessEnvironment env = environment(sessionBus.address(), systemBus.address());
        QTemporaryDir recordDir;
        const QString record = recordDir.filePath(QStringLiteral("record.jsonl"));
        QProcess server;
        server.setProcessEnvironment(env);
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(QStringLiteral("/usr/bin/python3"),
                     {notificationServer, record, QStringLiteral("--reply-delay"), QStringLiteral("0.5")});
        QVERIFY(server.waitForReadyRead(30000));
        QCOMPARE(server.readLine().trimmed(), QByteArray("ready"));

        // The calls the server got: method and id.
        const auto calls = [&record] {
            QList<QPair<QString, int>> seen;
            QFile file(record);
            if (!file.open(QIODevice::ReadOnly))
                return seen;
            while (!file.atEnd()) {
                const QJsonObject entry = QJsonDocument::fromJson(file.readLine()).object();
                seen.append(
                    {entry.value(QStringLiteral("method")).toString(), entry.value(QStringLiteral("id")).toInt()});
            }
            return seen;
        };
        const auto notifyId = [&calls]() -> int {
            for (const auto &[method, id] : calls()) {
                if (method == QStringLiteral("Notify"))
                    return id;
            }
            return 0;
        };

        QProcess app;
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(program, {QStringLiteral("--demo")});
        QVERIFY(app.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(notifyId() != 0, 30000);
        QElapsedTimer quitting;
        quitting.start();
        app.terminate();
        QVERIFY2(app.waitForFinished(int(quitLimitMs)), "the program did not quit");
        const qint64 quitMs = quitting.elapsed();
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        qInfo("quit %lld ms after SIGTERM with the live status unanswered", quitMs);

        const int id = notifyId();
        QTRY_VERIFY_WITH_TIMEOUT(calls().contains(qMakePair(QStringLiteral("CloseNotification"), id)), 5000);
        server.terminate();
        QVERIFY(server.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(TestMissingServices)
#include "test_missing_services.moc"
