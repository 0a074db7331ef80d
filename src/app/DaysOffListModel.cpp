/*
 * Keeps the days-off ranges and tells views about each new list as one row removed, one row
 * inserted or a reset. A row's text is built only when a view asks for that row.
 */
#include "app/DaysOffListModel.h"

#include "app/DisplayText.h"
#include "app/SchoolLifeText.h"

#include <algorithm>

using SchoolLife::DaysOffRange;

DaysOffListModel::DaysOffListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void DaysOffListModel::setRanges(const QList<DaysOffRange> &ranges)
{
    // An equal list returns before any signal, so setting the stored list again costs views
    // nothing.
    if (ranges == m_ranges)
        return;
    const qsizetype before = m_ranges.size();
    // The first row that differs; with one range fewer or more, the rest
    // after it must be the same for a single removal or insertion.
    const auto [oldEnd, newEnd] = std::mismatch(m_ranges.cbegin(), m_ranges.cend(), ranges.cbegin(), ranges.cend());
    const int row = int(oldEnd - m_ranges.cbegin());
    // Example: old A B C, new A C. The mismatch is at row 1 (B against C), the new list is one
    // shorter and what follows B equals what follows the mismatch, so only row 1 is removed.
    if (ranges.size() == before - 1 && std::equal(oldEnd + 1, m_ranges.cend(), newEnd, ranges.cend())) {
        beginRemoveRows(QModelIndex(), row, row);
        m_ranges = ranges;
        endRemoveRows();
    } else if (ranges.size() == before + 1 && std::equal(oldEnd, m_ranges.cend(), newEnd + 1, ranges.cend())) {
        beginInsertRows(QModelIndex(), row, row);
        m_ranges = ranges;
        endInsertRows();
    } else {
        beginResetModel();
        m_ranges = ranges;
        endResetModel();
    }
    // A reset that keeps the size changes no count, so countChanged fires only when the number of
    // rows differs.
    if (m_ranges.size() != before)
        Q_EMIT countChanged();
}

int DaysOffListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ranges.size());
}

QVariant DaysOffListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    if (role == TextRole || role == Qt::DisplayRole) {
        // A copy is cut, so the stored name stays whole and only the drawn text is shortened.
        DaysOffRange range = m_ranges.at(index.row());
        range.name = DisplayText::shown(range.name);
        return SchoolLifeText::daysOffRange(range);
    }
    return QVariant();
}

QHash<int, QByteArray> DaysOffListModel::roleNames() const
{
    return {{TextRole, QByteArrayLiteral("text")}};
}
