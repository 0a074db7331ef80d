#pragma once

#include "platform/ConsoleLog.h"

// Writes each console line to standard error, flushed at once.
class StderrLog final : public ConsoleLog
{
public:
    void line(const QString &text) override;
};
