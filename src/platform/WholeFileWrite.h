#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole content of the file at `path`: into a new file
// beside it, synced, then renamed over it, so a reader (or a crash) sees the
// old file or the new one, never a part. "" on success, else why not, naming
// the path ("cannot write /x/y.ics: Permission denied").
QString writeWholeFile(const QString &path, const QByteArray &bytes);
