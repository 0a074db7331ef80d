// What the keep-alive player accepts as its clip: the tracker's silent clip
// and other linear PCM WAVE files, with their format read from the header;
// anything else is refused with a reason before a stream is opened.
#include "platform/desktop/PulseAudioService.h"
#include "tracking/SilentClip.h"

#include <QTest>
#include <QtEndian>

namespace {

// Builds one RIFF chunk: a four-letter id, the body size as little-endian 32 bits, the body, and
// one zero pad byte when the size is odd. The size field leaves the pad out, so "INFOabc" gets
// size 7 and takes 16 bytes in all.
QByteArray chunk(const char (&id)[5], const QByteArray &body)
{
    // The id array holds the four letters plus the literal's terminator. Only the letters are
    // copied.
    QByteArray out(id, 4);
    char size[4];
    qToLittleEndian(quint32(body.size()), size);
    out.append(size, 4);
    out.append(body);
    if (body.size() % 2)
        out.append('\0');
    return out;
}

// Fills the 16-byte PCM format body with encoding, channels, rate, byte rate, block align and
// bits. A negative blockAlign derives it as channels*bits/8, so two 16-bit channels give 4. A
// value of zero or more lets a row write a mismatching block size.
QByteArray formatBody(int encoding, int channels, int rate, int bits, int blockAlign = -1)
{
    QByteArray body(16, '\0');
    qToLittleEndian(quint16(encoding), body.data());
    qToLittleEndian(quint16(channels), body.data() + 2);
    qToLittleEndian(quint32(rate), body.data() + 4);
    const int align = blockAlign >= 0 ? blockAlign : channels * bits / 8;
    // Byte rate is rate times block align, for example 48000*4 = 192000 for the 16-bit stereo row.
    qToLittleEndian(quint32(rate * align), body.data() + 8);
    qToLittleEndian(quint16(align), body.data() + 12);
    qToLittleEndian(quint16(bits), body.data() + 14);
    return body;
}

// The RIFF size field counts the "WAVE" tag plus all chunks, which is the file length minus 8.
QByteArray riff(const QByteArray &chunks)
{
    QByteArray out("RIFF");
    char size[4];
    qToLittleEndian(quint32(4 + chunks.size()), size);
    out.append(size, 4);
    out.append("WAVE");
    return out + chunks;
}

} // namespace

