#pragma once

#include "app/CommandAnimation.h"
#include "app/DayItemsModel.h"
#include "app/SuggestionList.h"
#include "app/TrackingOverlayModel.h"
#include "app/WeekEditHistory.h"
#include "model/DaySchedule.h"
#include "platform/Haptics.h"
#include "tracking/LiveTracker.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class Clock;
class ItemDraft;
class ScheduleStore;
class SchoolLifeStore;
class SettingsStore;
class SheetFlags;

// What the root screen works on; all of it is built by the app and outlives it.
struct ContentViewServices
{
    ScheduleStore &store;
    // Every edit of the week goes through it, so each can be undone.
    WeekEditHistory &edits;
    // The school-life settings; the editor's times follow them.
    SchoolLifeStore &schoolLife;
    LiveTracker &tracker;
    SheetFlags &sheets;
    ItemDraft &draft;
    Clock &clock;
    Haptics &haptics;
    // Where the pupil's choice of times on the cards is kept.
    SettingsStore &settings;
};

// The root screen's day editor, without any drawing: the selected day, its
// edits, and starting and stopping its tracking. The week, the tracker, the
// open sheets and the item being composed are the app's, handed in; QML draws
// from the properties and runs the commands. Main thread only.
class ContentView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int selectedDayIndex READ selectedDayIndex NOTIFY selectedDayIndexChanged)
    Q_PROPERTY(QStringList days READ days CONSTANT)
    Q_PROPERTY(QStringList lessonIcons READ lessonIcons CONSTANT)
    Q_PROPERTY(QStringList dayNames READ dayNames CONSTANT)
    Q_PROPERTY(QStringList lessonIconNames READ lessonIconNames CONSTANT)
    Q_PROPERTY(DayItemsModel *items READ items CONSTANT)
    Q_PROPERTY(bool hasItems READ hasItems NOTIFY hasItemsChanged)
    Q_PROPERTY(int firstBellHour READ firstBellHour NOTIFY firstBellChanged)
    Q_PROPERTY(int firstBellMinute READ firstBellMinute NOTIFY firstBellChanged)
    Q_PROPERTY(QString firstBellText READ firstBellText NOTIFY firstBellChanged)
    Q_PROPERTY(bool isTrackingActive READ isTrackingActive NOTIFY isTrackingActiveChanged)
    Q_PROPERTY(TrackingOverlayModel *overlay READ overlay CONSTANT)
    Q_PROPERTY(QVariantMap animation READ animation NOTIFY animationChanged)
    // What the week offers while a lesson's title or room is typed.
    Q_PROPERTY(SuggestionList *titleSuggestions READ titleSuggestions CONSTANT)
    Q_PROPERTY(SuggestionList *roomSuggestions READ roomSuggestions CONSTANT)
    Q_PROPERTY(bool showsCardTimes READ showsCardTimes WRITE setShowsCardTimes NOTIFY showsCardTimesChanged)
    Q_PROPERTY(QString dayEndText READ dayEndText NOTIFY dayTimesChanged)
    Q_PROPERTY(QString cardTimesNote READ cardTimesNote NOTIFY dayTimesChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY undoChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY undoChanged)

public:
    // "Время на карточках": "false" when the pupil turned the times off,
    // "true" when back on; absent (never touched) is on.
    static inline const QString cardTimesKey = QStringLiteral("card_times_shown");

    explicit ContentView(ContentViewServices services, QObject *parent = nullptr);
    ~ContentView() override;

    // The selected day as the store holds it, copied; a new empty day (first
    // bell now, not stored) when the store lacks it. Made anew on every read.
    DaySchedule currentDaySchedule() const;

    int selectedDayIndex() const { return m_selectedDayIndex; }

    static QStringList days();
    static QStringList lessonIcons();
    // The days spelt out ("Понедельник"), in the order of days(): what a
    // screen reader says for a tab that shows "Пн".
    static QStringList dayNames();
    // What each of lessonIcons() shows, in Russian ("Книга" for "book.fill").
    static QStringList lessonIconNames();
    DayItemsModel *items() const { return m_items; }
    bool hasItems() const;
    int firstBellHour() const;
    int firstBellMinute() const;
    QString firstBellText() const;
    bool isTrackingActive() const;
    bool canUndo() const;
    bool canRedo() const;
    TrackingOverlayModel *overlay() const { return m_overlay; }
    SuggestionList *titleSuggestions() const { return m_titleSuggestions; }
    SuggestionList *roomSuggestions() const { return m_roomSuggestions; }

    // The cards show their start and end ("08:30–09:15"), the first bell's
    // row the day's end; off, the cards are the week's as stored. Stored only
    // once the pupil flips it.
    bool showsCardTimes() const { return m_showsCardTimes; }
    void setShowsCardTimes(bool shows);
    // "Конец в 13:05" for the selected day as the tracked day places it; ""
    // for an empty day or with the times off.
    QString dayEndText() const { return m_dayEndText; }
    // On today's tab, when the cards show today's times rather than the
    // week's (CardTimesText::todayNote); "" otherwise.
    QString cardTimesNote() const { return m_cardTimesNote; }

    const CommandAnimation &currentAnimation() const { return m_animation; }
    QVariantMap animation() const { return m_animation.toVariantMap(); }

    // The first-bell picker's change, as the instant it delivers.
    void setFirstBellTime(Instant instant);

    void triggerHaptic(Haptics::ImpactStyle style);
    void triggerNotificationHaptic(Haptics::NotificationType type);

