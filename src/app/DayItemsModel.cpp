#include "app/DayItemsModel.h"

#include <QHash>
#include <QSet>

namespace {

bool hasUniqueIds(const QList<ScheduleItem> &items)
{
    QSet<QUuid> seen;
    for (const ScheduleItem &item : items) {
        if (seen.contains(item.id))
            return false;
        seen.insert(item.id);
    }
    return true;
}

qsizetype indexOfId(const QList<ScheduleItem> &items, const QUuid &id, qsizetype from)
{
    for (qsizetype i = from; i < items.size(); ++i) {
        if (items.at(i).id == id)
            return i;
    }
    return -1;
}

} // namespace

DayItemsModel::DayItemsModel(QObject *parent) : QAbstractListModel(parent) {}

void DayItemsModel::setItems(const QList<ScheduleItem> &items)
{
    const qsizetype oldCount = m_items.size();
    // A stored week may hold the same id twice; keying rows by id is ambiguous
    // then, so such a list is taken over as a whole.
    if (!hasUniqueIds(items) || !hasUniqueIds(m_items)) {
        beginResetModel();
        m_items = items;
        endResetModel();
        if (oldCount != m_items.size())
            Q_EMIT countChanged();
        return;
    }

    const QList<ScheduleItem> previous = m_items;
    // What each inserted row's move controls were when its insertion was
    // announced: later insertions below it can still change them.
    QHash<QUuid, std::pair<bool, bool>> controlsAtInsertion;

    // 1. Rows whose item is gone, from the end so positions stay valid.
    for (qsizetype row = m_items.size() - 1; row >= 0; --row) {
        if (indexOfId(items, m_items.at(row).id, 0) < 0) {
            beginRemoveRows(QModelIndex(), int(row), int(row));
            m_items.removeAt(row);
            endRemoveRows();
        }
    }

    // 2. Walk the new order: move a surviving row up to its place or insert a new one.
    for (qsizetype target = 0; target < items.size(); ++target) {
        const ScheduleItem &wanted = items.at(target);
        const qsizetype found = indexOfId(m_items, wanted.id, target);
        if (found == target)
            continue;
        if (found > target) {
            beginMoveRows(QModelIndex(), int(found), int(found), QModelIndex(), int(target));
            m_items.move(found, target);
            endMoveRows();
        } else {
            beginInsertRows(QModelIndex(), int(target), int(target));
            m_items.insert(target, wanted);
            endInsertRows();
            controlsAtInsertion.insert(wanted.id, {target != 0, target != m_items.size() - 1});
        }
    }

    // 3. Contents and the position-dependent controls of the rows that stayed.
    const qsizetype last = m_items.size() - 1;
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        const ScheduleItem &now = items.at(row);
        const qsizetype before = indexOfId(previous, now.id, 0);
        const bool contentChanged = m_items.at(row) != now;
        m_items[row] = now;
        if (before < 0) {
            // Inserted just now: announce again only what changed since.
            if (controlsAtInsertion.value(now.id) != std::pair<bool, bool>{row != 0, row != last})
                Q_EMIT dataChanged(index(int(row)), index(int(row)));
            continue;
        }
        const qsizetype previousLast = previous.size() - 1;
        const bool controlsChanged = (before == 0) != (row == 0) || (before == previousLast) != (row == last);
        if (contentChanged || controlsChanged)
            Q_EMIT dataChanged(index(int(row)), index(int(row)));
    }

    if (oldCount != m_items.size())
        Q_EMIT countChanged();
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
    case TitleRole: return item.title;
    case ItemIdRole: return canonicalUuidText(item.id);
    case IsLessonRole: return isLesson;
    case HasRoomRole: return item.room.has_value();
    case RoomRole: return item.room.value_or(QString());
    case DurationMinutesRole: return qlonglong(item.durationMinutes);
    case DurationTextRole: return QStringLiteral("\u23F1 ") + QString::number(item.durationMinutes) + QStringLiteral(" мин");
    case TypeLabelRole: return isLesson ? QStringLiteral("УРОК") : QStringLiteral("ПЕРЕМЕНА");
    case IconNameRole: return item.iconName;
    case CanMoveUpRole: return row != 0;
    case CanMoveDownRole: return row != m_items.size() - 1;
    case ShowsRoomChipRole: return isLesson && item.room.has_value();
    case ShowsRoomPlaceholderRole: return isLesson && !item.room.has_value();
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
        {TypeLabelRole, "typeLabel"},
        {IconNameRole, "iconName"},
        {CanMoveUpRole, "canMoveUp"},
        {CanMoveDownRole, "canMoveDown"},
        {ShowsRoomChipRole, "showsRoomChip"},
        {ShowsRoomPlaceholderRole, "showsRoomPlaceholder"},
    };
}
