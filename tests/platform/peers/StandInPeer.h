#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// One of the Python stand-in services in this folder, run for one test case.
// It records every call it gets as a JSON object per line; the test reads the
// record once it has the reply it was waiting for.
class StandInPeer
{
public:
    StandInPeer() = default;
    StandInPeer(const StandInPeer &) = delete;
    StandInPeer &operator=(const StandInPeer &) = delete;
    ~StandInPeer() { stop(); }

    // Starts script (a file name in this folder) and waits until it owns its
    // bus name. Returns false, with the reason in error(), if it did not.
    bool start(const QString &script, const QStringList &arguments = {});
    // Ends it and waits until it is gone.
    void stop();

    // The stand-in notification server advertising the given capabilities
    // (comma-separated), already owning its name; a failure is reported as a warning.
    static std::unique_ptr<StandInPeer> notificationServer(const QString &capabilities = QStringLiteral("body"),
                                                           const QStringList &options = {});

    // The notifications the stand-in notification server shows now: every id
    // a Notify created or kept, less those closed since.
    QList<int> openNotifications() const;

    QList<QJsonObject> records() const;
    QList<QJsonObject> records(const QString &method) const;
    QString error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_error;
};
