#pragma once

#include "platform/Haptics.h"

#include "model/ScheduleItem.h"

#include <QObject>
#include <QString>
#include <QUuid>

// The lesson or break being composed in the add sheets, or an existing one
// being changed in them. The sheets write it while the pupil edits; only
// starting a new one resets it, so a sheet closed half-way leaves its values
// for the next look. Main thread only.
class ItemDraft : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString newLessonTitle READ newLessonTitle WRITE setNewLessonTitle NOTIFY newLessonTitleChanged)
    Q_PROPERTY(QString newLessonRoom READ newLessonRoom WRITE setNewLessonRoom NOTIFY newLessonRoomChanged)
    Q_PROPERTY(int newLessonDuration READ newLessonDuration WRITE setNewLessonDuration NOTIFY newLessonDurationChanged)
    Q_PROPERTY(QString newLessonIcon READ newLessonIcon WRITE setNewLessonIcon NOTIFY newLessonIconChanged)
    Q_PROPERTY(int newBreakDuration READ newBreakDuration WRITE setNewBreakDuration NOTIFY newBreakDurationChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)

public:
    static constexpr int defaultLessonDuration = 45;
    static constexpr int defaultBreakDuration = 10;

    explicit ItemDraft(Haptics &haptics, QObject *parent = nullptr);

    QString newLessonTitle() const { return m_lessonTitle; }
    void setNewLessonTitle(const QString &title);
    QString newLessonRoom() const { return m_lessonRoom; }
    void setNewLessonRoom(const QString &room);
    int newLessonDuration() const { return m_lessonDuration; }
    void setNewLessonDuration(int minutes);
    QString newLessonIcon() const { return m_lessonIcon; }
    void setNewLessonIcon(const QString &iconName);
    int newBreakDuration() const { return m_breakDuration; }
    void setNewBreakDuration(int minutes);

    // A new lesson: no title, no room, the default length and icon.
    void startLesson();
    // A new break: the default length; the lesson's values stay.
    void startBreak();
    // An existing lesson, to be changed in place: its title, room, length and icon.
    void editLesson(const ScheduleItem &lesson);
    // An existing break: its length; the lesson's values stay.
    void editBreak(const ScheduleItem &pause);

    // Whether the sheets change an existing item rather than add one.
    bool editing() const { return !m_editingId.isNull(); }
    // The item being changed: its id, and the values it was opened with.
    QUuid editingId() const { return m_editingId; }
    const ScheduleItem &editedItem() const { return m_editedItem; }

public Q_SLOTS:
    void chooseLessonIcon(const QString &iconName);
    void setNewLessonDurationFromSlider(double value);
    void setNewBreakDurationFromSlider(double value);

Q_SIGNALS:
    void newLessonTitleChanged();
    void newLessonRoomChanged();
    void newLessonDurationChanged();
    void newLessonIconChanged();
    void newBreakDurationChanged();
    void editingChanged();

private:
    Haptics &m_haptics;
    QString m_lessonTitle;
    QString m_lessonRoom;
    int m_lessonDuration = defaultLessonDuration;
    QString m_lessonIcon;
    int m_breakDuration = defaultBreakDuration;
    // Null while adding.
    QUuid m_editingId;
    ScheduleItem m_editedItem;

    void setEditedItem(const ScheduleItem &item);
};
