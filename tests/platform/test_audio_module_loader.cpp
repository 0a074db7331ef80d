// The app's audio service loads the audio module on first use. A module that
// is missing or broken makes every call fail with the reason (the tracker logs
// it) instead of crashing; the real module plays into a PulseAudio null sink
// started for this test, and its refusal without an output comes through.
#include "PulseTestAudio.h"
#include "platform/desktop/LazyAudioService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

namespace {

const QString loadFailure = QStringLiteral("the audio module could not be loaded (");

} // namespace

class TestAudioModuleLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_scratch.isValid(), qPrintable(m_scratch.errorString())); }

    void anUnusableModuleFailsEveryCallWithTheReason_data()
    {
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QString>("reason");

        const QString missing = m_scratch.filePath(QStringLiteral("libkorvalo_audio.so"));
        QTest::newRow("missing") << QStringList{missing} << missing + QStringLiteral(": no such file");

        const QString garbage = m_scratch.filePath(QStringLiteral("garbage.so"));
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        QTest::newRow("not a library") << QStringList{garbage} << garbage;

        const QString foreign = QStringLiteral(KORVALO_MODULE_WITHOUT_ENTRY);
        QTest::newRow("library without the entry point")
            << QStringList{foreign} << foreign + QStringLiteral(": not an audio module of this program");

        // A bare name would make the loader search the library path.
        QTest::newRow("relative name") << QStringList{QStringLiteral("libkorvalo_audio.so")}
                                       << QStringLiteral("libkorvalo_audio.so: no such file");
        QTest::newRow("nowhere to look") << QStringList{} << QStringLiteral("no place to look for it");
    }

    void anUnusableModuleFailsEveryCallWithTheReason()
    {
        QFETCH(QStringList, candidates);
        QFETCH(QString, reason);

        LazyAudioService audio(candidates);
        QElapsedTimer elapsed;
        elapsed.start();
        QString error;
        QVERIFY(audio.createPlayer(silentWave(100), &error) == nullptr);
        QVERIFY2(error.startsWith(loadFailure) && error.contains(reason) && error.endsWith(u')'), qPrintable(error));
        const QString first = error;

        // Remembered, not tried again.
        error.clear();
        QVERIFY(audio.createPlayer(silentWave(100), &error) == nullptr);
        QCOMPARE(error, first);
        QVERIFY(audio.loadedFile().isEmpty());
        QVERIFY2(elapsed.elapsed() < 2000, qPrintable(QString::number(elapsed.elapsed())));
    }

    // The program looks beside itself first, then in its installed library
    // folder; an unusable file earlier in the list does not stop the search.
    void theFirstUsableModuleIsTaken()
    {
        const QString real = QStringLiteral(KORVALO_AUDIO_MODULE);
        LazyAudioService audio(
            {m_scratch.filePath(QStringLiteral("absent.so")), QStringLiteral(KORVALO_MODULE_WITHOUT_ENTRY), real});
        QString error;
        QVERIFY2(audio.createPlayer(silentWave(100), &error), qPrintable(error));
        QCOMPARE(audio.loadedFile(), real);

        const QStringList defaults = LazyAudioService::defaultCandidates();
        QCOMPARE(defaults.size(), 2);
        QCOMPARE(defaults.at(0), QCoreApplication::applicationDirPath() + u'/' + QFileInfo(real).fileName());
        QVERIFY2(defaults.at(1).endsWith(QStringLiteral("/korvalo/") + QFileInfo(real).fileName()),
                 qPrintable(defaults.at(1)));
        QVERIFY(QFileInfo(defaults.at(1)).isAbsolute());
    }

    void theRealModulePlaysIntoTheSink()
    {
        LazyAudioService audio({QStringLiteral(KORVALO_AUDIO_MODULE)});
        QString error;
        auto player = audio.createPlayer(silentWave(250), &error);
        QVERIFY2(player, qPrintable(error));
        player->setNumberOfLoops(-1);
        player->setVolume(0.0f);
        player->play();
        QTRY_VERIFY(!sinkInputs().isEmpty());
        player->stop();
        QTRY_VERIFY(sinkInputs().isEmpty());
        player->play();
        QTRY_VERIFY(!sinkInputs().isEmpty());
        player.reset();
        QTRY_VERIFY(sinkInputs().isEmpty());
    }

    // A sound server without any output refuses like no server at all; the
    // reason comes from inside the module, unchanged.
    void aServerWithoutOutputsIsRefused()
    {
        LazyAudioService audio({QStringLiteral(KORVALO_AUDIO_MODULE)});
        pactl({QStringLiteral("unload-module"), QStringLiteral("module-null-sink")});
        QVERIFY(pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")}).isEmpty());
        QString error;
        QVERIFY(audio.createPlayer(silentWave(100), &error) == nullptr);
        QCOMPARE(error, QStringLiteral("no audio output device"));

        pactl(
            {QStringLiteral("load-module"), QStringLiteral("module-null-sink"), QStringLiteral("sink_name=nullsink")});
        QVERIFY(!pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")}).isEmpty());
        QVERIFY2(audio.createPlayer(silentWave(100), &error), qPrintable(error));
    }

private:
    QTemporaryDir m_scratch;
};

int main(int argc, char *argv[])
{
    PrivatePulseServer server;
    if (!server.start()) {
        qCritical("The private PulseAudio server did not start");
        return 1;
    }

    QCoreApplication app(argc, argv);
    TestAudioModuleLoader test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_audio_module_loader.moc"
