/*
 * Keeps the week in memory in step with the bytes the settings hold under saveKey: it decodes them
 * with ScheduleJson when constructed and on reloadIfChangedOutside, and encodes and writes the
 * whole week after every change. m_lastStored and m_lastStoredSafe record the bytes the store last
 * read or wrote and whether they may be overwritten. saveSchedules compares the bytes stored now
 * with that record and, through keepStoredBytes, copies unknown or unreadable bytes into the
 * copies folder before writing. Each change to m_schedules is bracketed by schedulesAboutToChange
 * and schedulesChanged, and m_unsavedChange records whether the save that followed it was refused
 * or failed.
 */
#include "model/ScheduleStore.h"

#include "model/Calendar.h"
#include "model/ScheduleJson.h"
#include "platform/Clock.h"
#include "platform/ConsoleLog.h"
#include "platform/KeptCopy.h"
#include "platform/SettingsStore.h"

#include <algorithm>

// Static and read-only: it reads saveKey and touches no store instance. No bytes gives the empty
// week, not the default week that loadSchedules installs, and leaves error as it was.
std::optional<Week> ScheduleStore::storedWeek(const SettingsStore &settings, QString &error)
{
    const std::optional<QByteArray> bytes = settings.data(saveKey);
    if (!bytes)
        return Week();
    ScheduleJson::DecodeResult decoded = ScheduleJson::decodeWeek(*bytes);
    // error is written only when decoding fails; on success the caller's text stays untouched.
    if (!decoded.week)
        error = QStringLiteral("the stored week cannot be read: ") + decoded.error;
    return std::move(decoded.week);
}

