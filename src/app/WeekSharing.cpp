/*
 * Shares a week as a file, takes a shared one in, and exports the week as a calendar file,
 * reporting each outcome through setMessage as one text plus a problem flag for the sheet. Opening
 * a file only reads and checks it, holding the week in m_pending with its summary; confirmReplace
 * keeps a copy of the current week first and then hands the pending one to the edit history as an
 * undoable step, while cancelReplace just drops it. The export range is judged by two helpers over
 * the same ExportRanges::check, one giving the words and one the field they belong beside.
 */
#include "app/WeekSharing.h"

#include "app/DateText.h"
#include "app/WeekEditHistory.h"
#include "export/CalendarWriter.h"
#include "model/Calendar.h"
#include "model/SchoolLifeStore.h"
#include "model/SharedWeek.h"
#include "platform/Clock.h"
#include "platform/ConsoleLog.h"
#include "platform/HandedFile.h"
#include "platform/KeptCopy.h"
#include "platform/WholeFileWrite.h"

#include <QFile>

namespace {

QString localPath(const QUrl &file)
{
    // A URL that is not a local file is used as its own text.
    return file.isLocalFile() ? file.toLocalFile() : file.toString();
}

} // namespace

WeekSharing::WeekSharing(WeekEditHistory &edits, const SchoolLifeStore &schoolLife, const Clock &clock, ConsoleLog &log,
                         CalendarWriter &calendar, QString copiesDir, QObject *parent)
    : QObject(parent)
    , m_edits(edits)
    , m_schoolLife(schoolLife)
    , m_clock(clock)
    , m_log(log)
    , m_calendar(calendar)
    , m_copiesDir(std::move(copiesDir))
{
}

QString WeekSharing::exportFrom() const
{
    // When the clock's time gives no local date, the system's current date stands in as today.
    const QDate today = Calendar::localDate(m_clock.now()).value_or(QDate::currentDate());
    return DateText::shown(ExportRanges::defaultRange(today).from);
}

QString WeekSharing::exportUntil() const
{
    const QDate today = Calendar::localDate(m_clock.now()).value_or(QDate::currentDate());
    return DateText::shown(ExportRanges::defaultRange(today).until);
}

bool WeekSharing::shareWeek(const QUrl &file)
{
    QString path = localPath(file);
    // "week" becomes "week" plus the suffix; a name already ending in it is left as it is.
    if (!path.endsWith(SharedWeek::fileSuffix))
        path += SharedWeek::fileSuffix;
    const std::optional<QByteArray> bytes = SharedWeek::write(m_edits.week());
    // An empty problem means the file was written; a week that cannot be encoded is never written
    // at all.
    const QString problem
        = bytes ? writeWholeFile(path, *bytes).russianText : QStringLiteral("the week cannot be written");
    setMessage(problem.isEmpty() ? QStringLiteral("Неделя сохранена: ") + path
                                 : QStringLiteral("Не удалось сохранить неделю: ") + problem,
               !problem.isEmpty());
    return problem.isEmpty();
}

bool WeekSharing::openWeek(const QUrl &file)
{
    // A URL that is not a local file is refused before anything is read.
    if (!file.isLocalFile())
        return refuseFile(QStringLiteral("это не файл на этом компьютере"),
                          file.toString() + QStringLiteral(": not a local file"));
    return openWeekFile(HandedFile::nativePath(file));
}

bool WeekSharing::openWeekFile(const QString &path)
{
    // Converts the text path to the file system's bytes and goes the same way as a path given in
    // bytes.
    return openWeekFile(QFile::encodeName(path));
}

bool WeekSharing::openWeekFile(const QByteArray &nativePath)
{
    // Read here, on the caller's thread: only a regular file of at most 16 MiB
    // is read, which takes milliseconds and cannot wait on anything.
    const HandedFile::ReadResult file = HandedFile::read(nativePath);
    if (!file.bytes)
        return refuseFile(file.reason, file.logReason);
    SharedWeek::ReadResult read = SharedWeek::read(*file.bytes);
    // The log line names the path as the file system gave it, with the reason the week was
    // refused.
    if (!read.week)
        return refuseFile(read.error, QString::fromLocal8Bit(nativePath) + QStringLiteral(": ") + read.error);
    // The summary is taken before the week is moved out of the result; a newer file simply
    // replaces a question already open.
    m_pendingSummary = SharedWeek::summary(*read.week);
    m_pending = std::move(read.week);
    // Clears any earlier outcome so the sheet shows only the question.
    setMessage(QString(), false);
    Q_EMIT pendingChanged();
    return true;
}

bool WeekSharing::refuseFile(const QString &reason, const QString &logLine)
{
    // A question already asked about another file stays: this file changes nothing.
    m_log.line(QStringLiteral("Not opening a shared week: ") + logLine);
    setMessage(QStringLiteral("Файл не читается как неделя: ") + reason, true);
    return false;
}

