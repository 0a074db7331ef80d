// The keep-alive clip, byte by byte, and as a standard WAVE reader sees it.

#include "tracking/SilentClip.h"

#include <QtEndian>
#include <QtTest>

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace {

// A read-only libsndfile stream over a byte array.
struct MemoryStream
{
    // The whole clip, read through the callbacks below; this object must outlive the SNDFILE
    // handle opened on it.
    QByteArray bytes;
    // Read offset into bytes; seek and read keep it within 0..bytes.size().
    sf_count_t position = 0;

    static sf_count_t length(void *self) { return static_cast<MemoryStream *>(self)->bytes.size(); }

    static sf_count_t seek(sf_count_t offset, int whence, void *self)
    {
        auto *stream = static_cast<MemoryStream *>(self);
        // SEEK_CUR counts from the current position and SEEK_END from the size; any other whence,
        // SEEK_SET included, counts from zero.
        const sf_count_t base = whence == SEEK_CUR ? stream->position : whence == SEEK_END ? stream->bytes.size() : 0;
        const sf_count_t target = base + offset;
        // A target before the start or past the end is refused with -1 and leaves the position as
        // it was. A target equal to the size is accepted, and reads from there return 0.
        if (target < 0 || target > stream->bytes.size())
            return -1;
        stream->position = target;
        return target;
    }

    static sf_count_t read(void *destination, sf_count_t count, void *self)
    {
        auto *stream = static_cast<MemoryStream *>(self);
        // Clamps the request to what remains, so a read at the end copies nothing and returns 0,
        // which libsndfile takes as the end of the data.
        const sf_count_t available = std::min(count, sf_count_t(stream->bytes.size()) - stream->position);
        std::memcpy(destination, stream->bytes.constData() + stream->position, size_t(available));
        stream->position += available;
        return available;
    }

    // Reports zero bytes written for any request. The stream is only opened with SFM_READ.
    static sf_count_t write(const void *, sf_count_t, void *) { return 0; }

    static sf_count_t tell(void *self) { return static_cast<MemoryStream *>(self)->position; }
};

} // namespace

class TestSilentClip : public QObject
{
    Q_OBJECT

private slots:
    void isHeaderThenOneSecondOfZeros()
    {
        const QByteArray clip = SilentClip::build();
        // 44 header bytes followed by 88200 data bytes: one second of 44100 frames at 2 bytes each
        // (mono, 16-bit), matching the byte rate and data size rows below.
        QCOMPARE(clip.size(), 44 + 88200);
        QVERIFY(std::all_of(clip.cbegin() + 44, clip.cend(), [](char byte) { return byte == 0; }));
    }

    void headerFields_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("text"); // for identifiers
        QTest::addColumn<quint32>("number"); // for little-endian numbers

        QTest::newRow("RIFF") << 0 << 4 << QByteArray("RIFF") << 0u;
        // The file size less the 8 bytes of "RIFF" and this field: 44 + 88200 - 8 = 88236.
        QTest::newRow("RIFF size") << 4 << 4 << QByteArray() << 88236u;
        QTest::newRow("WAVE") << 8 << 4 << QByteArray("WAVE") << 0u;
        QTest::newRow("fmt ") << 12 << 4 << QByteArray("fmt ") << 0u;
        QTest::newRow("format chunk size") << 16 << 4 << QByteArray() << 16u;
        QTest::newRow("linear PCM") << 20 << 2 << QByteArray() << 1u;
        QTest::newRow("channels") << 22 << 2 << QByteArray() << 1u;
        QTest::newRow("sample rate") << 24 << 4 << QByteArray() << 44100u;
        // Sample rate times block alignment: 44100 × 2 = 88200.
        QTest::newRow("byte rate") << 28 << 4 << QByteArray() << 88200u;
        QTest::newRow("block alignment") << 32 << 2 << QByteArray() << 2u;
        QTest::newRow("bits per sample") << 34 << 2 << QByteArray() << 16u;
        QTest::newRow("data") << 36 << 4 << QByteArray("data") << 0u;
        QTest::newRow("data size") << 40 << 4 << QByteArray() << 88200u;
    }

    void headerFields()
    {
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(QByteArray, text);
        QFETCH(quint32, number);

        const QByteArray clip = SilentClip::build();
        const QByteArray field = clip.mid(offset, width);
        // An empty text column marks a numeric row, and the width then chooses a 32-bit or a
        // 16-bit little-endian read.
        if (!text.isEmpty()) {
            QCOMPARE(field, text);
        } else if (width == 4) {
            QCOMPARE(qFromLittleEndian<quint32>(field.constData()), number);
        } else {
            QCOMPARE(quint32(qFromLittleEndian<quint16>(field.constData())), number);
        }
    }

    void standardReaderSeesOneSecondOfSilence()
    {
        MemoryStream stream{SilentClip::build()};
        SF_VIRTUAL_IO io{&MemoryStream::length, &MemoryStream::seek, &MemoryStream::read, &MemoryStream::write,
                         &MemoryStream::tell};
        SF_INFO info{};
        SNDFILE *file = sf_open_virtual(&io, SFM_READ, &info, &stream);
        // With a null handle, sf_strerror reports the error from the failed open.
        QVERIFY2(file, sf_strerror(nullptr));
        // Closes the handle on every way out of the slot, including a failing QCOMPARE, which
        // returns early.
        const auto closeFile = qScopeGuard([file] { sf_close(file); });

        QCOMPARE(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        QCOMPARE(info.channels, 1);
        QCOMPARE(info.samplerate, 44100);
        QCOMPARE(info.frames, sf_count_t(44100));

        // Sixteen slots more than the clip holds, all preset to 1, so the read must stop at 44100
        // frames and must overwrite each of those frames with 0.
        QList<short> samples(44100 + 16, short(1));
        QCOMPARE(sf_read_short(file, samples.data(), samples.size()), sf_count_t(44100));
        QVERIFY(std::all_of(samples.cbegin(), samples.cbegin() + 44100, [](short s) { return s == 0; }));
    }
};

QTEST_GUILESS_MAIN(TestSilentClip)
#include "test_silent_clip.moc"
