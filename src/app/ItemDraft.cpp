/*
 * Holds the add sheets' values as Qt properties, and each setter emits its signal only when the
 * value really changes. The start and edit calls set the fields first and the edited item last, so
 * `editing` and its signal follow fields that already show the item. Slider values arrive as
 * doubles and are turned into whole minutes before they reach the same setters.
 */
#include "app/ItemDraft.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

const QString defaultLessonIcon = QStringLiteral("book.fill");

// A slider's double as the whole minutes it stands for, truncated toward zero.
// Values no int can hold are not a slider position and are refused.
std::optional<int> truncatedMinutes(double value)
{
    // A NaN or an infinity has no int value, and casting one would be undefined, so it is refused
    // before trunc.
    if (!std::isfinite(value))
        return std::nullopt;
    const double truncated = std::trunc(value);
    // The int limits are exact as doubles, so the test is tight: 2147483647.9 truncates to
    // 2147483647 and passes, while 3e9 is refused.
    if (truncated < double(std::numeric_limits<int>::min()) || truncated > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(truncated);
}

template<typename T>
void assign(ItemDraft *draft, T &field, const T &value, void (ItemDraft::*changed)())
{
    // An equal value returns early, so writing what a field already holds emits nothing and no
    // binding runs again.
    if (field == value)
        return;
    field = value;
    Q_EMIT(draft->*changed)();
}

// A stored length as the sheets' whole minutes; one no int holds is shown as
// the nearest the sheets can.
int lessonMinutes(qint64 minutes)
{
    // Example: a stored 5000000000 minutes is shown as 2147483647.
    return int(std::clamp<qint64>(minutes, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

ItemDraft::ItemDraft(Haptics &haptics, QObject *parent)
    : QObject(parent)
    , m_haptics(haptics)
    , m_lessonIcon(defaultLessonIcon)
{
}

void ItemDraft::setNewLessonTitle(const QString &title)
{
    assign(this, m_lessonTitle, title, &ItemDraft::newLessonTitleChanged);
}

void ItemDraft::setNewLessonRoom(const QString &room)
{
    assign(this, m_lessonRoom, room, &ItemDraft::newLessonRoomChanged);
}

void ItemDraft::setNewLessonDuration(int minutes)
{
    assign(this, m_lessonDuration, minutes, &ItemDraft::newLessonDurationChanged);
}

void ItemDraft::setNewLessonIcon(const QString &iconName)
{
    assign(this, m_lessonIcon, iconName, &ItemDraft::newLessonIconChanged);
}

void ItemDraft::setNewBreakDuration(int minutes)
{
    assign(this, m_breakDuration, minutes, &ItemDraft::newBreakDurationChanged);
}

void ItemDraft::startLesson()
{
    setNewLessonTitle(QString());
    setNewLessonRoom(QString());
    setNewLessonDuration(defaultLessonDuration);
    setNewLessonIcon(defaultLessonIcon);
    // The item goes last, so `editing` changes only after title, room, length and icon already
    // hold their new values.
    setEditedItem(ScheduleItem{});
}

void ItemDraft::startBreak()
{
    setNewBreakDuration(defaultBreakDuration);
    // A break start leaves the lesson fields alone and only resets the break length and the edited
    // item.
    setEditedItem(ScheduleItem{});
}

void ItemDraft::editLesson(const ScheduleItem &lesson)
{
    setNewLessonTitle(lesson.title);
    setNewLessonRoom(lesson.room.value_or(QString()));
    setNewLessonDuration(lessonMinutes(lesson.durationMinutes));
    setNewLessonIcon(lesson.iconName);
    setEditedItem(lesson);
}

void ItemDraft::editBreak(const ScheduleItem &pause)
{
    setNewBreakDuration(lessonMinutes(pause.durationMinutes));
    setEditedItem(pause);
}

void ItemDraft::setEditedItem(const ScheduleItem &item)
{
    const bool wasEditing = editing();
    m_editedItem = item;
    m_editingId = item.id;
    // The state is compared before and after, so moving from one edited item straight to another
    // emits no editingChanged.
    if (wasEditing != editing())
        Q_EMIT editingChanged();
}

void ItemDraft::chooseLessonIcon(const QString &iconName)
{
    setNewLessonIcon(iconName);
    // The light tap comes only with a chosen icon; writing newLessonIcon directly gives none.
    m_haptics.impactOccurred(Haptics::ImpactStyle::Light);
}

void ItemDraft::setNewLessonDurationFromSlider(double value)
{
    if (const std::optional<int> minutes = truncatedMinutes(value))
        setNewLessonDuration(*minutes);
}

void ItemDraft::setNewBreakDurationFromSlider(double value)
{
    if (const std::optional<int> minutes = truncatedMinutes(value))
        setNewBreakDuration(*minutes);
}
