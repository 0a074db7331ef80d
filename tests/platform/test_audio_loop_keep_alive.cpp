// The keep-alive as a silent loop of the app's own: the player it makes, how
// a start replaces the loop before it, and that each keep-alive owns its loop.

#include "platform/AudioLoopKeepAlive.h"
#include "support/EventLog.h"
#include "support/RecordingAudioService.h"

#include <QtTest>

namespace {

const QByteArray clip(1000, '\0');

QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

const QStringList loopStarted
    = lines({"audio: create player (1000 bytes)", "audio: loops -1", "audio: volume 0", "audio: play"});

} // namespace

class TestAudioLoopKeepAlive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsASilentEndlessLoopAndStopsIt()
    {
        EventLog events;
        RecordingAudioService audio(events);
        AudioLoopKeepAlive keepAlive(audio);
        keepAlive.stop(); // nothing to stop yet
        QCOMPARE(events.events(), QStringList{});

        QString error;
        QVERIFY(keepAlive.start(clip, &error));
        QCOMPARE(events.events(), loopStarted);
        QCOMPARE(audio.lastClip(), clip);
        QVERIFY(keepAlive.isRunning());
        QCOMPARE(audio.playingPlayers(), 1);

        const qsizetype mark = events.size();
        keepAlive.stop();
        QCOMPARE(events.since(mark), lines({"audio: stop"}));
        QCOMPARE(audio.livePlayers(), 0);
        QVERIFY(!keepAlive.isRunning());
    }

    // A start while a loop runs replaces it: the old one stops before the new
    // one is made, so never two play; a start that fails leaves none.
    void aStartReplacesTheLoop_data()
    {
        QTest::addColumn<QString>("createError");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("running");
        QTest::newRow("a new loop") << QString() << (lines({"audio: stop"}) << loopStarted) << true;
        QTest::newRow("no audio output now") << QStringLiteral("no audio output device")
                                             << lines({"audio: stop", "audio: create player (1000 bytes)"}) << false;
    }
    void aStartReplacesTheLoop()
    {
        QFETCH(QString, createError);
        QFETCH(QStringList, expected);
        QFETCH(bool, running);
        EventLog events;
        RecordingAudioService audio(events);
        AudioLoopKeepAlive keepAlive(audio);
        QString error;
        QVERIFY(keepAlive.start(clip, &error));
        const qsizetype mark = events.size();

        audio.setCreateError(createError);
        QCOMPARE(keepAlive.start(clip, &error), running);

        QCOMPARE(events.since(mark), expected);
        QCOMPARE(keepAlive.isRunning(), running);
        QCOMPARE(audio.livePlayers(), running ? 1 : 0);
        QCOMPARE(audio.playingPlayers(), running ? 1 : 0);
        if (!running)
            QCOMPARE(error, createError);
    }

    // Two keep-alives over one audio service each own their loop.
    void eachKeepAliveOwnsItsLoop()
    {
        EventLog events;
        RecordingAudioService audio(events);
        AudioLoopKeepAlive first(audio);
        auto second = std::make_unique<AudioLoopKeepAlive>(audio);
        QString error;
        QVERIFY(first.start(clip, &error));
        QVERIFY(second->start(clip, &error));
        QCOMPARE(audio.playingPlayers(), 2);

        second->stop();
        QVERIFY(first.isRunning());
        QCOMPARE(audio.playingPlayers(), 1);

        // Dropped, not stopped, with its keep-alive: whoever owns the audio decides.
        QVERIFY(second->start(clip, &error));
        const qsizetype mark = events.size();
        second.reset();
        QCOMPARE(events.since(mark), QStringList{});
        QCOMPARE(audio.livePlayers(), 1);
        QVERIFY(first.isRunning());
    }
};

QTEST_GUILESS_MAIN(TestAudioLoopKeepAlive)
#include "test_audio_loop_keep_alive.moc"
