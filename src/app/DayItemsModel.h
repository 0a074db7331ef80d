#pragma once

#include "model/ScheduleItem.h"
#include "time/Instant.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

// The selected day's items as a list model for the schedule cards. It follows
// each new list with row removals, moves and insertions keyed by item id, so a
// card (and its animation) stays with its item when the order changes. Runs of
// neighbouring rows go and come as one range, and following a list costs time
// in proportion to its length (plus the rows moved), so a day of a hundred
// thousand items is taken over at once. A list that empties the day is taken
// over as a whole (a reset), so a view starts afresh from its top.
//
// Titles and rooms are handed out as they are drawn (see DisplayText); the
// minutes as text made here, so no number is narrowed on its way to the screen.
//
// With the times shown (the default), each row also says when it starts and
// ends and how long it lasts as the tracked day places it (today's change on
// today's tab), and how a screen reader reads it, a break with its neighbour
// (CardTimesText). With the times not shown, every text is the week's as
// stored and a card reads as its title alone.
class DayItemsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ItemIdRole = Qt::UserRole + 1,
        IsLessonRole,
        TitleRole, // cut for display when very long
        HasRoomRole, // the item carries a room (possibly the empty text)
        RoomRole,
        DurationMinutesRole,
        DurationTextRole, // "⏱ 45 мин"
        MinutesTextRole, // "45 мин", every digit of the stored 64-bit value
        TypeLabelRole, // "УРОК" or "ПЕРЕМЕНА"
        IconNameRole,
        CanMoveUpRole,
        CanMoveDownRole,
        ShowsRoomChipRole, // a lesson with a room: the room chip
        ShowsRoomPlaceholderRole, // a lesson without a room: "Кабинет не указан"
        StartTimeTextRole, // when it starts in the tracked day: "08:30" ("08:29:20" with a bell offset); "" when it
                           // does not take place
        CancelledTodayRole, // cancelled by today's change
        TimeRangeTextRole, // "08:30–09:15"; "" when it does not take place or the times are not shown
        AccessibleNameRole, // the card as read out: "Алгебра, 08:30–09:15, Каб. 301, 45 мин, урок"
        ControlSubjectRole, // what the card's buttons name: "Алгебра", "Перемена 10 мин, после Алгебра"
    };
    Q_ENUM(Role)

    explicit DayItemsModel(QObject *parent = nullptr);

    const QList<ScheduleItem> &items() const { return m_items; }
    // Brings the rows to the new list with the fewest structural signals it can.
    void setItems(const QList<ScheduleItem> &items);

    // The times of the rows as the tracked day places them, by row; rows
    // beyond the list have none. Announced as a change of those roles.
    // The start is kept as an instant and only put into words when a row is
    // drawn, so a day of many items costs no clock texts for rows out of view.
    struct TimeHint
    {
        std::optional<Instant> start; // absent: it does not take place
        bool cancelledToday = false;
        std::optional<Instant> end;
        // Today's length when today's change sets another than the stored one.
        std::optional<qint64> minutesToday;
        friend bool operator==(const TimeHint &, const TimeHint &) = default;
    };
    // Also brings the texts that name a row's neighbours up to date after
    // setItems: call it after each new list.
    void setTimeHints(const QList<TimeHint> &hints);

    bool showsTimes() const { return m_showsTimes; }
    void setShowsTimes(bool shows);

    int count() const { return int(m_items.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    const TimeHint *hint(int row) const;
    qint64 shownMinutes(int row) const;
    QString accessibleText(int row, bool subject) const;
    void announceTimes();

    QList<ScheduleItem> m_items;
    QList<TimeHint> m_hints;
    bool m_showsTimes = true;
    // The list changed since the texts naming neighbours were last announced.
    bool m_neighboursStale = false;
};
