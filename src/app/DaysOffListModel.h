#pragma once

#include "model/SchoolLife.h"

#include <QAbstractListModel>
#include <QList>

// The days off as a list model for Настройки, so a view makes rows only for
// what it shows: a list of a hundred thousand ranges opens at once. A new list
// that differs by one range removed or added is followed as that row going or
// coming, so the view keeps its place; any other change is a reset.
//
// Each row's text is made when it is drawn and cut as card titles are (see
// DisplayText), so a name of megabytes is never laid out whole.
class DaysOffListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        TextRole = Qt::UserRole + 1, // "29.12.2026 — 08.01.2027 · Зимние каникулы", cut for display
    };

    explicit DaysOffListModel(QObject *parent = nullptr);

    void setRanges(const QList<SchoolLife::DaysOffRange> &ranges);
    int count() const { return int(m_ranges.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<SchoolLife::DaysOffRange> m_ranges;
};