public Q_SLOTS:
    // Brings the selected day's times up to date: after local midnight, when
    // today's change stops holding.
    void refreshDayTimes();
    void selectDay(int dayIndex);
    // The picker's hour and minute, placed on the date the day's first bell has.
    void setFirstBellTime(int hour, int minute);
    // A first bell typed into the picker ("0800", "8:00"): taken as the
    // wheels' choice would be, or refused with the reason, which comes back
    // (empty when taken). A refused time leaves the first bell as it was.
    QString typeFirstBellTime(const QString &typed);
    void moveItemUp(int position);
    void moveItemDown(int position);
    void deleteItem(int position);
    void openAddLessonSheet();
    void openAddBreakSheet();
    void openInfoSheet();
    void closeInfoSheet();
    void openSettingsSheet();
    void closeSettingsSheet();
    void startDayTracking();
    // The automatic start: selects the day and tracks it, as the start button would.
    void startTrackingDay(int dayIndex);
    void stopDayTracking();
    // The add sheets' commands: the composed item joins the selected day.
    // Saves the draft: a new item joins the selected day, an edited one goes
    // back to its place with its id.
    void createLesson();
    void createBreak();
    // Opens the lesson or break sheet filled with the item at `position`, to
    // change it in place.
    void openEditSheet(int position);
    // Copies the selected day (its items under fresh ids, and its first bell)
    // over each of the given days; one edit, undone as one. Closes the sheet
    // the days were chosen in.
    void copyDayTo(const QVariantList &dayIndexes);
    // Takes back the latest edit of the week, or does the latest undone one
    // again; the day it changed is shown. The position of the first card of
    // the shown day that changed, for the focus to go to (the last card when
    // the change removed the end of the day); -1 when no card changed.
    int undo();
    int redo();

Q_SIGNALS:
    void selectedDayIndexChanged();
    void hasItemsChanged();
    void firstBellChanged();
    void isTrackingActiveChanged();
    void animationChanged();
    void showsCardTimesChanged();
    void dayTimesChanged();
    void undoChanged();
    // An edit of the week was made, in words for the notice that offers to
    // take it back ("Удалено: Алгебра").
    void edited(const QString &notice);

private:
    // Hands the edited copy of the selected day to the store, as one edit
    // described by `notice`.
    void commitEdit(const DaySchedule &editedDay, const QString &notice, const QString &joinKey = QString());
    // Hands edited copies of several days to the store as one edit. A day the
    // stored week lacks is not added.
    void commitEdit(const QList<DaySchedule> &editedDays, const QString &notice, qint64 shownDay,
                    const QString &joinKey = QString());
    // See undo(): where the selected day differs from the one in `before`.
    int firstChangedCard(const Week &before) const;
    // After undo or redo took `step` (absent: there was nothing to take):
    // shows the day it changed and says where, as undo() returns it.
    int showStep(const Week &before, const std::optional<WeekEditHistory::Label> &step);
    // Saves the draft over the item it was opened with.
    void saveEditedItem(ScheduleType type);
    // Runs changes with the animation that belongs to them announced to the drawing.
    template<typename Changes>
    void withAnimation(CommandAnimation animation, Changes changes);
    void setAnimation(CommandAnimation animation);
    // Selects a day (0 = Monday) and brings what shows it up to date.
    void setSelectedDay(int dayIndex);
    // Brings the day-derived properties up to date with the store and the selection.
    void refreshSelectedDay();
    void refreshOverlay();
    // The selected day's times as the tracked day places them: by row, the
    // day's end, and the note on today's tab.
    struct DayTimes
    {
        QList<DayItemsModel::TimeHint> hints;
        QString endText;
        QString note;
    };
    DayTimes dayTimes(const DaySchedule &day) const;
    // Hands the selected day's times to the cards and the properties.
    void showDayTimes(const DaySchedule &day);

    ScheduleStore &m_store;
    WeekEditHistory &m_edits;
    SchoolLifeStore &m_schoolLife;
    LiveTracker &m_tracker;
    SheetFlags &m_sheets;
    ItemDraft &m_draft;
    Clock &m_clock;
    Haptics &m_haptics;
    SettingsStore &m_settings;
    DayItemsModel *m_items = nullptr;
    TrackingOverlayModel *m_overlay = nullptr;
    SuggestionList *m_titleSuggestions = nullptr;
    SuggestionList *m_roomSuggestions = nullptr;

    int m_selectedDayIndex = 0;
    CommandAnimation m_animation;

    // What was last announced, so only real changes are signalled.
    bool m_lastHasItems = false;
    int m_lastFirstBellMinutes = -1;
    bool m_showsCardTimes = true;
    QString m_dayEndText;
    QString m_cardTimesNote;
};
