#include "app/DayItemsModel.h"

#include "app/CardTimesText.h"
#include "app/DisplayText.h"
#include "app/SchoolLifeText.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

// Each item's position by id, or nothing when an id occurs twice.
std::optional<QHash<QUuid, qsizetype>> positionsById(const QList<ScheduleItem> &items)
{
    QHash<QUuid, qsizetype> positions;
    positions.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (positions.contains(items.at(i).id))
            return std::nullopt;
        positions.insert(items.at(i).id, i);
    }
    return positions;
}

qsizetype indexOfId(const QList<ScheduleItem> &items, const QUuid &id, qsizetype from)
{
    for (qsizetype i = from; i < items.size(); ++i) {
        if (items.at(i).id == id)
            return i;
    }
    return -1;
}

QString minutesText(qint64 minutes)
{
    return QString::number(minutes) + QStringLiteral(" мин");
}

} // namespace

DayItemsModel::DayItemsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void DayItemsModel::setItems(const QList<ScheduleItem> &items)
{
    if (items == m_items)
        return;
    m_neighboursStale = true;
    const qsizetype oldCount = m_items.size();
    const std::optional<QHash<QUuid, qsizetype>> wantedAt = positionsById(items);
    const std::optional<QHash<QUuid, qsizetype>> previousAt = positionsById(m_items);
    // A stored week may hold the same id twice; keying rows by id is ambiguous
    // then, so such a list is taken over as a whole. An emptied day is told as
    // a new start too: a list view keeps the scroll position of the rows it
    // last showed through their removal, and would lay out what comes next
    // (its footer, the next day's rows) from there.
    if (!wantedAt || !previousAt || items.isEmpty()) {
        beginResetModel();
        m_items = items;
        endResetModel();
        if (oldCount != m_items.size())
            Q_EMIT countChanged();
        return;
    }

    // 1. Rows whose item is gone, from the end so positions stay valid; a run
    //    of neighbouring rows goes as one range.
    for (qsizetype row = m_items.size() - 1; row >= 0; --row) {
        if (wantedAt->contains(m_items.at(row).id))
            continue;
        qsizetype first = row;
        while (first > 0 && !wantedAt->contains(m_items.at(first - 1).id))
            --first;
        beginRemoveRows(QModelIndex(), int(first), int(row));
        m_items.remove(first, row - first + 1);
        endRemoveRows();
        row = first;
    }

    // 2. Walk the new order: move a surviving row up to its place, or insert
    //    the run of new items that starts here.
    for (qsizetype target = 0; target < items.size(); ++target) {
        const ScheduleItem &wanted = items.at(target);
        if (target < m_items.size() && m_items.at(target).id == wanted.id)
            continue;
        if (previousAt->contains(wanted.id)) {
            // Every row above `target` is in place already, so it is further down.
            const qsizetype found = indexOfId(m_items, wanted.id, target + 1);
            beginMoveRows(QModelIndex(), int(found), int(found), QModelIndex(), int(target));
            m_items.move(found, target);
            endMoveRows();
            continue;
        }
        qsizetype end = target + 1;
        while (end < items.size() && !previousAt->contains(items.at(end).id))
            ++end;
        beginInsertRows(QModelIndex(), int(target), int(end - 1));
        if (m_items.isEmpty() && end - target == items.size()) {
            m_items = items; // a whole new day: share the list, copy nothing
        } else {
            m_items.insert(target, end - target, ScheduleItem());
            std::copy(items.begin() + target, items.begin() + end, m_items.begin() + target);
        }
        endInsertRows();
        target = end - 1;
    }

    // 3. Contents and the position-dependent controls of the rows that stayed.
    const qsizetype last = m_items.size() - 1;
    const qsizetype previousLast = oldCount - 1;
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        const ScheduleItem &now = items.at(row);
        // A new row went in with the controls of its final place: whatever
        // follows a run of new rows was already below it.
        const auto before = previousAt->constFind(now.id);
        if (before == previousAt->cend())
            continue;
        const bool contentChanged = m_items.at(row) != now;
        m_items[row] = now;
        const bool controlsChanged = (*before == 0) != (row == 0) || (*before == previousLast) != (row == last);
        if (contentChanged || controlsChanged)
            Q_EMIT dataChanged(index(int(row)), index(int(row)));
    }

    if (oldCount != m_items.size())
        Q_EMIT countChanged();
}

void DayItemsModel::setTimeHints(const QList<TimeHint> &hints)
{
    if (hints == m_hints && !m_neighboursStale)
        return;
    m_hints = hints;
    announceTimes();
}

void DayItemsModel::setShowsTimes(bool shows)
{
    if (shows == m_showsTimes)
        return;
    m_showsTimes = shows;
    announceTimes();
}

