/*
 * Turns an export request into a written iCalendar file and returns "" on success or one line
 * saying why not. The date range starts as the default for today's local date, and --from or
 * --until replace its bounds. The week and the days off are then read from the settings, and the
 * writer builds the text, which is written to the file in one step at the end. Each failing step
 * returns at once, so the file is touched only after every earlier check has passed.
 */
#include "CalendarExportCommand.h"

#include "export/CalendarWriter.h"
#include "model/Calendar.h"
#include "model/ScheduleStore.h"
#include "model/SchoolLifeStore.h"
#include "platform/ConsoleLog.h"
#include "platform/SettingsStore.h"
#include "platform/WholeFileWrite.h"

QString exportCalendarFile(const CalendarExportRequest &request, const SettingsStore &settings, Instant now,
                           CalendarWriter &calendar, ConsoleLog &log)
{
    // Without a local date there is no default range, so a clock failure ends the export before
    // any option is read.
    const std::optional<QDate> today = Calendar::localDate(now);
    if (!today)
        return QStringLiteral("the clock gives no usable date");
    ExportRange range = ExportRanges::defaultRange(*today);
    // Empty text leaves `into` untouched, so an omitted --from or --until keeps the default bound.
    // Text that is given must parse, or the reply names the option and the text.
    const auto readDate = [](const QString &option, const QString &text, QDate &into) {
        if (text.isEmpty())
            return QString();
        const std::optional<QDate> date = ExportRanges::parseDate(text);
        if (!date)
            return QStringLiteral("%1 takes a date as YYYY-MM-DD, not '%2'").arg(option, text);
        into = *date;
        return QString();
    };
    // --from is checked first, so when both dates are malformed only the --from line is reported.
    if (QString problem = readDate(QStringLiteral("--from"), request.from, range.from); !problem.isEmpty())
        return problem;
    if (QString problem = readDate(QStringLiteral("--until"), request.until, range.until); !problem.isEmpty())
        return problem;

    QString problem;
    // storedWeek fills `problem` when it gives no week, and that text is returned as it is.
    const std::optional<Week> week = ScheduleStore::storedWeek(settings, problem);
    if (!week)
        return problem;

    const QList<SchoolLife::DaysOffRange> storedDaysOff = SchoolLifeStore::storedSettings(settings).daysOff;
    const CalendarExport::Result made = calendar.exportWeek(
        *week,
        CalendarExport::Options{range, request.includeBreaks,
                                SchoolLife::datesOff(storedDaysOff, range.from, range.until), now});
    if (!made.text)
        return made.error;
    if (!made.warning.isEmpty())
        log.line(made.warning);
    // The text carried by writeWholeFile's result becomes this function's answer.
    return writeWholeFile(request.path, *made.text).text;
}
