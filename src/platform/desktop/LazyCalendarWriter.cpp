/*
 * Loads the calendar module on the first export and hands each export to the writer that the
 * module's entry point creates. The load is tried once. Its failure text is kept and returned in
 * the Result of every export after that.
 */
#include "platform/desktop/LazyCalendarWriter.h"

#include "export/CalendarModuleEntry.h"

LazyCalendarWriter::LazyCalendarWriter()
    : LazyCalendarWriter(defaultCandidates())
{
}

LazyCalendarWriter::LazyCalendarWriter(const QStringList &candidates)
    : m_module(candidates,
               {calendarModuleEntryName, QStringLiteral("the calendar module"),
                QStringLiteral("not a calendar module of this program")})
{
}

LazyCalendarWriter::~LazyCalendarWriter() = default;

QStringList LazyCalendarWriter::defaultCandidates()
{
    return ProgramModule::defaultCandidates(QStringLiteral(KORVALO_CALENDAR_MODULE_FILE));
}

QString LazyCalendarWriter::loadedFile() const
{
    // Stays empty unless a writer was made, even when the module file itself was loaded.
    return m_writer ? m_module.loadedFile() : QString();
}

CalendarExport::Result LazyCalendarWriter::exportWeek(const Week &week, const CalendarExport::Options &options)
{
    if (!m_created) {
        // Marked before trying, so an export after a failure does not attempt the load again.
        m_created = true;
        if (const auto create = reinterpret_cast<CalendarModuleEntry>(m_module.entryPoint())) {
            m_writer.reset(create());
            if (!m_writer)
                m_failure = QStringLiteral("the calendar module could not be loaded (") + m_module.loadedFile()
                    + QStringLiteral(": the calendar module made no writer)");
        } else {
            m_failure = m_module.failure();
        }
    }
    if (!m_writer)
        return CalendarExport::Result{std::nullopt, m_failure, QString()};
    return m_writer->exportWeek(week, options);
}
