#pragma once

#include "app/RecentTexts.h"

#include <QAbstractListModel>
#include <QStringList>

class ScheduleStore;

// The texts offered under a lesson's title or room field while it is typed
// (see recentTexts), as a list model for the popup that shows them. The
// field hands over what it holds as `query`; the list follows it and the
// week in the store. Main thread only.
class SuggestionList : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // "3 подсказки", what a screen reader hears when the list appears.
    Q_PROPERTY(QString countText READ countText NOTIFY countChanged)

public:
    static constexpr int limit = 5;

    enum Role { TextRole = Qt::UserRole + 1 };

    SuggestionList(const ScheduleStore &store, RecentTextKind kind, QObject *parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    int count() const { return int(m_texts.size()); }
    QString countText() const;
    const QStringList &texts() const { return m_texts; }

    // The offered text at `row`; empty beyond the list.
    Q_INVOKABLE QString textAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void queryChanged();
    void countChanged();

private:
    void refresh();

    const ScheduleStore &m_store;
    RecentTextKind m_kind;
    QString m_query;
    QStringList m_texts;
};
