#pragma once

#include "time/Instant.h"

#include <QByteArray>
#include <QString>

// Keeps bytes that are about to be replaced (an unreadable week, a settings
// line no reader understands, a week changed from outside) as a file of their
// own: <folder>/<stem>-<UTC timestamp>[-N]<suffix>.
//
// The copy is written under a temporary name, synced and then linked to its
// final name, which is never taken twice: a kill at any moment leaves either
// no copy or a whole one, and an earlier copy is never overwritten, not even by
// another instance racing for the same name.
struct KeptCopyResult
{
    QString path; // the copy's file, when it was kept
    QString error; // why it was not, when it was not ("" on success)
    bool kept() const { return error.isEmpty(); }
};

KeptCopyResult keepCopy(const QString &folder, const QString &stem, const QString &suffix, const QByteArray &bytes,
                        Instant now);

// "20261212T224200Z" for an instant; "undated" for one that has no usable date.
QString copyTimestamp(Instant now);
