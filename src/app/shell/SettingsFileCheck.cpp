/*
 * Checks the settings file's kind with stat, then whether it opens for reading, and checks the
 * environment for a settings location. Each function returns an empty string for no problem,
 * otherwise one line naming the path and the reason.
 */
#include "SettingsFileCheck.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString settingsFileProblem(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0) {
        // errno is read straight after stat; a file that does not exist means nothing is stored
        // yet, which is no problem.
        if (errno == ENOENT)
            return QString();
        return QStringLiteral("cannot read the settings %1: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("cannot read the settings %1: it is a folder, not a file").arg(path);
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("cannot read the settings %1: it is not a regular file").arg(path);
    // Opened and closed at once: only whether the open succeeds is tested, nothing is read.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return QStringLiteral("cannot read the settings %1: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    ::close(fd);
    return QString();
}

QString settingsLocationProblem()
{
    // Either variable being non-empty is enough for a location.
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME") && qEnvironmentVariableIsEmpty("HOME"))
        return QStringLiteral("cannot find the settings: neither HOME nor XDG_CONFIG_HOME is set");
    return QString();
}
