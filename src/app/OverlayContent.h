#pragma once

#include "tracking/TrackerState.h"

#include <QString>
#include <QStringList>

// What the tracking overlay shows for one tracker state: the state-dependent
// texts and values only. Fixed texts of a mode are drawn by the overlay itself.
struct OverlayContent
{
    QString mode; // "idle", "empty", "preSchool", "active", "completed"
    QString dayLabel; // "Пн — Расписание"

    // The ring (preSchool and active).
    QString countdownText;
    QString ringLabel; // "ДО НАЧАЛА", "ОСТАЛОСЬ" or "ПЕРЕМЕНА"
    double progress = 0; // active only; preSchool draws a full waiting ring
    QString totalText; // active: "45 мин всего"

    // The current item (active) or the first item (preSchool).
    QString itemTitle;
    QString itemRoom;
    bool hasItemRoom = false;
    QString itemIcon;

    // The item after the current one (active).
    bool hasNextItem = false;
    QString nextTitle;
    QString nextRoomText; // "(каб)", or empty without a room
    QString nextDurationText; // "10 мин"

    // The lock-screen preview card.
    QString previewIcon;
    QString previewLine1;
    QString previewLine2;
    bool previewLine2Monospaced = false;

    // How the tracked day differs from the week ("Сегодня: сокращённые уроки",
    // "Отменено: Физика", "Сегодня каникулы"); empty for a day as stored.
    QStringList dayNotes;

    friend bool operator==(const OverlayContent &, const OverlayContent &) = default;
};

// A pure function of the state and the selected day's label.
OverlayContent overlayContent(const TrackerState &state, const QStringList &days, int selectedDayIndex);
