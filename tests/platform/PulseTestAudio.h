#pragma once

// What the keep-alive audio tests share: a short silent clip and a look at the
// PulseAudio server the test runs against (through pactl, as a user would).
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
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

// A private PulseAudio with one null sink ("nullsink"), reachable only by this
// test process: its runtime folder and server address are set in the
// environment before the server starts. A watchdog kills it after two minutes
// should the test never end it.
class PrivatePulseServer
{
public:
    // False when the server did not come up to answer pactl.
    bool start()
    {
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        qputenv("PULSE_SERVER", QByteArray("unix:") + m_runtime.filePath(QStringLiteral("pulse/native")).toLocal8Bit());
        qunsetenv("PIPEWIRE_REMOTE");

        m_process.setProgram(QStringLiteral("timeout"));
        m_process.setArguments({QStringLiteral("--signal=KILL"), QStringLiteral("120"), QStringLiteral("pulseaudio"),
                                QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                                QStringLiteral("--log-level=error"), QStringLiteral("-n"),
                                QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1"),
                                QStringLiteral("--load=module-null-sink sink_name=nullsink")});
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start();
        m_process.waitForStarted(5000);
        for (int attempt = 0; attempt < 50 && m_process.state() != QProcess::NotRunning; ++attempt) {
            QProcess info;
            info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
            if (info.waitForFinished(2000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0)
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    ~PrivatePulseServer()
    {
        m_process.terminate(); // the timeout passes it on to the server
        m_process.waitForFinished(2000);
    }

    // The watchdog process that runs the server.
    QProcess &process() { return m_process; }

private:
    QTemporaryDir m_runtime;
    QProcess m_process;
};
