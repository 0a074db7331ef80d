#pragma once

// What the keep-alive audio tests share: a short silent clip and a look at the
// PulseAudio server the test runs against (through pactl, as a user would).
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtEndian>

// A short silent WAVE (16-bit mono 44.1 kHz), so a loop shows within a second.
inline QByteArray silentWave(int milliseconds)
{
    const quint32 dataSize = quint32(44100 * 2 * milliseconds / 1000);
    QByteArray wave(44, '\0');
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, wave.data() + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, wave.data() + at); };
    wave.replace(0, 4, "RIFF");
    put32(4, 36 + dataSize);
    wave.replace(8, 8, "WAVEfmt ");
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, 44100);
    put32(28, 88200);
    put16(32, 2);
    put16(34, 16);
    wave.replace(36, 4, "data");
    put32(40, dataSize);
    return wave + QByteArray(int(dataSize), '\0');
}

// pactl's answer, trimmed.
inline QString pactl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The streams playing into the server's sinks, one line each.
inline QStringList sinkInputs()
{
    return pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")})
        .split(u'\n', Qt::SkipEmptyParts);
}
