/*
 * Keeps the school-life settings in memory, in step with a settings store that other programs may
 * also write. The constructor and reloadIfChangedOutside both go through read, which compares each
 * key's stored value with m_seen and decodes only the keys that differ. The setters write a value
 * and record it in m_seen at once, so the store's own writes are not later taken for outside
 * changes. An unreadable override or days-off list is copied aside with keepCopy before being
 * replaced. storedSettings is a separate static path that decodes without copying, logging or
 * writing anything.
 */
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
    // m_loaded is still false here, so read decodes every key whatever m_seen holds, including
    // keys that are absent.
    read(m_settings);
    m_loaded = true;
}

void SchoolLifeStore::reloadIfChangedOutside()
{
    // read only assigns the fields of keys whose stored value changed, so it starts from a copy of
    // the current settings and the other fields keep their values.
    Settings settings = m_settings;
    // Snapshotted because readDaysOff may change the skip list even when the ranges come out
    // equal, and that alone is worth a signal.
    const QStringList skipped = m_skippedDaysOff;
    read(settings);
    if (settings == m_settings && skipped == m_skippedDaysOff)
        return;
    m_settings = settings;
    Q_EMIT changed();
}

namespace {

// An integer setting's value; absent when it does not read as an integer that
// `isValid` accepts.
std::optional<int> integerValue(const QString &text, bool (*isValid)(qint64))
{
    // The range check runs on the 64-bit value, before the narrowing to int.
    const std::optional<qint64> number = SchoolLifeJson::decodeInteger(text);
    if (number && isValid(*number))
        return int(*number);
    return std::nullopt;
}

} // namespace

Settings SchoolLifeStore::storedSettings(const SettingsStore &store, QStringList *refused)
{
    // With a null `refused`, each refusal is dropped without a trace.
    const auto refuse = [refused](const QString &key, const QString &why) {
        if (refused)
            refused->append(QStringLiteral("ignored %1: %2").arg(key, why));
    };
    // A missing key leaves the field at its Settings default; only a text that is present but not
    // acceptable is refused.
    const auto readNumber = [&](const QString &key, bool (*isValid)(qint64), int &value) {
        const std::optional<QString> text = store.string(key);
        if (!text)
            return;
        if (const std::optional<int> number = integerValue(*text, isValid))
            value = *number;
        else
            refuse(key, QStringLiteral("\"%1\" is not an allowed whole number").arg(*text));
    };
    Settings settings;
    readNumber(bellOffsetKey, isValidBellOffset, settings.bellOffsetSeconds);
    readNumber(reminderKey, isValidReminder, settings.lessonReminderMinutes);
    // Unlike read, an unreadable override is neither copied nor cleared from the store; the field
    // keeps its default.
    if (const std::optional<QByteArray> bytes = store.data(todayOverrideKey)) {
        auto decoded = SchoolLifeJson::decodeTodayOverride(*bytes);
        if (decoded.value)
            settings.todayOverride = *decoded.value;
        else
            refuse(todayOverrideKey, decoded.error);
    }
    if (const std::optional<QByteArray> bytes = store.data(daysOffKey)) {
        SchoolLifeJson::DecodedDaysOff decoded = SchoolLifeJson::decodeDaysOff(*bytes);
        // The readable ranges are taken even when some entries were skipped; only the count and
        // the first error go into the refusal line.
        settings.daysOff = decoded.ranges;
        if (!decoded.skipped.isEmpty())
            refuse(daysOffKey,
                   QStringLiteral("%1 unreadable entries skipped, the first at %2")
                       .arg(decoded.skipped.size())
                       .arg(decoded.error));
    }
    return settings;
}

// An integer setting: the default 0 when missing, or (with one log line) when
// it does not read as an integer that `isValid` accepts.
void SchoolLifeStore::readInteger(const QString &key, std::optional<QString> &seen, int &value, bool (*isValid)(qint64),
                                  const QString &unreadableLine)
{
    const std::optional<QString> text = m_store.string(key);
    // After loading, an unchanged stored text is not decoded again, so the setting keeps its
    // current value and an unreadable text is logged only once.
    if (m_loaded && text == seen)
        return;
    // Recorded before decoding, so an unreadable text also counts as seen.
    seen = text;
    // A changed key starts again from 0, so a removed or unreadable value falls back to 0 rather
    // than keeping the previous one.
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
    // Compared as raw bytes: the same bytes written again are not a change.
    if (!m_loaded || overrideBytes != m_seen.todayOverride) {
        m_seen.todayOverride = overrideBytes;
        // Cleared first, so a removed or unreadable override ends up absent.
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
        readDaysOff(daysOffBytes, settings);
    }
}

