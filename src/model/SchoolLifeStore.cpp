#include "model/SchoolLifeStore.h"

#include "model/SchoolLifeJson.h"
#include "platform/Clock.h"
#include "platform/ConsoleLog.h"
#include "platform/KeptCopy.h"
#include "platform/SettingsStore.h"

#include <algorithm>

using namespace SchoolLife;

SchoolLifeStore::SchoolLifeStore(SettingsStore &settings, ConsoleLog &log, Clock &clock, QString copiesDir,
                                 QObject *parent)
    : QObject(parent)
    , m_store(settings)
    , m_log(log)
    , m_clock(clock)
    , m_copiesDir(std::move(copiesDir))
{
    load();
}

void SchoolLifeStore::load()
{
    if (const std::optional<QString> text = m_store.string(bellOffsetKey)) {
        const std::optional<qint64> seconds = SchoolLifeJson::decodeInteger(*text);
        if (seconds && isValidBellOffset(*seconds))
            m_settings.bellOffsetSeconds = int(*seconds);
        else
            m_log.line(QStringLiteral("Ignoring an unreadable bell offset: ") + *text);
    }
    if (const std::optional<QString> text = m_store.string(reminderKey)) {
        const std::optional<qint64> minutes = SchoolLifeJson::decodeInteger(*text);
        if (minutes && isValidReminder(*minutes))
            m_settings.lessonReminderMinutes = int(*minutes);
        else
            m_log.line(QStringLiteral("Ignoring an unreadable lesson reminder: ") + *text);
    }
    if (const std::optional<QByteArray> bytes = m_store.data(todayOverrideKey)) {
        auto decoded = SchoolLifeJson::decodeTodayOverride(*bytes);
        if (decoded.value) {
            m_settings.todayOverride = *decoded.value;
        } else {
            const KeptCopyResult copy = keepCopy(m_copiesDir, QStringLiteral("today-override"), QStringLiteral(".json"),
                                                 *bytes, m_clock.now());
            m_log.line(QStringLiteral("Ignoring an unreadable change for today (") + decoded.error
                       + (copy.kept() ? QStringLiteral("), kept as ") + copy.path
                                      : QStringLiteral("), not kept: ") + copy.error));
            // Once kept, the empty value (no change) goes over it, so the
            // next start does not keep it again.
            if (copy.kept())
                m_store.setData(todayOverrideKey, QByteArray());
        }
    }
    if (const std::optional<QByteArray> bytes = m_store.data(daysOffKey)) {
        auto decoded = SchoolLifeJson::decodeDaysOff(*bytes);
        if (decoded.value)
            m_settings.daysOff = *decoded.value;
        else
            m_log.line(QStringLiteral("Ignoring unreadable days off: ") + decoded.error);
    }
}

void SchoolLifeStore::setBellOffsetSeconds(int seconds)
{
    if (!isValidBellOffset(seconds) || seconds == m_settings.bellOffsetSeconds)
        return;
    m_settings.bellOffsetSeconds = seconds;
    m_store.setString(bellOffsetKey, SchoolLifeJson::encodeInteger(seconds));
    Q_EMIT changed();
}

void SchoolLifeStore::setLessonReminderMinutes(int minutes)
{
    if (!isValidReminder(minutes) || minutes == m_settings.lessonReminderMinutes)
        return;
    m_settings.lessonReminderMinutes = minutes;
    m_store.setString(reminderKey, SchoolLifeJson::encodeInteger(minutes));
    Q_EMIT changed();
}

void SchoolLifeStore::setTodayOverride(const std::optional<TodayOverride> &change)
{
    if (change == m_settings.todayOverride)
        return;
    if (change && !change->date.isValid())
        return;
    m_settings.todayOverride = change;
    m_store.setData(todayOverrideKey, SchoolLifeJson::encodeTodayOverride(change));
    Q_EMIT changed();
}

void SchoolLifeStore::setDaysOff(const QList<DaysOffRange> &ranges)
{
    const bool valid = std::all_of(ranges.cbegin(), ranges.cend(), [](const DaysOffRange &range) {
        return range.start.isValid() && range.end.isValid() && range.start <= range.end;
    });
    if (!valid)
        return;
    QList<DaysOffRange> ordered = ranges;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const DaysOffRange &a, const DaysOffRange &b) { return a.start < b.start; });
    if (ordered == m_settings.daysOff)
        return;
    m_settings.daysOff = ordered;
    m_store.setData(daysOffKey, SchoolLifeJson::encodeDaysOff(ordered));
    Q_EMIT changed();
}
