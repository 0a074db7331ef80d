#pragma once

#include "app/AppColors.h"
#include "app/AppPalette.h"
#include "app/CommandAnimation.h"
#include "app/DayItemsModel.h"
#include "app/TrackingOverlayModel.h"
#include "model/DaySchedule.h"
#include "platform/Haptics.h"
#include "tracking/LiveTracker.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class Clock;
class ConsoleLog;
class ScheduleStore;
class SchoolLifeStore;
class SettingsStore;

// The services the root screen is built from; all outlive it.
struct ContentViewServices
{
    SettingsStore &settings;
    ConsoleLog &log;
    Clock &clock;
    TrackerServices tracker;
    Haptics &haptics;
    QString unreadableCopiesDir; // where stored weeks are kept before the store writes over them
};

// The root screen's state and commands, without any drawing. It owns the one
// store and the one tracker of the app; QML draws from its properties and runs
// its commands. Main thread only.
class ContentView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int selectedDayIndex READ selectedDayIndex NOTIFY selectedDayIndexChanged)
    Q_PROPERTY(bool showingAddLessonSheet READ showingAddLessonSheet WRITE setShowingAddLessonSheet NOTIFY
                   showingAddLessonSheetChanged)
    Q_PROPERTY(bool showingAddBreakSheet READ showingAddBreakSheet WRITE setShowingAddBreakSheet NOTIFY
                   showingAddBreakSheetChanged)
    Q_PROPERTY(bool showingInfoSheet READ showingInfoSheet WRITE setShowingInfoSheet NOTIFY showingInfoSheetChanged)
    Q_PROPERTY(bool showingSettingsSheet READ showingSettingsSheet WRITE setShowingSettingsSheet NOTIFY
                   showingSettingsSheetChanged)
    Q_PROPERTY(bool showingTodaySheet READ showingTodaySheet WRITE setShowingTodaySheet NOTIFY showingTodaySheetChanged)
    Q_PROPERTY(bool showingTimePicker READ showingTimePicker WRITE setShowingTimePicker NOTIFY showingTimePickerChanged)
    Q_PROPERTY(QString newLessonTitle READ newLessonTitle WRITE setNewLessonTitle NOTIFY newLessonTitleChanged)
    Q_PROPERTY(QString newLessonRoom READ newLessonRoom WRITE setNewLessonRoom NOTIFY newLessonRoomChanged)
    Q_PROPERTY(int newLessonDuration READ newLessonDuration WRITE setNewLessonDuration NOTIFY newLessonDurationChanged)
    Q_PROPERTY(QString newLessonIcon READ newLessonIcon WRITE setNewLessonIcon NOTIFY newLessonIconChanged)
    Q_PROPERTY(int newBreakDuration READ newBreakDuration WRITE setNewBreakDuration NOTIFY newBreakDurationChanged)
    Q_PROPERTY(QStringList days READ days CONSTANT)
    Q_PROPERTY(QStringList lessonIcons READ lessonIcons CONSTANT)
    Q_PROPERTY(QStringList dayNames READ dayNames CONSTANT)
    Q_PROPERTY(QStringList lessonIconNames READ lessonIconNames CONSTANT)
    Q_PROPERTY(bool showingSheet READ showingSheet NOTIFY showingSheetChanged)
    Q_PROPERTY(DayItemsModel *items READ items CONSTANT)
    Q_PROPERTY(bool hasItems READ hasItems NOTIFY hasItemsChanged)
    Q_PROPERTY(int firstBellHour READ firstBellHour NOTIFY firstBellChanged)
    Q_PROPERTY(int firstBellMinute READ firstBellMinute NOTIFY firstBellChanged)
    Q_PROPERTY(QString firstBellText READ firstBellText NOTIFY firstBellChanged)
    Q_PROPERTY(bool isTrackingActive READ isTrackingActive NOTIFY isTrackingActiveChanged)
    Q_PROPERTY(QString colorScheme READ colorScheme WRITE setColorScheme NOTIFY colorSchemeChanged)
    Q_PROPERTY(QString appThemeColor READ appThemeColor NOTIFY appThemeColorChanged)
    Q_PROPERTY(AppPalette *palette READ palette CONSTANT)
    Q_PROPERTY(QVariantList themeSwatches READ themeSwatches NOTIFY themeSwatchesChanged)
    Q_PROPERTY(TrackingOverlayModel *overlay READ overlay CONSTANT)
    Q_PROPERTY(QVariantMap animation READ animation NOTIFY animationChanged)