void SchoolLifeStore::readDaysOff(const std::optional<QByteArray> &bytes, Settings &settings)
{
    // Every reading clears the ranges and all days-off report state, so a later readable list
    // drops an earlier skip list, copy path and pending copy.
    settings.daysOff.clear();
    m_skippedDaysOff.clear();
    m_daysOffCopyPath.clear();
    m_uncopiedDaysOff.reset();
    if (!bytes)
        return;
    SchoolLifeJson::DecodedDaysOff decoded = SchoolLifeJson::decodeDaysOff(*bytes);
    settings.daysOff = decoded.ranges;
    if (decoded.skipped.isEmpty())
        return;
    m_skippedDaysOff = decoded.skipped;
    const KeptCopyResult copy
        = keepCopy(m_copiesDir, QStringLiteral("days-off"), QStringLiteral(".json"), *bytes, m_clock.now());
    m_log.line(QStringLiteral("Skipped %1 unreadable days off (the first at %2)")
                   .arg(decoded.skipped.size())
                   .arg(decoded.error)
               + (copy.kept() ? QStringLiteral(", kept the list as ") + copy.path
                              : QStringLiteral(", the list not kept: ") + copy.error));
    // The stored bytes stay as they are and are remembered, so setDaysOff tries the copy again
    // before writing over them.
    if (!copy.kept()) {
        m_uncopiedDaysOff = bytes;
        return;
    }
    m_daysOffCopyPath = copy.path;
    // Once kept, the readable entries go over it, so the next start neither
    // keeps it again nor skips the same entries again.
    const QByteArray readable = SchoolLifeJson::encodeDaysOff(decoded.ranges);
    // m_seen follows only a successful write; after a failed one it still holds the original
    // bytes, which then do not read as an outside change.
    if (m_store.setData(daysOffKey, readable))
        m_seen.daysOff = readable;
}

bool SchoolLifeStore::keepUncopiedDaysOff()
{
    // Nothing to keep when no copy is pending, or when another program has since replaced the
    // stored value; writing may then go ahead.
    if (!m_uncopiedDaysOff || m_store.data(daysOffKey) != m_uncopiedDaysOff)
        return true;
    const KeptCopyResult copy
        = keepCopy(m_copiesDir, QStringLiteral("days-off"), QStringLiteral(".json"), *m_uncopiedDaysOff, m_clock.now());
    if (!copy.kept()) {
        m_log.line(QStringLiteral("Not saving the days off: the stored list has unreadable entries and cannot be "
                                  "kept: ")
                   + copy.error);
        return false;
    }
    m_log.line(QStringLiteral("Kept the days off with unreadable entries as ") + copy.path);
    m_daysOffCopyPath = copy.path;
    m_uncopiedDaysOff.reset();
    return true;
}

void SchoolLifeStore::setBellOffsetSeconds(int seconds)
{
    // Range first, then equality: an out-of-range value never reaches the store, and an equal one
    // writes nothing, so an untouched key stays unwritten.
    if (!isValidBellOffset(seconds) || seconds == m_settings.bellOffsetSeconds)
        return;
    m_settings.bellOffsetSeconds = seconds;
    // m_seen gets the exact text written, so the next reload sees no outside change for this key.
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
    // Checked before the date, so clearing an already absent override does nothing.
    if (change == m_settings.todayOverride)
        return;
    // An override with an invalid date is dropped without a signal.
    if (change && !change->date.isValid())
        return;
    m_settings.todayOverride = change;
    m_seen.todayOverride = SchoolLifeJson::encodeTodayOverride(change);
    m_store.setData(todayOverrideKey, *m_seen.todayOverride);
    Q_EMIT changed();
}

bool SchoolLifeStore::setDaysOff(const QList<DaysOffRange> &ranges)
{
    // An empty list passes, so all days off can be cleared; a range from 5 May to 3 May fails and
    // nothing is stored.
    const bool valid = std::all_of(ranges.cbegin(), ranges.cend(), [](const DaysOffRange &range) {
        return range.start.isValid() && range.end.isValid() && range.start <= range.end;
    });
    if (!valid)
        return false;
    // Sorted stably by start, so ranges with equal starts keep the caller's order, and the same
    // ranges given in another order compare equal below and write nothing.
    QList<DaysOffRange> ordered = ranges;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const DaysOffRange &a, const DaysOffRange &b) { return a.start < b.start; });
    if (ordered == m_settings.daysOff)
        return true;
    // A stored list with skipped entries that was never copied must be copied now; if that fails,
    // nothing is written.
    if (!keepUncopiedDaysOff())
        return false;
    m_settings.daysOff = ordered;
    m_seen.daysOff = SchoolLifeJson::encodeDaysOff(ordered);
    m_store.setData(daysOffKey, *m_seen.daysOff);
    Q_EMIT changed();
    return true;
}
