/*
 * Sends each line as UTF-8 plus a newline to stderr, flushed immediately.
 */
#include "platform/desktop/StderrLog.h"

#include <cstdio>

void StderrLog::line(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}
