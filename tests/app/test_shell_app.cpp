// The real program, started as a user or a script would start it: the
// console answers without a display, screenshots, the demo that leaves the
// user's settings alone, and one instance per session.
#include "SingleInstance.h"
#include "support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString program = QStringLiteral(KORVALO_EXECUTABLE);

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Whether the tracking overlay's red stop button sits where it does once the
// overlay has slid fully in: across the window, 30 pixels above its bottom
// edge. Sampled on the row 6 pixels inside the button's lower edge, clear of
// its rounded ends and below its label, so the font does not matter; an
// overlay still a few pixels short of its place shows its background there,
// and the editor has its start button, in the accent colour, in that spot.
bool showsStopButtonInPlace(const QImage &image)
{
    const int y = image.height() - 30 - 6;
    int red = 0;
    int sampled = 0;
    for (int x = 24 + 24; x < image.width() - 24 - 24; x += 4, ++sampled) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel.red() > 200 && pixel.green() < 130 && pixel.blue() < 140)
            ++red;
    }
    return sampled > 0 && red >= sampled * 9 / 10;
}

} // namespace

class TestShellApp : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    // A user of its own: private home, config, data and runtime folders, no
    // display, no session bus unless one is given.
    QProcessEnvironment environment(const QString &busAddress = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                 "DBUS_SESSION_BUS_ADDRESS"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   busAddress.isEmpty() ? QStringLiteral("unix:path=/nonexistent/bus") : busAddress);
        return env;
    }

    QString settingsFile() const { return m_home.filePath(QStringLiteral(".config/korvalo/korvalo.ini")); }

    Run run(const QStringList &arguments, const QProcessEnvironment &env)
    {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        Run result;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_home.isValid());
        QDir(m_home.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral("runtime"))));
        QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void consoleAnswersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("--screenshot <path>")
                              << QString();
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                                 << QStringLiteral("korvalo " KORVALO_VERSION "\n") << QString();
        QTest::newRow("help with Qt's options")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-h")} << 0
            << QStringLiteral("--demo") << QString();
        // Qt's own options too, which only a QGuiApplication lists, yet no
        // display is needed.
        QTest::newRow("help-all") << QStringList{QStringLiteral("--help-all")} << 0
                                  << QStringLiteral("--qwindowgeometry <geometry>") << QString();
        QTest::newRow("help-all names korvalo's too") << QStringList{QStringLiteral("--help-all")} << 0
                                                      << QStringLiteral("--appearance <light|dark>") << QString();
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << 1 << QString()
                                        << QStringLiteral("frobnicate");
        QTest::newRow("bad appearance") << QStringList{QStringLiteral("--appearance"), QStringLiteral("sepia")} << 1
                                        << QString() << QStringLiteral("sepia");
    }

    void consoleAnswersWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run result = run(arguments, environment());
        QCOMPARE(result.exitCode, exitCode);
        if (out.endsWith(QLatin1Char('\n')))
            QCOMPARE(result.out, out);
        else
            QVERIFY2(result.out.contains(out), qPrintable(result.out));
        if (err.isEmpty())
            QCOMPARE(result.err, QString());
        else
            QVERIFY2(result.err.contains(err), qPrintable(result.err));
        QVERIFY(!QFileInfo::exists(settingsFile()));
    }

    void demoScreenshotLeavesTheUserAlone()
    {
        const QString light = m_home.filePath(QStringLiteral("light.png"));
        const QString dark = m_home.filePath(QStringLiteral("dark.png"));
        for (const auto &[scheme, path] :
             {std::pair{QStringLiteral("light"), light}, std::pair{QStringLiteral("dark"), dark}}) {
            const Run result = run({QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--demo"),
                                    QStringLiteral("--appearance"), scheme, QStringLiteral("--screenshot"), path},
                                   environment());
            QCOMPARE(result.exitCode, 0);
            QCOMPARE(result.out, QString());
        }
        const QImage lightImage(light);
        const QImage darkImage(dark);
        QVERIFY(!lightImage.isNull());
        QCOMPARE(darkImage.size(), lightImage.size());
        QVERIFY(lightImage.width() >= 360);
        // The same screen in both appearances: the dark one is darker overall.
        auto lightness = [](const QImage &image) {
            qint64 sum = 0;
            for (int y = 0; y < image.height(); y += 8)
                for (int x = 0; x < image.width(); x += 8)
                    sum += image.pixelColor(x, y).lightness();
            return sum;
        };
        QVERIFY(lightness(darkImage) < lightness(lightImage));
        // The demo tracks a lesson: the pictures show the tracking overlay,
        // slid fully in, not the editor it arrives over after the first frame.
        QVERIFY2(showsStopButtonInPlace(lightImage), "light: no tracking overlay in place");
        QVERIFY2(showsStopButtonInPlace(darkImage), "dark: no tracking overlay in place");
        // The sample week never reaches the user's settings.
        QVERIFY(!QFileInfo::exists(settingsFile()));
    }

    void screenshotWithoutTheDemoShowsTheEditor()
    {
        const QString path = m_home.filePath(QStringLiteral("editor.png"));
        const Run result
            = run({QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--appearance"),
                   QStringLiteral("dark"), QStringLiteral("--screenshot"), path},
                  environment());
        QCOMPARE(result.exitCode, 0);
        const QImage image(path);
        QVERIFY(!image.isNull());
        QVERIFY(!showsStopButtonInPlace(image));
    }

    void screenshotThatCannotBeWrittenFails()
    {
        const Run result
            = run({QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--screenshot"),
                   m_home.filePath(QStringLiteral("missing/folder/shot.png"))},
                  environment());
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("missing/folder/shot.png")), qPrintable(result.err));
    }

    void secondStartHandsOverToTheFirst()
    {
        PrivateBus bus;
        QVERIFY(bus.isRunning());
        QDBusConnection observer = bus.connect();

        QProcess first;
        first.setProcessEnvironment(environment(bus.address()));
        first.start(program, {QStringLiteral("-platform"), QStringLiteral("offscreen")});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(observer.interface()->isServiceRegistered(SingleInstance::serviceName).value(), 30000);
        // The real start loads the user's week, installing the default one.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(settingsFile()), 30000);

        const Run second = run({QStringLiteral("-platform"), QStringLiteral("offscreen")}, environment(bus.address()));
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(first.state(), QProcess::Running);

        // A polite kill ends it in order.
        first.terminate();
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
    }

    void quittingEndsTheLiveStatus()
    {
        // The demo tracks a running lesson, so its live status is on the
        // desktop; a session ending (SIGTERM) must take it away, not leave a
        // countdown that never moves again.
        PrivateBus bus;
        QVERIFY(bus.isRunning());
        const QString record = m_home.filePath(QStringLiteral("notifications.jsonl"));
        QProcess server;
        QProcessEnvironment serverEnv = QProcessEnvironment::systemEnvironment();
        serverEnv.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        server.setProcessEnvironment(serverEnv);
        server.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KORVALO_NOTIFICATION_PEER), record});
        QVERIFY(server.waitForReadyRead(30000));
        QCOMPARE(server.readLine().trimmed(), QByteArray("ready"));

        auto calls = [&record](const char *method) {
            QFile file(record);
            QList<QJsonObject> found;
            if (!file.open(QIODevice::ReadOnly))
                return found;
            for (const QByteArray &line : file.readAll().split('\n')) {
                const QJsonObject entry = QJsonDocument::fromJson(line).object();
                if (entry.value(QStringLiteral("method")).toString() == QLatin1StringView(method))
                    found.append(entry);
            }
            return found;
        };

        QProcess app;
        app.setProcessEnvironment(environment(bus.address()));
        app.start(program, {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--demo")});
        QVERIFY(app.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!calls("Notify").isEmpty(), 30000);
        const int liveStatusId = calls("Notify").constFirst().value(QStringLiteral("id")).toInt();
        QVERIFY(calls("CloseNotification").isEmpty());

        app.terminate();
        QVERIFY(app.waitForFinished(30000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!calls("CloseNotification").isEmpty(), 10000);
        QCOMPARE(calls("CloseNotification").constLast().value(QStringLiteral("id")).toInt(), liveStatusId);

        server.terminate();
        QVERIFY(server.waitForFinished(30000));
    }

    void withoutASessionBusTheAppStillStarts()
    {
        QProcess app;
        app.setProcessEnvironment(environment());
        app.start(program, {QStringLiteral("-platform"), QStringLiteral("offscreen")});
        QVERIFY(app.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(settingsFile()), 30000);
        QCOMPARE(app.state(), QProcess::Running);
        app.terminate();
        QVERIFY(app.waitForFinished(30000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    }
};

QTEST_GUILESS_MAIN(TestShellApp)
#include "test_shell_app.moc"
