#include "model/ScheduleStore.h"

#include "model/Calendar.h"
#include "model/ScheduleJson.h"
#include "platform/Clock.h"
#include "platform/DirectorySync.h"
#include "platform/ConsoleLog.h"
#include "platform/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

#include <unistd.h>

namespace {

// "20261212T224200Z" for the clock's now; a clock that gives no usable instant
// still gets a name, so the copy is never skipped for want of one.
QString timestampText(Instant now)
{
    if (!now.isFinite())
        return QStringLiteral("undated");
    const double millis = std::floor(now.unixSeconds() * 1000.0);
    if (!(std::abs(millis) < 8.64e18))
        return QStringLiteral("undated");
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(qint64(millis), QTimeZone::utc());
    if (!time.isValid())
        return QStringLiteral("undated");
    return time.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

} // namespace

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
    const auto failed = [this](const QString &reason) {
        m_log.line(QStringLiteral("Failed to keep a copy of unreadable schedules: ") + reason);
    };
    QDir dir(m_unreadableCopiesDir);
    if (m_unreadableCopiesDir.isEmpty() || !dir.mkpath(QStringLiteral("."))) {
        failed(QStringLiteral("cannot create the folder \"%1\"").arg(m_unreadableCopiesDir));
        return;
    }
    const QString stem = QStringLiteral("week-") + timestampText(m_clock.now());
    // NewOnly creates the file or fails if the name is taken, so an earlier copy
    // is never overwritten, not even by another instance racing for the same name.
    for (int counter = 1; counter < 10000; ++counter) {
        const QString name = counter == 1 ? stem + QStringLiteral(".json")
                                          : stem + QStringLiteral("-%1.json").arg(counter);
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue;
            failed(file.fileName() + QStringLiteral(": ") + file.errorString());
            return;
        }
        const bool written = file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
        file.close();
        if (!written) {
            failed(file.fileName() + QStringLiteral(": ") + file.errorString());
            file.remove(); // a partial copy would pass for the whole
            return;
        }
        // The copy must be on disk before the default week replaces the original.
        syncDirectory(dir.absolutePath());
        return;
    }
    failed(QStringLiteral("no free file name for \"%1\" in \"%2\"").arg(stem, m_unreadableCopiesDir));
}

void ScheduleStore::assign(Week week)
{
    Q_EMIT schedulesAboutToChange();
    m_schedules = std::move(week);
    Q_EMIT schedulesChanged();
}
