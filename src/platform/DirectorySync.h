#pragma once

#include <QString>

// Flushes a directory's entries to disk, so a file just created or renamed in
// it survives a power loss, not only a crash. False when it cannot.
bool syncDirectory(const QString &path);
