#include "model/ScheduleStore.h"

#include "model/Calendar.h"
#include "model/ScheduleJson.h"
#include "platform/Clock.h"
#include "platform/ConsoleLog.h"
#include "platform/KeptCopy.h"
#include "platform/SettingsStore.h"

#include <algorithm>

ScheduleStore::ScheduleStore(SettingsStore &settings, ConsoleLog &log, Clock &clock, QString unreadableCopiesDir,
                             QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_log(log)
    , m_clock(clock)
    , m_unreadableCopiesDir(std::move(unreadableCopiesDir))
{
    loadSchedules();
}

void ScheduleStore::updateSchedule(qint64 dayOfWeek, const DaySchedule &newSchedule)
{
    const auto it = std::find_if(m_schedules.cbegin(), m_schedules.cend(),
                                 [dayOfWeek](const DaySchedule &day) { return day.dayOfWeek == dayOfWeek; });
    if (it == m_schedules.cend())
        return;
    const qsizetype position = it - m_schedules.cbegin();
    Q_EMIT schedulesAboutToChange();
    m_schedules[position] = newSchedule;
    Q_EMIT schedulesChanged();
    saveSchedules();
}

void ScheduleStore::loadSchedules()
{
    if (const std::optional<QByteArray> stored = m_settings.data(saveKey)) {
        ScheduleJson::DecodeResult decoded = ScheduleJson::decodeWeek(*stored);
        if (decoded.week) {
            assign(std::move(*decoded.week));
            return;
        }
        m_log.line(QStringLiteral("Failed to decode schedules: ") + decoded.error);
        // The default week is about to overwrite these bytes; keep them first so
        // a week that a newer or damaged build could not read is not lost.
        keepUnreadableCopy(*stored);
    }
    assign(createDefaultSchedules());
    saveSchedules();
}

void ScheduleStore::saveSchedules()
{
    const ScheduleJson::EncodeResult encoded = ScheduleJson::encodeWeek(m_schedules);
    if (!encoded.bytes) {
        m_log.line(QStringLiteral("Failed to encode schedules: ") + encoded.error);
        return;
    }
    // A failed write is reported by the settings store itself; the week in
    // memory keeps the change either way.
    m_settings.setData(saveKey, *encoded.bytes);
}

Week ScheduleStore::createDefaultSchedules() const
{
    const Instant firstBell = Calendar::defaultFirstBell().value_or(m_clock.now());
    Week week;
    for (qint64 day = 0; day <= 4; ++day)
        week.append(DaySchedule{day, firstBell, {}});
    return week;
}

void ScheduleStore::keepUnreadableCopy(const QByteArray &bytes)
{
    const KeptCopyResult copy
        = keepCopy(m_unreadableCopiesDir, QStringLiteral("week"), QStringLiteral(".json"), bytes, m_clock.now());
    if (!copy.kept())
        m_log.line(QStringLiteral("Failed to keep a copy of unreadable schedules: ") + copy.error);
}

void ScheduleStore::assign(Week week)
{
    Q_EMIT schedulesAboutToChange();
    m_schedules = std::move(week);
    Q_EMIT schedulesChanged();
}
