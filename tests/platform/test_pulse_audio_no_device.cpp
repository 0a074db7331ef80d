// Keep-alive audio on a machine without any sound server: the session refuses
// at once, naming the server it cannot reach, and no player is made.
#include "platform/desktop/PulseAudioService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

class TestPulseAudioNoDevice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusesFastWithTheReason()
    {
        // The client library's words for a socket nobody listens on.
        const QString noServer = QStringLiteral("cannot connect to the sound server (Connection refused)");
        PulseAudioService audio;
        QElapsedTimer elapsed;
        elapsed.start();
        QString error;
        QVERIFY(audio.createPlayer(QByteArray(1000, '\0'), &error) == nullptr);
        QCOMPARE(error, noServer);
        QVERIFY2(elapsed.elapsed() < 1000, qPrintable(QString::number(elapsed.elapsed())));

        // Asked again, the same answer: nothing was left half made.
        error.clear();
        QVERIFY(audio.createPlayer(QByteArray(1000, '\0'), &error) == nullptr);
        QCOMPARE(error, noServer);
    }

    void anEmptyClipMakesNoPlayer()
    {
        PulseAudioService audio;
        QString error;
        QVERIFY(audio.createPlayer(QByteArray(), &error) == nullptr);
        QCOMPARE(error, QStringLiteral("the audio clip is empty"));
    }
};

int main(int argc, char *argv[])
{
    // No sound server anywhere: an empty private runtime directory and a
    // server address that does not exist (which also stops the client from
    // spawning a server of its own).
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("PULSE_SERVER", QByteArray("unix:") + runtime.filePath(QStringLiteral("no-server")).toLocal8Bit());
    qunsetenv("PIPEWIRE_REMOTE");

    QCoreApplication app(argc, argv);
    TestPulseAudioNoDevice test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_pulse_audio_no_device.moc"
