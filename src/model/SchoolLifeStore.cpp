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
    read(m_settings);
    m_loaded = true;
}

void SchoolLifeStore::reloadIfChangedOutside()
{
    Settings settings = m_settings;
    read(settings);
    if (settings == m_settings)
        return;
    m_settings = settings;
    Q_EMIT changed();
}

namespace {

// An integer setting's value; absent when it does not read as an integer that
// `isValid` accepts.
std::optional<int> integerValue(const QString &text, bool (*isValid)(qint64))
{
    const std::optional<qint64> number = SchoolLifeJson::decodeInteger(text);
    if (number && isValid(*number))
        return int(*number);
    return std::nullopt;
}

} // namespace

Settings SchoolLifeStore::storedSettings(const SettingsStore &store)
{
    Settings settings;
    if (const std::optional<QString> text = store.string(bellOffsetKey))
        settings.bellOffsetSeconds = integerValue(*text, isValidBellOffset).value_or(0);
    if (const std::optional<QString> text = store.string(reminderKey))
        settings.lessonReminderMinutes = integerValue(*text, isValidReminder).value_or(0);
    if (const std::optional<QByteArray> bytes = store.data(todayOverrideKey))
        settings.todayOverride = SchoolLifeJson::decodeTodayOverride(*bytes).value.value_or(std::nullopt);
    if (const std::optional<QByteArray> bytes = store.data(daysOffKey))
        settings.daysOff = SchoolLifeJson::decodeDaysOff(*bytes).value.value_or(QList<DaysOffRange>());
    return settings;
}

// An integer setting: the default 0 when missing, or (with one log line) when
// it does not read as an integer that `isValid` accepts.
void SchoolLifeStore::readInteger(const QString &key, std::optional<QString> &seen, int &value, bool (*isValid)(qint64),
                                  const QString &unreadableLine)
{
    const std::optional<QString> text = m_store.string(key);
    if (m_loaded && text == seen)
        return;
    seen = text;
    value = 0;
    if (!text)
        return;
    if (const std::optional<int> number = integerValue(*text, isValid))
        value = *number;
    else
        m_log.line(unreadableLine + *text);
}

void SchoolLifeStore::read(Settings &settings)
{
    // A key is read when it is new to the store: at creation, or changed
    // from outside since. A missing value is the default.
    readInteger(bellOffsetKey, m_seen.bellOffset, settings.bellOffsetSeconds, isValidBellOffset,
                QStringLiteral("Ignoring an unreadable bell offset: "));
    readInteger(reminderKey, m_seen.reminder, settings.lessonReminderMinutes, isValidReminder,
                QStringLiteral("Ignoring an unreadable lesson reminder: "));

    const std::optional<QByteArray> overrideBytes = m_store.data(todayOverrideKey);
    if (!m_loaded || overrideBytes != m_seen.todayOverride) {
        m_seen.todayOverride = overrideBytes;
        settings.todayOverride.reset();
        if (overrideBytes) {
            auto decoded = SchoolLifeJson::decodeTodayOverride(*overrideBytes);
            if (decoded.value) {
                settings.todayOverride = *decoded.value;
            } else {
                const KeptCopyResult copy = keepCopy(m_copiesDir, QStringLiteral("today-override"),
                                                     QStringLiteral(".json"), *overrideBytes, m_clock.now());
                m_log.line(QStringLiteral("Ignoring an unreadable change for today (") + decoded.error
                           + (copy.kept() ? QStringLiteral("), kept as ") + copy.path
                                          : QStringLiteral("), not kept: ") + copy.error));
                // Once kept, the empty value (no change) goes over it, so the
                // next start does not keep it again.
                if (copy.kept() && m_store.setData(todayOverrideKey, QByteArray()))
                    m_seen.todayOverride = QByteArray();
            }
        }
    }

    const std::optional<QByteArray> daysOffBytes = m_store.data(daysOffKey);
    if (!m_loaded || daysOffBytes != m_seen.daysOff) {
        m_seen.daysOff = daysOffBytes;
        settings.daysOff.clear();
        if (daysOffBytes) {
            auto decoded = SchoolLifeJson::decodeDaysOff(*daysOffBytes);
            if (decoded.value)
                settings.daysOff = *decoded.value;
            else
                m_log.line(QStringLiteral("Ignoring unreadable days off: ") + decoded.error);
        }
    }
}

void SchoolLifeStore::setBellOffsetSeconds(int seconds)
{
    if (!isValidBellOffset(seconds) || seconds == m_settings.bellOffsetSeconds)
        return;
    m_settings.bellOffsetSeconds = seconds;
    m_seen.bellOffset = SchoolLifeJson::encodeInteger(seconds);
    m_store.setString(bellOffsetKey, *m_seen.bellOffset);
    Q_EMIT changed();
}

void SchoolLifeStore::setLessonReminderMinutes(int minutes)
{
    if (!isValidReminder(minutes) || minutes == m_settings.lessonReminderMinutes)
        return;
    m_settings.lessonReminderMinutes = minutes;
    m_seen.reminder = SchoolLifeJson::encodeInteger(minutes);
    m_store.setString(reminderKey, *m_seen.reminder);
    Q_EMIT changed();
}

void SchoolLifeStore::setTodayOverride(const std::optional<TodayOverride> &change)
{
    if (change == m_settings.todayOverride)
        return;
    if (change && !change->date.isValid())
        return;
    m_settings.todayOverride = change;
    m_seen.todayOverride = SchoolLifeJson::encodeTodayOverride(change);
    m_store.setData(todayOverrideKey, *m_seen.todayOverride);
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
    m_seen.daysOff = SchoolLifeJson::encodeDaysOff(ordered);
    m_store.setData(daysOffKey, *m_seen.daysOff);
    Q_EMIT changed();
}
