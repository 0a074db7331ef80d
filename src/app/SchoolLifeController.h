#pragma once

#include "app/DaysOffListModel.h"
#include "model/SchoolLife.h"
#include "tracking/BellCalibration.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class Clock;
class LiveTracker;
class ScheduleStore;
class SchoolLifeStore;
class WakeUpTimer;

// The school life for QML (registered as the singleton "SchoolLife"): the real
// bell, today's change, the days off and the lesson reminder. It keeps the
// pupil's choices in the SchoolLifeStore; the tracker, the bells, the automatic
// start and the editor's times follow from there (see TrackedDay). Main thread only.
//
// Настройки:
//   bellOffsetSeconds (−300…+300) with bellOffsetText ("звонок на 40 с раньше");
//   lessonReminderMinutes, one of reminderChoices, each named by reminderChoiceText();
//   daysOff, the ranges as {start, end: "yyyy-MM-dd", name, text}, in order
//   of their start, and the same as daysOffList (a list model, for a view
//   that makes only the rows it shows); addDaysOff() and removeDaysOff();
//   daysOffSkippedText, what of the stored days off could not be read.
// Editor, on today's day (todayDayIndex):
//   setShortenedToday(), cancelItemToday(), setDayOffToday(), clearTodayOverride();
//   todayOverrideKind says which one holds (with shortenedLessonMinutes,
//   shortenedBreakMinutes, cancelledItemId, cancelPullsForward for the choices
//   to show as chosen), todayNotes what to show
//   ("Сегодня: сокращённые уроки", "Отменено: Физика", "Сегодня каникулы").
//   The overlay shows the notes of the day it tracks (TrackingOverlayModel.dayNotes).
// Overlay and live status, while tracking:
//   bellRang() ("Звонок прозвенел") moves the bell nearest to now onto now, or
//   changes nothing when none is within 5 minutes; calibrationText says which.
//   undoCalibration() ("Отменить") puts the offset back while canUndoCalibration
//   holds, undoSeconds after the tap; then the text goes as well.
//
// The day turns at local midnight by itself: todayDayIndex, today's change and
// the notes follow, and todayChanged() is emitted for the others that show today.
class SchoolLifeController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int bellOffsetSeconds READ bellOffsetSeconds WRITE setBellOffsetSeconds NOTIFY settingsChanged)
    Q_PROPERTY(QString bellOffsetText READ bellOffsetText NOTIFY settingsChanged)
    Q_PROPERTY(int minBellOffsetSeconds READ minBellOffsetSeconds CONSTANT)
    Q_PROPERTY(int maxBellOffsetSeconds READ maxBellOffsetSeconds CONSTANT)
    Q_PROPERTY(
        int lessonReminderMinutes READ lessonReminderMinutes WRITE setLessonReminderMinutes NOTIFY settingsChanged)
    Q_PROPERTY(QVariantList reminderChoices READ reminderChoices CONSTANT)
    Q_PROPERTY(QVariantList daysOff READ daysOff NOTIFY settingsChanged)
    Q_PROPERTY(DaysOffListModel *daysOffList READ daysOffList CONSTANT)
    Q_PROPERTY(QString daysOffSkippedText READ daysOffSkippedText NOTIFY settingsChanged)
    Q_PROPERTY(QVariantList shortenedLessonChoices READ shortenedLessonChoices CONSTANT)
    Q_PROPERTY(QVariantList shortenedBreakChoices READ shortenedBreakChoices CONSTANT)
    Q_PROPERTY(int todayDayIndex READ todayDayIndex NOTIFY todayChanged)
    Q_PROPERTY(QString todayOverrideKind READ todayOverrideKind NOTIFY todayChanged)
    Q_PROPERTY(int shortenedLessonMinutes READ shortenedLessonMinutes NOTIFY todayChanged)
    Q_PROPERTY(int shortenedBreakMinutes READ shortenedBreakMinutes NOTIFY todayChanged)
    Q_PROPERTY(QString cancelledItemId READ cancelledItemId NOTIFY todayChanged)
    Q_PROPERTY(bool cancelPullsForward READ cancelPullsForward NOTIFY todayChanged)
    Q_PROPERTY(QStringList todayNotes READ todayNotes NOTIFY todayChanged)
    Q_PROPERTY(bool canCalibrate READ canCalibrate NOTIFY canCalibrateChanged)
    Q_PROPERTY(QString calibrationText READ calibrationText NOTIFY calibrationChanged)
    Q_PROPERTY(bool canUndoCalibration READ canUndoCalibration NOTIFY calibrationChanged)
    Q_PROPERTY(int undoSeconds READ undoSeconds CONSTANT)

