#pragma once

#include "model/DaySchedule.h"

#include <QObject>
#include <QString>

class Clock;
class ConsoleLog;
class SettingsStore;

// Holds the week, loads it at creation (or installs and saves the default week),
// and replaces one whole day at a time, saving the whole week at once.
class ScheduleStore : public QObject
{
    Q_OBJECT
public:
    static inline const QString saveKey = QStringLiteral("weekly_schedule_v1");

    // unreadableCopiesDir: where the bytes of a stored week that cannot be read
    // are kept before the default week replaces them.
    ScheduleStore(SettingsStore &settings, ConsoleLog &log, Clock &clock, QString unreadableCopiesDir,
                  QObject *parent = nullptr);

    const Week &schedules() const { return m_schedules; }

    // Replaces the first day whose dayOfWeek equals `dayOfWeek`, then saves.
    // An unknown day is ignored: nothing changes, nothing is saved.
    void updateSchedule(qint64 dayOfWeek, const DaySchedule &newSchedule);

Q_SIGNALS:
    void schedulesAboutToChange(); // before every change takes effect
    void schedulesChanged();       // after it, once per change

private:
    void loadSchedules();
    void saveSchedules();
    Week createDefaultSchedules() const;
    void keepUnreadableCopy(const QByteArray &bytes);
    void assign(Week week);

    SettingsStore &m_settings;
    ConsoleLog &m_log;
    Clock &m_clock;
    QString m_unreadableCopiesDir;
    Week m_schedules;
};
