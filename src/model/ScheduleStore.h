#pragma once

#include "model/DaySchedule.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

class Clock;
class ConsoleLog;
class SettingsStore;

// Holds the week, loads it at creation (or installs and saves the default week),
// and replaces one whole day at a time, saving the whole week at once.
//
// Stored bytes are never overwritten unless they are safe: the week the store
// itself last read or wrote, or bytes it has first kept as a file of their own
// in the copies folder.
// - Bytes that do not decode are kept as week-<time>.json. Until that copy
//   exists the store works on the default week in memory and leaves the stored
//   bytes alone; every save tries the copy again and, while it still cannot be
//   made, is refused with one console line (the edit stays in memory).
// - A stored week that another program wrote and the store has not loaded is
//   kept as week-replaced-<time>.json before a save goes over it (one console
//   line); the save is refused, as above, when that copy cannot be made.
// So nothing stored is lost, and the latest edit is what the settings hold.
class ScheduleStore : public QObject
{
    Q_OBJECT
public:
    static inline const QString saveKey = QStringLiteral("weekly_schedule_v1");

    // copiesDir: where stored bytes are kept before the store writes over them.
    ScheduleStore(SettingsStore &settings, ConsoleLog &log, Clock &clock, QString copiesDir, QObject *parent = nullptr);

    const Week &schedules() const { return m_schedules; }

    // The week as stored, for a reader that must not write (korvalo --status,
    // --export-ics): no week stored yet is the empty week the app starts
    // with; absent, with `error` saying why, when the stored one cannot be read.
    static std::optional<Week> storedWeek(const SettingsStore &settings, QString &error);

    // Replaces the first day whose dayOfWeek equals `dayOfWeek`, then saves.
    // An unknown day is ignored: nothing changes, nothing is saved.
    void updateSchedule(qint64 dayOfWeek, const DaySchedule &newSchedule);

    // Replaces the whole week (an imported one), then saves.
    void replaceWeek(Week week);

    // True while the week in memory holds an edit the settings do not.
    bool hasUnsavedChange() const { return m_unsavedChange; }

public Q_SLOTS:
    // Looks at the stored week again, after the settings may have changed from
    // outside (another instance, a sync tool, a hand edit; the store's own
    // saves are recognised and change nothing). A changed readable week is
    // loaded unless the app holds an unsaved edit, which then wins at its next
    // save, with the outside week kept as a copy first. A changed unreadable
    // one is kept as a copy and the week in memory is saved over it.
    void reloadIfChangedOutside();

Q_SIGNALS:
    void schedulesAboutToChange(); // before every change takes effect
    void schedulesChanged(); // after it, once per change

private:
    void loadSchedules();
    // Saves the week in memory, first keeping the stored bytes when they are
    // not safe; false when the settings do not hold the week afterwards.
    bool saveSchedules();
    // The stored bytes are not safe to overwrite: keeps them; false (with one
    // console line) when that is impossible.
    bool keepStoredBytes(const QByteArray &current);
    // Read or written: these are the bytes the settings hold, as far as the store knows.
    void noteStored(std::optional<QByteArray> bytes, bool safe);
    Week createDefaultSchedules() const;
    // Logs the decode failure and keeps the bytes; false when the copy failed.
    bool keepUnreadable(const QByteArray &bytes, const QString &decodeError);
    void assign(Week week);

    SettingsStore &m_settings;
    ConsoleLog &m_log;
    Clock &m_clock;
    QString m_copiesDir;
    Week m_schedules;

    // The stored bytes as the store last read or wrote them (absent: no week stored).
    std::optional<QByteArray> m_lastStored;
    // Whether those bytes are safe to overwrite: written by the store, a week it
    // loaded, or kept as a copy. False for unreadable bytes no copy holds yet.
    bool m_lastStoredSafe = true;
    bool m_unsavedChange = false;
};
