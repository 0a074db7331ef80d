#pragma once

#include "model/SchoolLife.h"

#include <QObject>
#include <QString>
#include <QStringList>

class Clock;
class ConsoleLog;
class SettingsStore;

// Holds the school-life settings, read once at creation from the settings the
// week is stored in, and writes each one when the pupil changes it. A setting
// the pupil never changed is never written, so the stored bytes of an app that
// does not use them stay as they were.
//
// An unreadable stored value is ignored (the default holds) with one console
// line. An unreadable today_override_v1 is first kept as
// <copiesDir>/today-override-<time>.json, like an unreadable week, and then
// replaced by the empty value (no change); when no copy can be made it stays.
// days_off_v1 is read entry by entry: the readable entries hold, and when
// some were skipped the whole value is first kept as
// <copiesDir>/days-off-<time>.json and then replaced by the readable entries.
// When no copy can be made it stays, and the days off are not written over it
// until a copy can be kept.
class SchoolLifeStore : public QObject
{
    Q_OBJECT
public:
    static inline const QString bellOffsetKey = QStringLiteral("bell_offset_seconds");
    static inline const QString reminderKey = QStringLiteral("lesson_reminder_minutes");
    static inline const QString todayOverrideKey = QStringLiteral("today_override_v1");
    static inline const QString daysOffKey = QStringLiteral("days_off_v1");

    SchoolLifeStore(SettingsStore &settings, ConsoleLog &log, Clock &clock, QString copiesDir,
                    QObject *parent = nullptr);

    const SchoolLife::Settings &settings() const { return m_settings; }

    // The entries of days_off_v1 skipped when it was last read from outside
    // (as written, see SchoolLifeJson::DecodedDaysOff), and the copy of the
    // whole value kept then ("" when none could be kept).
    const QStringList &skippedDaysOff() const { return m_skippedDaysOff; }
    const QString &daysOffCopyPath() const { return m_daysOffCopyPath; }

    // The settings as stored, for a reader that must not write (korvalo
    // --status, --export-ics): an unreadable value reads as its default and an
    // unreadable entry of the days off is skipped, without keeping a copy.
    // `refused` (when given) gets one line for each value not taken as stored.
    static SchoolLife::Settings storedSettings(const SettingsStore &store, QStringList *refused = nullptr);

    // Each setter ignores a value outside its range and a value equal to the
    // current one; otherwise it stores the value and emits changed().
    void setBellOffsetSeconds(int seconds);
    void setLessonReminderMinutes(int minutes);
    // Absent clears the change (stored as the empty value).
    void setTodayOverride(const std::optional<SchoolLife::TodayOverride> &change);
    // Ranges that end before they start are refused as a whole. False when
    // the stored value has skipped entries of which no copy can be kept: it is
    // then left as it is.
    bool setDaysOff(const QList<SchoolLife::DaysOffRange> &ranges);

public Q_SLOTS:
    // Reads again each key whose stored value another program changed since
    // the store last read or wrote it (an edit by hand, another instance);
    // emits changed() when a setting differs. Unchanged keys are not read
    // again, so an unreadable value is reported once.
    void reloadIfChangedOutside();

Q_SIGNALS:
    void changed();

private:
    // The stored values as the store last read or wrote them.
    struct Seen
    {
        std::optional<QString> bellOffset;
        std::optional<QString> reminder;
        std::optional<QByteArray> todayOverride;
        std::optional<QByteArray> daysOff;
    };
    // Reads the keys whose stored value differs from `m_seen` into `settings`.
    void read(SchoolLife::Settings &settings);
    void readDaysOff(const std::optional<QByteArray> &bytes, SchoolLife::Settings &settings);
    // Keeps the stored days off with skipped entries when no copy was kept
    // yet; false when that is needed and fails.
    bool keepUncopiedDaysOff();
    void readInteger(const QString &key, std::optional<QString> &seen, int &value, bool (*isValid)(qint64),
                     const QString &unreadableLine);

    SettingsStore &m_store;
    ConsoleLog &m_log;
    Clock &m_clock;
    QString m_copiesDir;
    SchoolLife::Settings m_settings;
    Seen m_seen;
    QStringList m_skippedDaysOff;
    QString m_daysOffCopyPath;
    std::optional<QByteArray> m_uncopiedDaysOff; // stored days off with skipped entries and no copy yet
    bool m_loaded = false;
};
