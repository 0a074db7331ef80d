#pragma once

#include "model/DaySchedule.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class CalendarWriter;
class Clock;
class ConsoleLog;
class SchoolLifeStore;
class WeekEditHistory;

// Giving the week to a classmate and taking theirs, and the week for a
// calendar app: what the Настройки sheet's buttons and `korvalo FILE` do.
// A shared file replaces the week only after the pupil says so; the week it
// replaces is kept first as a timestamped copy beside the unreadable ones, and
// the replacement is an edit like any other, which undo takes back.
// A file is read only when it is a regular file of at most 16 MiB
// (HandedFile), and taken only when it is a week an editor could have made
// (SharedWeek::read); a refused file leaves the week, and any question already
// asked about another file, as they were.
class WeekSharing : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool askingToReplace READ askingToReplace NOTIFY pendingChanged)
    Q_PROPERTY(QString pendingSummary READ pendingSummary NOTIFY pendingChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool messageIsProblem READ messageIsProblem NOTIFY messageChanged)
    Q_PROPERTY(QString exportFrom READ exportFrom CONSTANT)
    Q_PROPERTY(QString exportUntil READ exportUntil CONSTANT)

public:
    // `edits` takes a replaced week as one undoable edit; `calendar` makes the calendar files.
    WeekSharing(WeekEditHistory &edits, const SchoolLifeStore &schoolLife, const Clock &clock, ConsoleLog &log,
                CalendarWriter &calendar, QString copiesDir, QObject *parent = nullptr);

    bool askingToReplace() const { return m_pending.has_value(); }
    QString pendingSummary() const { return m_pendingSummary; }
    // The last outcome in words, for the sheet to show.
    QString message() const { return m_message; }
    // Whether the message says something failed or was refused.
    bool messageIsProblem() const { return m_messageIsProblem; }
    // The default export range as YYYY-MM-DD, for the editable fields.
    QString exportFrom() const;
    QString exportUntil() const;

    // Writes the week to `file` (".korvalo-week.json" added when missing).
    Q_INVOKABLE bool shareWeek(const QUrl &file);
    // Reads a shared week and asks to replace the current one with it; a
    // file that does not read as a week is refused and nothing changes.
    Q_INVOKABLE bool openWeek(const QUrl &file);
    // The path as the file system's bytes (a name need not be UTF-8).
    bool openWeekFile(const QByteArray &nativePath);
    bool openWeekFile(const QString &path);
    // Replaces the week with the one asked about, after keeping the current one.
    Q_INVOKABLE bool confirmReplace();
    Q_INVOKABLE void cancelReplace();
    // Why the dates as typed (read as DateText reads them) cannot be exported,
    // as a sentence for beside the field ("" when they can): not ДД.ММ.ГГГГ,
    // the end before the start, or a range calendars do not read (see
    // ExportRanges::check).
    Q_INVOKABLE QString exportRangeProblem(const QString &from, const QString &until) const;
    // The field that problem is in: "from" (unreadable, or before the dates
    // calendars read), "until" (anything else), "" when there is none.
    Q_INVOKABLE QString exportRangeProblemField(const QString &from, const QString &until) const;
    // The week's lessons as an iCalendar file for the dates given.
    Q_INVOKABLE bool exportCalendar(const QUrl &file, const QString &from, const QString &until,
                                    bool includeBreaks = false);

Q_SIGNALS:
    void pendingChanged();
    void messageChanged();

private:
    void setMessage(const QString &message, bool isProblem);
    // `logLine` names the file.
    bool refuseFile(const QString &reason, const QString &logLine);

    WeekEditHistory &m_edits;
    const SchoolLifeStore &m_schoolLife;
    const Clock &m_clock;
    ConsoleLog &m_log;
    CalendarWriter &m_calendar;
    QString m_copiesDir;
    std::optional<Week> m_pending;
    QString m_pendingSummary;
    QString m_message;
    bool m_messageIsProblem = false;
};
