#pragma once

#include "model/DaySchedule.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class ScheduleStore;

// The one way the pupil's edits reach the week, and the way back: every edit
// hands the whole week after it to the store, and the week before and after
// are kept as one step (with words for the notice that offers it back), so
// undo and redo put back exactly the week that was stored. At most `capacity`
// steps are kept, for the session only; a new edit drops what could be redone.
//
// The steps describe only weeks this history wrote. When the store's week
// changes in any other way (another instance saved over it, a sync tool), the
// steps no longer lead anywhere sound and are all dropped: undo never writes
// an old week over someone else's. Main thread only.
class WeekEditHistory : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY changed)

public:
    static constexpr qsizetype capacity = 20;

    // What an edit did and where, for the notice and for showing its day again.
    struct Label
    {
        QString text; // "Удалено: Алгебра"
        qint64 dayOfWeek = -1; // the day it changed; -1 for several days or the whole week
        // Edits with the same key in a row are one step (the first bell's
        // wheels hand over every minute they pass); empty: never joined.
        QString joinKey = {};
    };

    explicit WeekEditHistory(ScheduleStore &store, QObject *parent = nullptr);

    const Week &week() const;

    // Hands `after` to the store as the week, and keeps the step from the week
    // it replaces. An edit that changes nothing is handed on but kept as no
    // step; one joining the latest step changes where that step leads (and
    // ends it when it leads back to where it started).
    void apply(Week after, const Label &label);

    bool canUndo() const { return m_undone < m_steps.size(); }
    bool canRedo() const { return m_undone > 0; }
    // The step undo would take back; empty text when there is none.
    Label undoLabel() const;

    // Puts back the week before the latest step still done; the label of the
    // step taken back, absent when there was nothing to undo.
    std::optional<Label> undo();
    // Does the latest undone step again.
    std::optional<Label> redo();

    // Drops every step (the week stays as it is).
    void clear();

Q_SIGNALS:
    // canUndo, canRedo or the steps behind them changed.
    void changed();
    // A new edit was kept as a step: the notice offers it back.
    void stepApplied(const QString &text, qint64 dayOfWeek);

private:
    struct Step
    {
        Week before;
        Week after;
        Label label;
    };

    // Writes `week` as a step of the history, not as an outside change.
    void write(const Week &week);
    void storeChanged();

    ScheduleStore &m_store;
    // Oldest first; the last m_undone of them are undone.
    QList<Step> m_steps;
    qsizetype m_undone = 0;
    // The latest step was made by the latest apply, so a following edit
    // with its join key may still become part of it.
    bool m_latestIsOpen = false;
    // True while the history itself hands a week to the store.
    bool m_writing = false;
};