public:
    // How long "Отменить" stays after a calibration.
    static constexpr int undoWindowSeconds = 8;

    SchoolLifeController(SchoolLifeStore &store, ScheduleStore &week, LiveTracker &tracker, Clock &clock,
                         WakeUpTimer &wakeUp, QObject *parent = nullptr);
    ~SchoolLifeController() override;

    int bellOffsetSeconds() const;
    // Outside −300…+300 is ignored.
    void setBellOffsetSeconds(int seconds);
    QString bellOffsetText() const;
    static int minBellOffsetSeconds() { return SchoolLife::minBellOffsetSeconds; }
    static int maxBellOffsetSeconds() { return SchoolLife::maxBellOffsetSeconds; }

    int lessonReminderMinutes() const;
    // Anything but 0, 1, 2, 3 or 5 is ignored.
    void setLessonReminderMinutes(int minutes);
    static QVariantList reminderChoices();
    // "Выключено", "За 2 мин".
    Q_INVOKABLE static QString reminderChoiceText(int minutes);

    QVariantList daysOff() const;
    DaysOffListModel *daysOffList() const { return m_daysOffList; }
    // "Пропущено записей: …" (SchoolLifeText::skippedDaysOff); "" when none were.
    QString daysOffSkippedText() const;
    // 30, 35, 40.
    static QVariantList shortenedLessonChoices();
    // What a shortened day's breaks may be: −1 (as they are), then 5, 10, 15.
    static QVariantList shortenedBreakChoices();

    // Today's weekday (0 Monday … 4 Friday); −1 on a Saturday or Sunday.
    int todayDayIndex() const;
    // "" (none today), "shortened", "cancelled" or "dayOff".
    QString todayOverrideKind() const;
    // Today's shortened day: its lessons' minutes (0 when none holds) and its
    // breaks' (−1 as they are, also when none holds).
    int shortenedLessonMinutes() const;
    int shortenedBreakMinutes() const;
    // The id (as ItemIdRole gives it) of the item cancelled today; "" when none.
    QString cancelledItemId() const;
    // The item cancelled today goes and the rest move up.
    bool cancelPullsForward() const;
    QStringList todayNotes() const;

    bool canCalibrate() const;
    QString calibrationText() const { return m_calibrationText; }
    bool canUndoCalibration() const { return m_undoOffset.has_value(); }
    static int undoSeconds() { return undoWindowSeconds; }

public Q_SLOTS:
    // The field of a range of days off as typed that addDaysOff would refuse
    // it for: "start" or "end" (read as DateText reads them; no end is the
    // one day), "" when the dates are fine.
    QString daysOffProblemField(const QString &start, const QString &end) const;
    // A range of days off; dates as DateText reads them, an empty end for the
    // one day, the name may be empty.
    // Returns "" when added, otherwise why not ("Неверная дата", "Конец
    // раньше начала", or when the stored list with unreadable entries cannot be kept
    // as a copy first, "Список не сохранён: не удалось сохранить копию
    // прежнего списка"); nothing changes then.
    QString addDaysOff(const QString &start, const QString &end, const QString &name);
    // The range at `index` of daysOff; an index out of range is ignored.
    void removeDaysOff(int index);

    // Today only: lessons of lessonMinutes (30, 35 or 40); breaks as they are
    // when breakMinutes is −1, otherwise of breakMinutes (0…60). False (and no
    // change) for other values.
    bool setShortenedToday(int lessonMinutes, int breakMinutes);
    // Today only: the item of today's day with this id becomes a free period,
    // or with pullForward goes and the rest move up. False (no change) when
    // today's day has no such item.
    bool cancelItemToday(const QString &itemId, bool pullForward);
    void setDayOffToday();
    // Undoes today's change.
    void clearTodayOverride();

    // "Звонок прозвенел". Does nothing unless canCalibrate.
    void bellRang();
    void undoCalibration();

Q_SIGNALS:
    void settingsChanged();
    void todayChanged();
    void canCalibrateChanged();
    void calibrationChanged();

private:
    QDate today() const;
    void armWakeUp();
    void onWake();
    void endUndoWindow();

    SchoolLifeStore &m_store;
    ScheduleStore &m_week;
    LiveTracker &m_tracker;
    Clock &m_clock;
    WakeUpTimer &m_wakeUp;
    DaysOffListModel *m_daysOffList;
    QDate m_today; // the local date the properties were last announced for
    QString m_calibrationText;
    std::optional<int> m_undoOffset; // the offset before the last calibration, while undo holds
    std::optional<Instant> m_undoUntil;
};