bool WeekSharing::confirmReplace()
{
    if (!m_pending)
        return false;
    // If the current week cannot be encoded or its copy not kept, the week is not replaced and the
    // question stays open, so the pupil may try again.
    const std::optional<QByteArray> current = SharedWeek::write(m_edits.week());
    const KeptCopyResult copy = current
        ? keepCopy(m_copiesDir, QStringLiteral("week-replaced"), QStringLiteral(".json"), *current, m_clock.now())
        : KeptCopyResult{QString(), QStringLiteral("the week cannot be written")};
    if (!copy.kept()) {
        setMessage(QStringLiteral("Расписание не заменено: не удалось сохранить прежнее (%1)").arg(copy.error), true);
        return false;
    }
    // The question is closed before the edit is applied, so pendingChanged goes out ahead of the
    // history's signals.
    Week week = std::move(*m_pending);
    m_pending.reset();
    m_pendingSummary.clear();
    Q_EMIT pendingChanged();
    // The label has dayOfWeek -1 for the whole week and an empty join key, so the replacement is
    // always a step of its own.
    m_edits.apply(std::move(week), {QStringLiteral("Неделя заменена"), -1});
    setMessage(QStringLiteral("Расписание заменено; прежнее сохранено: ") + copy.path, false);
    return true;
}

void WeekSharing::cancelReplace()
{
    if (!m_pending)
        return;
    m_pending.reset();
    m_pendingSummary.clear();
    Q_EMIT pendingChanged();
}

namespace {

// What is wrong with the dates, to follow "Не удалось экспортировать: ".
QString rangeProblemText(const std::optional<QDate> &first, const std::optional<QDate> &last)
{
    // Either date unreadable gives the format hint.
    if (!first || !last)
        return QStringLiteral("даты пишутся как ДД.ММ.ГГГГ");
    switch (ExportRanges::check(ExportRange{*first, *last})) {
    case ExportRanges::RangeCheck::Fine: return QString();
    case ExportRanges::RangeCheck::InvalidDate: return QStringLiteral("даты пишутся как ДД.ММ.ГГГГ");
    case ExportRanges::RangeCheck::EndsBeforeStart: return QStringLiteral("дата конца раньше даты начала");
    case ExportRanges::RangeCheck::StartsTooEarly:
        return QStringLiteral("календари читают даты не раньше ") + DateText::shown(ExportRanges::earliestDate());
    case ExportRanges::RangeCheck::EndsTooLate:
        return QStringLiteral("календари читают даты не позже ") + DateText::shown(ExportRanges::latestDate());
    case ExportRanges::RangeCheck::TooLong:
        return QStringLiteral("не больше %1 лет за один раз").arg(ExportRanges::maxYears);
    }
    // Reached only for a value outside the listed cases; it counts as no problem.
    return QString();
}

// The field that holds what is wrong: "from", "until", or "" when nothing is.
QString rangeProblemField(const std::optional<QDate> &first, const std::optional<QDate> &last)
{
    // The start is looked at first, so when both dates are unreadable the field is "from".
    if (!first)
        return QStringLiteral("from");
    if (!last)
        return QStringLiteral("until");
    switch (ExportRanges::check(ExportRange{*first, *last})) {
    case ExportRanges::RangeCheck::Fine: return QString();
    case ExportRanges::RangeCheck::StartsTooEarly: return QStringLiteral("from");
    case ExportRanges::RangeCheck::InvalidDate:
    case ExportRanges::RangeCheck::EndsBeforeStart:
    case ExportRanges::RangeCheck::EndsTooLate:
    case ExportRanges::RangeCheck::TooLong: return QStringLiteral("until");
    }
    return QString();
}

} // namespace

QString WeekSharing::exportRangeProblemField(const QString &from, const QString &until) const
{
    return rangeProblemField(DateText::parse(from), DateText::parse(until));
}

QString WeekSharing::exportRangeProblem(const QString &from, const QString &until) const
{
    const QString problem = rangeProblemText(DateText::parse(from), DateText::parse(until));
    // The text is worded to follow a prefix, so it is capitalised to stand alone: "дата конца
    // раньше даты начала" becomes "Дата конца раньше даты начала".
    return problem.isEmpty() ? problem : problem.front().toUpper() + problem.mid(1);
}

bool WeekSharing::exportCalendar(const QUrl &file, const QString &from, const QString &until, bool includeBreaks)
{
    const std::optional<QDate> first = DateText::parse(from);
    const std::optional<QDate> last = DateText::parse(until);
    QString problem = rangeProblemText(first, last);
    QString warning;
    // Only a range that passed the check is exported; otherwise the problem text is the message.
    if (problem.isEmpty()) {
        // The days off are left out of the events; the bell offset is not
        // applied: a calendar shows the timetable.
        const QList<QDate> daysOff = SchoolLife::datesOff(m_schoolLife.settings().daysOff, *first, *last);
        const CalendarExport::Result calendar = m_calendar.exportWeek(
            m_edits.week(), CalendarExport::Options{ExportRange{*first, *last}, includeBreaks, daysOff, m_clock.now()});
        // A calendar the writer could not make reports its own error and no file is written.
        problem = calendar.text ? writeWholeFile(localPath(file), *calendar.text).russianText : calendar.error;
        if (!calendar.warning.isEmpty())
            warning = QStringLiteral(" (часовой пояс системы не известен — время записано в UTC)");
    }
    setMessage(problem.isEmpty() ? QStringLiteral("Календарь сохранён: ") + localPath(file) + warning
                                 : QStringLiteral("Не удалось экспортировать: ") + problem,
               !problem.isEmpty());
    return problem.isEmpty();
}

void WeekSharing::setMessage(const QString &message, bool isProblem)
{
    // An unchanged message and flag emit nothing, so the sheet is not redrawn for the same
    // outcome.
    if (m_message == message && m_messageIsProblem == isProblem)
        return;
    m_message = message;
    m_messageIsProblem = isProblem;
    Q_EMIT messageChanged();
}
