#pragma once

#include "platform/WriteTarget.h"

#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole content of the file the user named at `path`:
// into a new file in the same folder, synced, then renamed over it, so a
// reader (or a crash) sees the old file or the new one, never a part.
//
// Only where resolveWriteTarget() allows it: a device, pipe, socket, folder,
// write-protected file or untrusted link is refused and left as it is. A link
// leads the write to its target (the link stays a link); a file that is
// replaced keeps its permission bits (and owner, where the system allows).
// On failure the old file is untouched and no temporary file is left.
WriteFailure writeWholeFile(const QString &path, const QByteArray &bytes);