class TestPulseAudioClip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // readWave only parses bytes, so no stream or server is involved. The silent clip must read as
    // 44100 Hz mono 16-bit with 88200 zero bytes: 88200/(44100*2) = one second of frames.
    void readsTheSilentClip()
    {
        PulseLoopPlayer::Format format;
        QByteArray samples;
        QString error;
        QVERIFY2(PulseLoopPlayer::readWave(SilentClip::build(), &format, &samples, &error), qPrintable(error));
        QCOMPARE(format.sampleRate, 44100);
        QCOMPARE(format.channels, 1);
        QCOMPARE(format.bytesPerSample, 2);
        QCOMPARE(samples, QByteArray(88200, '\0'));
    }

    void readsOtherPcmLayouts_data()
    {
        QTest::addColumn<QByteArray>("wave");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bytesPerSample");
        QTest::addColumn<QByteArray>("samples");

        // Two stereo frames of 4 bytes each. The samples are compared as raw bytes, with no
        // conversion of their values.
        const QByteArray stereo = QByteArray::fromHex("0100ffff0200feff");
        QTest::newRow("16-bit stereo") << riff(chunk("fmt ", formatBody(1, 2, 48000, 16)) + chunk("data", stereo))
                                       << 48000 << 2 << 2 << stereo;
        // chunk() pads the 3-byte body to 4. The pad is not a sample, so the reader must trust the
        // size field rather than the remaining length.
        QTest::newRow("8-bit mono, odd length padded")
            << riff(chunk("fmt ", formatBody(1, 1, 8000, 8)) + chunk("data", "\x80\x81\x7f")) << 8000 << 1 << 1
            << QByteArray("\x80\x81\x7f");
        // Other chunks before the samples (a list of tags, an odd-sized one) are stepped over.
        QTest::newRow("chunks in between")
            << riff(chunk("fmt ", formatBody(1, 1, 22050, 16)) + chunk("LIST", "INFOabc") + chunk("data", "\x01\x02"))
            << 22050 << 1 << 2 << QByteArray("\x01\x02");
        // A torn last frame is left out, so every pass starts on a frame.
        QTest::newRow("torn last frame") << riff(chunk("fmt ", formatBody(1, 2, 44100, 16))
                                                 + chunk("data", "\x01\x02\x03\x04\x05\x06"))
                                         << 44100 << 2 << 2 << QByteArray("\x01\x02\x03\x04");
    }

    // Each accepted layout must report the header's rate, channel count and bytes per sample, plus
    // the samples trimmed to whole frames.
    void readsOtherPcmLayouts()
    {
        QFETCH(QByteArray, wave);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, bytesPerSample);
        QFETCH(QByteArray, samples);
        PulseLoopPlayer::Format format;
        QByteArray read;
        QString error;
        QVERIFY2(PulseLoopPlayer::readWave(wave, &format, &read, &error), qPrintable(error));
        QCOMPARE(format.sampleRate, rate);
        QCOMPARE(format.channels, channels);
        QCOMPARE(format.bytesPerSample, bytesPerSample);
        QCOMPARE(read, samples);
    }

    // Every malformed or unsupported header gives the same message. Only a valid header with less
    // than one frame of samples gives "holds no samples".
    void refusesWhatIsNotPcm_data()
    {
        QTest::addColumn<QByteArray>("wave");
        QTest::addColumn<QString>("error");

        const QString notWave = QStringLiteral("the audio clip is not a linear PCM WAVE file");
        const QByteArray fmt = chunk("fmt ", formatBody(1, 1, 44100, 16));
        const QByteArray data = chunk("data", QByteArray(4, '\0'));
        // Only the leading id is changed; mid(4) drops "RIFF" and keeps the rest intact.
        QTest::newRow("not RIFF") << QByteArray("RIFX") + riff(fmt + data).mid(4) << notWave;
        // Offset 8 is the form type that follows the id and the size field.
        QTest::newRow("not WAVE") << riff(fmt + data).replace(8, 4, "AVI ") << notWave;
        QTest::newRow("header only") << riff(QByteArray()) << notWave;
        QTest::newRow("no samples chunk") << riff(fmt) << notWave;
        // The same two chunks in the other order are refused, so the format chunk must come first.
        QTest::newRow("samples before format") << riff(data + fmt) << notWave;
        // Only encoding 1 is accepted. Of its sample sizes, 8 and 16 bits pass in the rows above,
        // and 24 bits is refused below.
        QTest::newRow("compressed") << riff(chunk("fmt ", formatBody(2, 1, 44100, 16)) + data) << notWave;
        QTest::newRow("float") << riff(chunk("fmt ", formatBody(3, 1, 44100, 32)) + data) << notWave;
        QTest::newRow("24-bit") << riff(chunk("fmt ", formatBody(1, 1, 44100, 24)) + data) << notWave;
        QTest::newRow("no channels") << riff(chunk("fmt ", formatBody(1, 0, 44100, 16)) + data) << notWave;
        QTest::newRow("no rate") << riff(chunk("fmt ", formatBody(1, 1, 0, 16)) + data) << notWave;
        // A block align of 2 disagrees with the 4 that two 16-bit channels need.
        QTest::newRow("block size disagrees") << riff(chunk("fmt ", formatBody(1, 2, 44100, 16, 2)) + data) << notWave;
        // The chunk is correctly framed with size 14, but the format needs all 16 bytes.
        QTest::newRow("short format chunk")
            << riff(chunk("fmt ", formatBody(1, 1, 44100, 16).left(14)) + data) << notWave;
        // left(10) keeps the id, a size field saying 4, and only 2 bytes of body, so the declared
        // size runs past the end of the file.
        QTest::newRow("chunk longer than the file")
            << riff(fmt + chunk("data", QByteArray(4, '\0')).left(10)) << notWave;
        QTest::newRow("empty samples") << riff(fmt + chunk("data", QByteArray()))
                                       << QStringLiteral("the audio clip holds no samples");
        // One byte is less than a 2-byte mono frame. After trimming to whole frames nothing
        // remains, which is the same outcome as an empty chunk.
        QTest::newRow("less than a frame")
            << riff(fmt + chunk("data", QByteArray(1, '\0'))) << QStringLiteral("the audio clip holds no samples");
    }

    // Reasons are compared word for word, so any change to the reader's messages must be made in
    // these rows too.
    void refusesWhatIsNotPcm()
    {
        QFETCH(QByteArray, wave);
        QFETCH(QString, error);
        PulseLoopPlayer::Format format;
        QByteArray samples;
        QString reason;
        QVERIFY(!PulseLoopPlayer::readWave(wave, &format, &samples, &reason));
        QCOMPARE(reason, error);
    }
};

QTEST_APPLESS_MAIN(TestPulseAudioClip)
#include "test_pulse_audio_clip.moc"
