/*
 * Writes the keep-alive clip byte by byte: a little-endian RIFF/WAVE header built from the
 * constants in SilentClip.h, then the zero-filled sample data.
 */
#include "tracking/SilentClip.h"

#include <QtEndian>

namespace {

void appendTag(QByteArray &bytes, const char (&tag)[5])
{
    bytes.append(tag, 4);
}

void appendUint32(QByteArray &bytes, quint32 value)
{
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

void appendUint16(QByteArray &bytes, quint16 value)
{
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

} // namespace

namespace SilentClip {

QByteArray build()
{
    constexpr quint16 channels = 1;
    constexpr quint16 bitsPerSample = 16;
    constexpr quint16 blockAlign = channels * bytesPerSample;

    QByteArray clip;
    clip.reserve(headerSize + dataSize);
    appendTag(clip, "RIFF");
    // The RIFF size leaves out the tag and this field itself: 44 − 8 + 88200 = 88236.
    appendUint32(clip, headerSize - 8 + dataSize);
    appendTag(clip, "WAVE");
    appendTag(clip, "fmt ");
    appendUint32(clip, 16); // size of the format chunk that follows
    appendUint16(clip, 1); // linear PCM
    appendUint16(clip, channels);
    appendUint32(clip, sampleRate);
    // The byte rate is 44100 × 2 = 88200, which equals dataSize, so the data lasts exactly one
    // second.
    appendUint32(clip, sampleRate * blockAlign);
    appendUint16(clip, blockAlign);
    appendUint16(clip, bitsPerSample);
    appendTag(clip, "data");
    appendUint32(clip, dataSize);
    Q_ASSERT(clip.size() == headerSize);
    // Zero samples are silence in 16-bit linear PCM.
    clip.append(dataSize, '\0');
    return clip;
}

} // namespace SilentClip
