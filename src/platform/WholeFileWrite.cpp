#include "platform/WholeFileWrite.h"

#include "platform/DirectorySync.h"

#include <QFileInfo>
#include <QSaveFile>

QString writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    syncDirectory(QFileInfo(path).absolutePath());
    return QString();
}
