/*
 * Offers the recent texts that match the typed query as a flat list model. Both setQuery() and the
 * store's schedulesChanged run refresh(), which asks recentTexts for at most `limit` entries and
 * resets the model only when the list differs. countChanged, which also notifies countText, fires
 * only when the length changes.
 */
#include "app/SuggestionList.h"

#include "model/ScheduleStore.h"

namespace {

// "1 подсказка", "3 подсказки", "5 подсказок", "11 подсказок", "21 подсказка".
QString countWords(int count)
{
    // Russian plural: 11–14 always take "подсказок"; otherwise the last digit decides, so 21 is
    // "подсказка", 23 "подсказки" and 25 "подсказок".
    const int lastTwo = count % 100;
    const int last = count % 10;
    const char *noun = "подсказок";
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1)
            noun = "подсказка";
        else if (last >= 2 && last <= 4)
            noun = "подсказки";
    }
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(noun));
}

} // namespace

SuggestionList::SuggestionList(const ScheduleStore &store, RecentTextKind kind, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_kind(kind)
{
    connect(&store, &ScheduleStore::schedulesChanged, this, &SuggestionList::refresh);
}

void SuggestionList::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    refresh();
}

QString SuggestionList::countText() const
{
    // The text is empty for an empty list, so nothing is announced then.
    return m_texts.isEmpty() ? QString() : countWords(count());
}

QString SuggestionList::textAt(int row) const
{
    return row >= 0 && row < m_texts.size() ? m_texts.at(row) : QString();
}

int SuggestionList::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no rows.
    return parent.isValid() ? 0 : count();
}

QVariant SuggestionList::data(const QModelIndex &index, int role) const
{
    // Invalid or out-of-range indexes give an empty variant rather than reading past m_texts.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == TextRole || role == Qt::DisplayRole)
        return m_texts.at(index.row());
    return {};
}

QHash<int, QByteArray> SuggestionList::roleNames() const
{
    return {{TextRole, QByteArrayLiteral("suggestion")}};
}

void SuggestionList::refresh()
{
    QStringList texts = recentTexts(m_store.schedules(), m_kind, m_query, limit);
    if (texts == m_texts)
        return;
    // The length is compared before the move replaces m_texts. A change of the same length resets
    // the rows without countChanged, which is fine because countText depends only on the count.
    const bool countChanges = texts.size() != m_texts.size();
    beginResetModel();
    m_texts = std::move(texts);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}