public:
    explicit ContentView(ContentViewServices services, QObject *parent = nullptr);
    ~ContentView() override;

    ScheduleStore &store() { return *m_store; }
    // The school-life settings; the tracker and the editor's times follow them.
    SchoolLifeStore &schoolLife() { return *m_schoolLife; }
    LiveTracker &tracker() { return *m_tracker; }

    // The selected day as the store holds it, copied; a new empty day (first
    // bell now, not stored) when the store lacks it. Made anew on every read.
    DaySchedule currentDaySchedule() const;
    AppColors colors() const;
    // The label colour of the prominent buttons, from the stored theme text.
    SrgbColor prominentButtonTextColor() const;

    int selectedDayIndex() const { return m_selectedDayIndex; }
    bool showingAddLessonSheet() const { return m_showingAddLessonSheet; }
    void setShowingAddLessonSheet(bool showing);
    bool showingAddBreakSheet() const { return m_showingAddBreakSheet; }
    void setShowingAddBreakSheet(bool showing);
    bool showingInfoSheet() const { return m_showingInfoSheet; }
    void setShowingInfoSheet(bool showing);
    bool showingSettingsSheet() const { return m_showingSettingsSheet; }
    void setShowingSettingsSheet(bool showing);
    // "Только на сегодня…": today's one-off change.
    bool showingTodaySheet() const { return m_showingTodaySheet; }
    void setShowingTodaySheet(bool showing);
    // The first bell's wheels are open: a dialog like the sheets.
    bool showingTimePicker() const { return m_showingTimePicker; }
    void setShowingTimePicker(bool showing);

    QString newLessonTitle() const { return m_newLessonTitle; }
    void setNewLessonTitle(const QString &title);
    QString newLessonRoom() const { return m_newLessonRoom; }
    void setNewLessonRoom(const QString &room);
    int newLessonDuration() const { return m_newLessonDuration; }
    void setNewLessonDuration(int minutes);
    QString newLessonIcon() const { return m_newLessonIcon; }
    void setNewLessonIcon(const QString &iconName);
    int newBreakDuration() const { return m_newBreakDuration; }
    void setNewBreakDuration(int minutes);

    static QStringList days();
    static QStringList lessonIcons();
    // The days spelt out ("Понедельник"), in the order of days(): what a
    // screen reader says for a tab that shows "Пн".
    static QStringList dayNames();
    // What each of lessonIcons() shows, in Russian ("Книга" for "book.fill").
    static QStringList lessonIconNames();
    // A sheet or the time picker is up: everything beneath it is out of reach
    // until it closes.
    bool showingSheet() const
    {
        return m_showingAddLessonSheet || m_showingAddBreakSheet || m_showingInfoSheet || m_showingSettingsSheet
            || m_showingTodaySheet || m_showingTimePicker;
    }
    DayItemsModel *items() const { return m_items; }
    bool hasItems() const;
    int firstBellHour() const;
    int firstBellMinute() const;
    QString firstBellText() const;
    bool isTrackingActive() const;

    QString colorScheme() const;
    void setColorScheme(const QString &scheme);
    // The stored theme text, "blue" when nothing is stored; read anew each time.
    QString appThemeColor() const;
    AppPalette *palette() const { return m_palette; }
    QVariantList themeSwatches() const;
    TrackingOverlayModel *overlay() const { return m_overlay; }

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
    void createLesson();
    void createBreak();
    void chooseTheme(const QString &rawValue);
    void chooseLessonIcon(const QString &iconName);
    void setNewLessonDurationFromSlider(double value);
    void setNewBreakDurationFromSlider(double value);

Q_SIGNALS:
    void selectedDayIndexChanged();
    void showingAddLessonSheetChanged();
    void showingAddBreakSheetChanged();
    void showingInfoSheetChanged();
    void showingTodaySheetChanged();
    void showingSettingsSheetChanged();
    void showingTimePickerChanged();
    void showingSheetChanged();
    void newLessonTitleChanged();
    void newLessonRoomChanged();
    void newLessonDurationChanged();
    void newLessonIconChanged();
    void newBreakDurationChanged();
    void hasItemsChanged();
    void firstBellChanged();
    void isTrackingActiveChanged();
    void colorSchemeChanged();
    void appThemeColorChanged();
    void themeSwatchesChanged();
    void animationChanged();

private:
    // Sets one sheet's flag, announcing whether any sheet is shown when that changes.
    void setSheetShown(bool &flag, bool showing, void (ContentView::*changed)());
    // Hands the edited copy of the selected day to the store.
    void commitEdit(const DaySchedule &editedDay);
    // Runs changes with the animation that belongs to them announced to the drawing.
    template<typename Changes>
    void withAnimation(CommandAnimation animation, Changes changes);
    void setAnimation(CommandAnimation animation);
    // Selects a day (0 = Monday) and brings what shows it up to date.
    void setSelectedDay(int dayIndex);
    // Brings the day-derived properties up to date with the store and the selection.
    void refreshSelectedDay();
    void refreshOverlay();
    // The selected day's start times as the tracked day places them.
    QList<DayItemsModel::TimeHint> timeHints(const DaySchedule &day) const;

    SettingsStore &m_settings;
    Clock &m_clock;
    Haptics &m_haptics;
    ScheduleStore *m_store = nullptr;
    SchoolLifeStore *m_schoolLife = nullptr;
    LiveTracker *m_tracker = nullptr;
    AppPalette *m_palette = nullptr;
    DayItemsModel *m_items = nullptr;
    TrackingOverlayModel *m_overlay = nullptr;

    int m_selectedDayIndex = 0;
    bool m_showingAddLessonSheet = false;
    bool m_showingAddBreakSheet = false;
    bool m_showingInfoSheet = false;
    bool m_showingSettingsSheet = false;
    bool m_showingTodaySheet = false;
    bool m_showingTimePicker = false;
    QString m_newLessonTitle;
    QString m_newLessonRoom;
    int m_newLessonDuration = 45;
    QString m_newLessonIcon = QStringLiteral("book.fill");
    int m_newBreakDuration = 10;
    CommandAnimation m_animation;

    // What was last announced, so only real changes are signalled.
    bool m_lastHasItems = false;
    int m_lastFirstBellMinutes = -1;
};