ScheduleStore::ScheduleStore(SettingsStore &settings, ConsoleLog &log, Clock &clock, QString copiesDir, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_log(log)
    , m_clock(clock)
    , m_copiesDir(std::move(copiesDir))
{
    // Signals emitted while loading reach no receiver, since nothing can connect to the object
    // before the constructor returns.
    loadSchedules();
}

void ScheduleStore::updateSchedule(qint64 dayOfWeek, const DaySchedule &newSchedule)
{
    // Only the first matching day is replaced when several share a dayOfWeek.
    const auto it = std::find_if(m_schedules.cbegin(), m_schedules.cend(),
                                 [dayOfWeek](const DaySchedule &day) { return day.dayOfWeek == dayOfWeek; });
    if (it == m_schedules.cend())
        return;
    // The const iterator becomes an index before the non-const write, which may detach the shared
    // list and leave the iterator on the old data.
    const qsizetype position = it - m_schedules.cbegin();
    Q_EMIT schedulesAboutToChange();
    m_schedules[position] = newSchedule;
    Q_EMIT schedulesChanged();
    m_unsavedChange = !saveSchedules();
}

void ScheduleStore::reloadIfChangedOutside()
{
    const std::optional<QByteArray> stored = m_settings.data(saveKey);
    // The store's own saves set m_lastStored to exactly the bytes written, so they compare equal
    // here; both absent also counts as unchanged.
    if (stored == m_lastStored)
        return;
    if (!stored) {
        // Nothing else holds the week in memory any more: store it again.
        m_log.line(
            QStringLiteral("Schedules were removed from the settings from outside; saving the week in memory again"));
        // Recording the absence lets a later call that still finds nothing return at the
        // comparison instead of logging again.
        noteStored(std::nullopt, true);
        m_unsavedChange = !saveSchedules();
        return;
    }
    // m_lastStored keeps the older bytes, so the next save sees a difference and copies this week
    // as week-replaced before writing.
    if (m_unsavedChange)
        return; // the edit in memory wins; its next save keeps this week first
    ScheduleJson::DecodeResult decoded = ScheduleJson::decodeWeek(*stored);
    if (decoded.week) {
        noteStored(stored, true);
        // An equal week is not assigned, so views get no change signals for it.
        if (*decoded.week != m_schedules)
            assign(std::move(*decoded.week));
        return;
    }
    // Unreadable bytes from outside: the week in memory stays, and goes over
    // them only once they are kept.
    const bool kept = keepUnreadable(*stored, decoded.error);
    // An uncopied week is noted as unsafe, so every later save first retries the copy. When the
    // copy fails, the short-circuit skips saving and the change counts as unsaved.
    noteStored(stored, kept);
    m_unsavedChange = !kept || !saveSchedules();
}

void ScheduleStore::replaceWeek(Week week)
{
    assign(std::move(week));
    m_unsavedChange = !saveSchedules();
}

void ScheduleStore::loadSchedules()
{
    const std::optional<QByteArray> stored = m_settings.data(saveKey);
    // Nothing stored counts as safe: there is nothing to lose.
    bool storedSafe = true;
    if (stored) {
        ScheduleJson::DecodeResult decoded = ScheduleJson::decodeWeek(*stored);
        if (decoded.week) {
            noteStored(stored, true);
            assign(std::move(*decoded.week));
            return;
        }
        storedSafe = keepUnreadable(*stored, decoded.error);
    }
    noteStored(stored, storedSafe);
    assign(createDefaultSchedules());
    // Unreadable bytes that no copy holds stay as they are; the first save
    // that manages to copy them goes over them.
    if (storedSafe)
        saveSchedules();
}

bool ScheduleStore::saveSchedules()
{
    const ScheduleJson::EncodeResult encoded = ScheduleJson::encodeWeek(m_schedules);
    if (!encoded.bytes) {
        m_log.line(QStringLiteral("Failed to encode schedules: ") + encoded.error);
        return false;
    }
    const std::optional<QByteArray> current = m_settings.data(saveKey);
    // A copy is needed only when stored bytes exist and differ from those about to be written;
    // another program writing the identical week causes no copy.
    if (current && *current != *encoded.bytes && !keepStoredBytes(*current))
        return false;
    // A failed write is reported by the settings store itself and leaves the
    // stored value as it was.
    if (!m_settings.setData(saveKey, *encoded.bytes))
        return false;
    // Noting the written bytes lets reloadIfChangedOutside recognise this save as the store's own.
    noteStored(encoded.bytes, true);
    return true;
}

bool ScheduleStore::keepStoredBytes(const QByteArray &current)
{
    if (current == m_lastStored) {
        if (m_lastStoredSafe)
            return true;
        // Unreadable bytes whose copy failed before: try again.
        const KeptCopyResult copy
            = keepCopy(m_copiesDir, QStringLiteral("week"), QStringLiteral(".json"), current, m_clock.now());
        if (!copy.kept()) {
            m_log.line(
                QStringLiteral("Not saving schedules over the unreadable stored week, which could not be copied: ")
                + copy.error);
            return false;
        }
        // Marked safe, so later saves over these same bytes copy nothing again.
        m_lastStoredSafe = true;
        return true;
    }
    // Written by someone else since the store last read or wrote the settings.
    const KeptCopyResult copy
        = keepCopy(m_copiesDir, QStringLiteral("week-replaced"), QStringLiteral(".json"), current, m_clock.now());
    if (!copy.kept()) {
        m_log.line(
            QStringLiteral("Not saving schedules over the week changed from outside, which could not be copied: ")
            + copy.error);
        return false;
    }
    m_log.line(QStringLiteral("Kept the schedules changed from outside as ") + copy.path);
    return true;
}

void ScheduleStore::noteStored(std::optional<QByteArray> bytes, bool safe)
{
    m_lastStored = std::move(bytes);
    m_lastStoredSafe = safe;
}

Week ScheduleStore::createDefaultSchedules() const
{
    // Without a default first bell from Calendar, the current instant is used.
    const Instant firstBell = Calendar::defaultFirstBell().value_or(m_clock.now());
    Week week;
    // Days 0 to 4 give five days, each with no items and one shared first bell.
    for (qint64 day = 0; day <= 4; ++day)
        week.append(DaySchedule{day, firstBell, {}});
    return week;
}

bool ScheduleStore::keepUnreadable(const QByteArray &bytes, const QString &decodeError)
{
    m_log.line(QStringLiteral("Failed to decode schedules: ") + decodeError);
    const KeptCopyResult copy
        = keepCopy(m_copiesDir, QStringLiteral("week"), QStringLiteral(".json"), bytes, m_clock.now());
    if (!copy.kept())
        m_log.line(QStringLiteral("Failed to keep a copy of unreadable schedules: ") + copy.error);
    return copy.kept();
}

void ScheduleStore::assign(Week week)
{
    Q_EMIT schedulesAboutToChange();
    m_schedules = std::move(week);
    Q_EMIT schedulesChanged();
}
