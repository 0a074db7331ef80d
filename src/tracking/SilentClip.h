#pragma once

#include <QByteArray>

// The keep-alive clip: one second of digital silence as an in-memory WAVE file
// (linear PCM, 16-bit, mono, 44100 Hz): a 44-byte header, then 88200 zero bytes.
namespace SilentClip {

inline constexpr int headerSize = 44;
inline constexpr int sampleRate = 44100;
inline constexpr int bytesPerSample = 2;
inline constexpr int dataSize = sampleRate * bytesPerSample; // exactly one second

// A fresh copy of the clip on every call.
QByteArray build();

} // namespace SilentClip
