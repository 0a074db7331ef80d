/*
 * Compares two transcripts and, when they differ, logs each one line per event so the failure
 * shows both.
 */
#include "EventLog.h"

#include <QDebug>

bool compareTranscripts(const QStringList &actual, const QStringList &expected)
{
    if (actual == expected)
        return true;
    qWarning().noquote() << QStringLiteral("actual transcript:\n  ") + actual.join(QStringLiteral("\n  "));
    qWarning().noquote() << QStringLiteral("expected transcript:\n  ") + expected.join(QStringLiteral("\n  "));
    return false;
}
