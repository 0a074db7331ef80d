#pragma once

#include <QString>

// Why the settings file at filePath could not be saved, in words for the
// console ("the disk is full", "the file system is read-only", ...).
//
// QSettings only reports "access error", so the steps of a save are tried once
// more by hand, each reading the system's error: the folder made as needed,
// the file opened for reading and writing, then a new file of bytesToWrite
// bytes written and synced beside it (and removed again).
QString writeFailureCause(const QString &filePath, qint64 bytesToWrite);
