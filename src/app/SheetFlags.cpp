/*
 * Holds the open or closed flag of each sheet over the root screen. Every setter goes through
 * setShown(), which emits that sheet's own signal and also showingSheetChanged when the combined
 * "any sheet up" state flips.
 */
#include "app/SheetFlags.h"

void SheetFlags::setShown(bool &flag, bool showing, void (SheetFlags::*changed)())
{
    // Setting a flag to the value it already has emits nothing.
    if (flag == showing)
        return;
    // The combined state is sampled before the write, so closing one of two open sheets emits only
    // that sheet's signal, and closing the last one emits both.
    const bool sheetBefore = showingSheet();
    flag = showing;
    Q_EMIT(this->*changed)();
    if (showingSheet() != sheetBefore)
        Q_EMIT showingSheetChanged();
}

void SheetFlags::setShowingAddLessonSheet(bool showing)
{
    setShown(m_addLesson, showing, &SheetFlags::showingAddLessonSheetChanged);
}

void SheetFlags::setShowingAddBreakSheet(bool showing)
{
    setShown(m_addBreak, showing, &SheetFlags::showingAddBreakSheetChanged);
}

void SheetFlags::setShowingInfoSheet(bool showing)
{
    setShown(m_info, showing, &SheetFlags::showingInfoSheetChanged);
}

void SheetFlags::setShowingSettingsSheet(bool showing)
{
    setShown(m_settings, showing, &SheetFlags::showingSettingsSheetChanged);
}

void SheetFlags::setShowingTodaySheet(bool showing)
{
    setShown(m_today, showing, &SheetFlags::showingTodaySheetChanged);
}

void SheetFlags::setShowingCopyDaySheet(bool showing)
{
    setShown(m_copyDay, showing, &SheetFlags::showingCopyDaySheetChanged);
}

void SheetFlags::setShowingTimePicker(bool showing)
{
    setShown(m_timePicker, showing, &SheetFlags::showingTimePickerChanged);
}