void DayItemsModel::announceTimes()
{
    m_neighboursStale = false;
    if (!m_items.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_items.size() - 1)),
                           {StartTimeTextRole, CancelledTodayRole, TimeRangeTextRole, MinutesTextRole, DurationTextRole,
                            AccessibleNameRole, ControlSubjectRole});
}

const DayItemsModel::TimeHint *DayItemsModel::hint(int row) const
{
    return m_showsTimes && row < m_hints.size() ? &m_hints.at(row) : nullptr;
}

qint64 DayItemsModel::shownMinutes(int row) const
{
    const TimeHint *times = hint(row);
    return times && times->minutesToday ? *times->minutesToday : m_items.at(row).durationMinutes;
}

QString DayItemsModel::accessibleText(int row, bool subject) const
{
    const ScheduleItem &item = m_items.at(row);
    const bool cancelled = row < m_hints.size() && m_hints.at(row).cancelledToday;
    if (!m_showsTimes) {
        const QString title = DisplayText::shown(item.title);
        return cancelled && !subject ? title + QStringLiteral(", отменено сегодня") : title;
    }
    CardTimesText::Card card;
    card.isLesson = item.type == ScheduleType::Lesson;
    card.title = DisplayText::shown(item.title);
    if (const TimeHint *times = hint(row))
        card.range = CardTimesText::range(times->start, times->end);
    if (card.isLesson)
        card.room = DisplayText::shown(item.room.value_or(QString()));
    card.minutes = minutesText(shownMinutes(row));
    card.cancelledToday = cancelled;
    if (!card.isLesson) {
        const int neighbour = row > 0 ? row - 1 : row + 1;
        if (neighbour < m_items.size()) {
            card.neighbour = DisplayText::shown(m_items.at(neighbour).title);
            card.neighbourIsBefore = neighbour < row;
        }
    }
    return subject ? CardTimesText::controlSubject(card) : CardTimesText::cardName(card);
}

int DayItemsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant DayItemsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const ScheduleItem &item = m_items.at(row);
    const bool isLesson = item.type == ScheduleType::Lesson;
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return DisplayText::shown(item.title);
    case ItemIdRole: return canonicalUuidText(item.id);
    case IsLessonRole: return isLesson;
    case HasRoomRole: return item.room.has_value();
    case RoomRole: return DisplayText::shown(item.room.value_or(QString()));
    case DurationMinutesRole: return qlonglong(item.durationMinutes);
    case DurationTextRole: return QStringLiteral("\u23F1 ") + minutesText(shownMinutes(row));
    case MinutesTextRole: return minutesText(shownMinutes(row));
    case TypeLabelRole: return isLesson ? QStringLiteral("УРОК") : QStringLiteral("ПЕРЕМЕНА");
    case IconNameRole: return item.iconName;
    case CanMoveUpRole: return row != 0;
    case CanMoveDownRole: return row != m_items.size() - 1;
    case ShowsRoomChipRole: return isLesson && item.room.has_value();
    case ShowsRoomPlaceholderRole: return isLesson && !item.room.has_value();
    case StartTimeTextRole:
        return row < m_hints.size() && m_hints.at(row).start ? SchoolLifeText::clockTime(*m_hints.at(row).start)
                                                             : QString();
    case CancelledTodayRole: return row < m_hints.size() && m_hints.at(row).cancelledToday;
    case TimeRangeTextRole: {
        const TimeHint *times = hint(row);
        return times ? CardTimesText::range(times->start, times->end) : QString();
    }
    case AccessibleNameRole: return accessibleText(row, false);
    case ControlSubjectRole: return accessibleText(row, true);
    default: return {};
    }
}

QHash<int, QByteArray> DayItemsModel::roleNames() const
{
    return {
        {ItemIdRole, "itemId"},
        {IsLessonRole, "isLesson"},
        {TitleRole, "title"},
        {HasRoomRole, "hasRoom"},
        {RoomRole, "room"},
        {DurationMinutesRole, "durationMinutes"},
        {DurationTextRole, "durationText"},
        {MinutesTextRole, "minutesText"},
        {TypeLabelRole, "typeLabel"},
        {IconNameRole, "iconName"},
        {StartTimeTextRole, "startTimeText"},
        {CancelledTodayRole, "cancelledToday"},
        {TimeRangeTextRole, "timeRangeText"},
        {AccessibleNameRole, "accessibleName"},
        {ControlSubjectRole, "controlSubject"},
        {CanMoveUpRole, "canMoveUp"},
        {CanMoveDownRole, "canMoveDown"},
        {ShowsRoomChipRole, "showsRoomChip"},
        {ShowsRoomPlaceholderRole, "showsRoomPlaceholder"},
    };
}
