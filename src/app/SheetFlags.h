#pragma once

#include <QObject>

// Which sheets are up over the root screen. Each flag is raised by the command
// that opens its sheet and lowered by the sheet's own buttons or a dismissal;
// nothing else follows from a flag changing. Main thread only.
class SheetFlags : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool showingAddLessonSheet READ showingAddLessonSheet WRITE setShowingAddLessonSheet NOTIFY
                   showingAddLessonSheetChanged)
    Q_PROPERTY(bool showingAddBreakSheet READ showingAddBreakSheet WRITE setShowingAddBreakSheet NOTIFY
                   showingAddBreakSheetChanged)
    Q_PROPERTY(bool showingInfoSheet READ showingInfoSheet WRITE setShowingInfoSheet NOTIFY showingInfoSheetChanged)
    Q_PROPERTY(bool showingSettingsSheet READ showingSettingsSheet WRITE setShowingSettingsSheet NOTIFY
                   showingSettingsSheetChanged)
    Q_PROPERTY(bool showingTodaySheet READ showingTodaySheet WRITE setShowingTodaySheet NOTIFY showingTodaySheetChanged)
    Q_PROPERTY(bool showingCopyDaySheet READ showingCopyDaySheet WRITE setShowingCopyDaySheet NOTIFY
                   showingCopyDaySheetChanged)
    Q_PROPERTY(bool showingTimePicker READ showingTimePicker WRITE setShowingTimePicker NOTIFY showingTimePickerChanged)
    Q_PROPERTY(bool showingSheet READ showingSheet NOTIFY showingSheetChanged)

public:
    using QObject::QObject;

    bool showingAddLessonSheet() const { return m_addLesson; }
    void setShowingAddLessonSheet(bool showing);
    bool showingAddBreakSheet() const { return m_addBreak; }
    void setShowingAddBreakSheet(bool showing);
    bool showingInfoSheet() const { return m_info; }
    void setShowingInfoSheet(bool showing);
    bool showingSettingsSheet() const { return m_settings; }
    void setShowingSettingsSheet(bool showing);
    // "Только на сегодня…": today's one-off change.
    bool showingTodaySheet() const { return m_today; }
    void setShowingTodaySheet(bool showing);
    // "Скопировать день в…": the days to copy the selected one over.
    bool showingCopyDaySheet() const { return m_copyDay; }
    void setShowingCopyDaySheet(bool showing);
    // The first bell's wheels are open: a dialog like the sheets.
    bool showingTimePicker() const { return m_timePicker; }
    void setShowingTimePicker(bool showing);

    // A sheet or the time picker is up: everything beneath it is out of reach
    // until it closes.
    bool showingSheet() const
    {
        return m_addLesson || m_addBreak || m_info || m_settings || m_today || m_copyDay || m_timePicker;
    }

Q_SIGNALS:
    void showingAddLessonSheetChanged();
    void showingAddBreakSheetChanged();
    void showingInfoSheetChanged();
    void showingSettingsSheetChanged();
    void showingTodaySheetChanged();
    void showingCopyDaySheetChanged();
    void showingTimePickerChanged();
    void showingSheetChanged();

private:
    // Sets one sheet's flag, announcing whether any sheet is shown when that changes.
    void setShown(bool &flag, bool showing, void (SheetFlags::*changed)());

    bool m_addLesson = false;
    bool m_addBreak = false;
    bool m_info = false;
    bool m_settings = false;
    bool m_today = false;
    bool m_copyDay = false;
    bool m_timePicker = false;
};
