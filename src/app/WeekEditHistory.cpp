/*
 * Keeps the undo list as whole weeks: each step holds the week before and after an edit, and
 * m_undone counts the steps at the end that are undone. Every write to the store goes through
 * write, which raises m_writing for the call, so a schedulesChanged emitted during replaceWeek is
 * not taken for an outside change; any other schedulesChanged drops every step.
 */
#include "app/WeekEditHistory.h"

#include "model/ScheduleStore.h"

WeekEditHistory::WeekEditHistory(ScheduleStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    connect(&m_store, &ScheduleStore::schedulesChanged, this, &WeekEditHistory::storeChanged);
}

const Week &WeekEditHistory::week() const
{
    return m_store.schedules();
}

void WeekEditHistory::apply(Week after, const Label &label)
{
    Week before = m_store.schedules();
    const bool changes = before != after;
    // A week equal to the stored one is still handed to the store but kept as no step.
    write(after);
    if (!changes)
        return;
    // Only the step made just before joins: not one an undo or redo came back to.
    const bool joins = m_undone == 0 && m_latestIsOpen && !m_steps.isEmpty() && !label.joinKey.isEmpty()
        && m_steps.constLast().label.joinKey == label.joinKey;
    // Drops what could be redone: with 5 steps and 2 undone, the list is cut to 3 before the new
    // step goes on.
    m_steps.resize(m_steps.size() - m_undone);
    m_undone = 0;
    m_latestIsOpen = true;
    if (joins) {
        Step &joined = m_steps.last();
        // The joined edits led back to where the step began (a wheel turned 08:00 to 08:01 and
        // back), so the step is removed, nothing new is offered back and stepApplied is not
        // emitted.
        if (joined.before == after) {
            m_steps.removeLast();
            m_latestIsOpen = false;
            Q_EMIT changed();
            return;
        }
        joined.after = std::move(after);
        joined.label = label;
        Q_EMIT changed();
        Q_EMIT stepApplied(label.text, label.dayOfWeek);
        return;
    }
    m_steps.append(Step{std::move(before), std::move(after), label});
    // With capacity 20, the 21st step pushes out the oldest.
    if (m_steps.size() > capacity)
        m_steps.removeFirst();
    Q_EMIT changed();
    Q_EMIT stepApplied(label.text, label.dayOfWeek);
}

WeekEditHistory::Label WeekEditHistory::undoLabel() const
{
    // With 3 steps and 1 undone, the step to undo is at index 1.
    return canUndo() ? m_steps.at(m_steps.size() - 1 - m_undone).label : Label{};
}

std::optional<WeekEditHistory::Label> WeekEditHistory::undo()
{
    if (!canUndo())
        return std::nullopt;
    const Step &step = m_steps.at(m_steps.size() - 1 - m_undone);
    ++m_undone;
    // Closed, so an edit after an undo with the same join key starts a new step instead of joining
    // an undone one.
    m_latestIsOpen = false;
    const Label label = step.label;
    write(step.before);
    Q_EMIT changed();
    return label;
}

std::optional<WeekEditHistory::Label> WeekEditHistory::redo()
{
    if (!canRedo())
        return std::nullopt;
    // Decremented first so the index lands on the step being redone: 3 steps, 1 undone, gives
    // index 2.
    --m_undone;
    m_latestIsOpen = false;
    const Step &step = m_steps.at(m_steps.size() - 1 - m_undone);
    const Label label = step.label;
    write(step.after);
    Q_EMIT changed();
    return label;
}

void WeekEditHistory::clear()
{
    if (m_steps.isEmpty())
        return;
    m_steps.clear();
    m_undone = 0;
    Q_EMIT changed();
}

void WeekEditHistory::write(const Week &week)
{
    m_writing = true;
    m_store.replaceWeek(week);
    m_writing = false;
}

void WeekEditHistory::storeChanged()
{
    // Only a change the history did not write itself empties the steps.
    if (!m_writing)
        clear();
}
