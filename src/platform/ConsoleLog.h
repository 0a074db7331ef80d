#pragma once

#include <QString>

// The console: one line per message, a fixed English prefix then a description.
// No levels and no log file; tests assert the exact lines.
class ConsoleLog
{
public:
    virtual ~ConsoleLog() = default;
    virtual void line(const QString &text) = 0;
};
