#pragma once

#include "export/CalendarWriter.h"
#include "platform/desktop/ProgramModule.h"

#include <QStringList>

#include <memory>

// The program's calendar writer: loads the calendar module (libical and the
// writer built on it) the first time a calendar file is made, and hands every
// export to the writer the module makes. Until then libical is not mapped into
// the process, which keeps start-up small. A module that cannot be loaded
// fails every export with the reason, and is not tried again.
class LazyCalendarWriter final : public CalendarWriter
{
public:
    // Looks beside the running program, then where installing puts the module.
    LazyCalendarWriter();
    // Looks at exactly these files, in order.
    explicit LazyCalendarWriter(const QStringList &candidates);
    ~LazyCalendarWriter() override;

    CalendarExport::Result exportWeek(const Week &week, const CalendarExport::Options &options) override;

    // The files the module is looked for at, for the running program.
    static QStringList defaultCandidates();
    // The file loaded, once an export has loaded it.
    QString loadedFile() const;

private:
    ProgramModule m_module;
    bool m_created = false;
    std::unique_ptr<CalendarWriter> m_writer;
    QString m_failure;
};
