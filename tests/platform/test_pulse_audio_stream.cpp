// Keep-alive audio into a real PulseAudio null sink started for this test:
// the clip loops until stopped, a finite loop ends where it should, and the
// server dying mid-playback harms nothing.
#include "PulseTestAudio.h"
#include "platform/desktop/PulseAudioService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>

namespace {

QProcess *pulseServer = nullptr;

// The server itself, not the timeout that guards it: SIGKILL, as a crash would.
void killPulseAudio()
{
    QFile pidFile(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pulse/pid"));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toLongLong());
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid, SIGKILL), 0);
    QVERIFY(pulseServer->waitForFinished(2000));
}

} // namespace

PulseLoopPlayer *loopPlayer(const std::unique_ptr<AudioPlayer> &player)
{
    return static_cast<PulseLoopPlayer *>(player.get());
}

class TestPulseAudioStream : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(pulseServer);
        QVERIFY2(pulseServer->state() == QProcess::Running, qPrintable(QString::number(pulseServer->exitCode())));
    }

    void loopsSilentlyIntoTheSinkUntilStopped()
    {
        PulseAudioService audio;
        QString error;
        const QByteArray clip = silentWave(250);
        auto player = audio.createPlayer(clip, &error);
        QVERIFY2(player, qPrintable(error));
        PulseLoopPlayer *loop = loopPlayer(player);

        player->setNumberOfLoops(-1);
        player->setVolume(0.0f);
        QCOMPARE(loop->numberOfLoops(), -1);
        QCOMPARE(loop->volume(), 0.0f);
        QSignalSpy errors(loop, &PulseLoopPlayer::errorOccurred);

        QElapsedTimer playCall;
        playCall.start();
        player->play();
        QVERIFY2(playCall.elapsed() < 200, qPrintable(QString::number(playCall.elapsed())));
        QVERIFY(loop->isPlaying());
        QTRY_VERIFY(!sinkInputs().isEmpty()); // a real stream into the null sink

        // The server asks for more only as it plays what it holds. The queue
        // holds many passes of the short clip; a second top-up after the first
        // means it went on playing pass after pass and the loop kept feeding it.
        QTRY_VERIFY_WITH_TIMEOUT(loop->bytesWritten() >= loop->bufferBytes() + 2 * loop->requestBytes(), 8000);
        QVERIFY(loop->isPlaying());
        QCOMPARE(errors.count(), 0);

        player->stop();
        QVERIFY(!loop->isPlaying());
        QTRY_VERIFY(sinkInputs().isEmpty());
        const qint64 writtenAtStop = loop->bytesWritten();
        QTest::qWait(400);
        QCOMPARE(loop->bytesWritten(), writtenAtStop);

        // A stopped player starts again from the clip's beginning.
        player->play();
        QTRY_VERIFY(!sinkInputs().isEmpty());
        QTRY_VERIFY(loop->bytesWritten() >= loop->bufferBytes());
        player.reset();
        QTRY_VERIFY(sinkInputs().isEmpty());
        QCOMPARE(errors.count(), 0);
    }

    // The first request fills the whole queue, which holds more than three
    // passes of the short clip: a finite loop must stop writing where it ends.
    void writesTheAskedNumberOfPasses_data()
    {
        QTest::addColumn<int>("loops");
        QTest::addColumn<int>("passes"); // 0: as many as the queue holds
        QTest::newRow("forever") << -1 << 0;
        QTest::newRow("once") << 0 << 1;
        QTest::newRow("three times") << 2 << 3;
    }

    void writesTheAskedNumberOfPasses()
    {
        QFETCH(int, loops);
        QFETCH(int, passes);
        PulseAudioService audio;
        QString error;
        const QByteArray clip = silentWave(250);
        auto player = audio.createPlayer(clip, &error);
        QVERIFY2(player, qPrintable(error));
        PulseLoopPlayer *loop = loopPlayer(player);
        player->setNumberOfLoops(loops);
        player->play();
        QTRY_VERIFY(loop->bytesWritten() > 0);
        const qint64 samples = clip.size() - 44;
        if (passes > 0) {
            QCOMPARE(loop->bytesWritten(), passes * samples);
        } else {
            QTRY_VERIFY(loop->bytesWritten() >= loop->bufferBytes());
            QVERIFY(loop->bytesWritten() > 3 * samples);
        }
    }

    // Runs last: it kills the server.
    void theServerDyingMidPlaybackHarmsNothing()
    {
        PulseAudioService audio;
        QString error;
        auto player = audio.createPlayer(silentWave(250), &error);
        QVERIFY2(player, qPrintable(error));
        PulseLoopPlayer *loop = loopPlayer(player);
        QSignalSpy errors(loop, &PulseLoopPlayer::errorOccurred);
        player->setNumberOfLoops(-1);
        player->setVolume(0.0f);
        player->play();
        QTRY_VERIFY(!sinkInputs().isEmpty());
        QTRY_VERIFY(loop->bytesWritten() > 0);

        killPulseAudio();
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 3000);
        QVERIFY(!errors.constFirst().constFirst().toString().isEmpty());

        // The app goes on: the event loop runs, and stopping and dropping the player are fine.
        QTest::qWait(200);
        QCOMPARE(errors.count(), 1);
        QElapsedTimer stopCall;
        stopCall.start();
        player->stop();
        player.reset();
        QVERIFY2(stopCall.elapsed() < 500, qPrintable(QString::number(stopCall.elapsed())));

        // A stopped sound server is named as such, not as a missing output device.
        error.clear();
        QVERIFY(audio.createPlayer(silentWave(250), &error) == nullptr);
        QVERIFY2(error.startsWith(QStringLiteral("cannot connect to the sound server (")), qPrintable(error));
    }
};

int main(int argc, char *argv[])
{
    PrivatePulseServer server;
    if (!server.start()) {
        qCritical("The private PulseAudio server did not start");
        return 1;
    }
    pulseServer = &server.process();

    QCoreApplication app(argc, argv);
    TestPulseAudioStream test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_pulse_audio_stream.moc"
