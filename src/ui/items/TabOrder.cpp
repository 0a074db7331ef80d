/*
 * Restacks a container's children into reading order whenever the container, first or last
 * changes, or when apply() is called. apply() gives each child a group and a key, sorts them, and
 * calls stackAfter only if the current order differs.
 */
#include "TabOrder.h"

#include <QList>

#include <algorithm>

TabOrder::TabOrder(QObject *parent)
    : QObject(parent)
{
}

void TabOrder::setContainer(QQuickItem *container)
{
    if (m_container == container)
        return;
    m_container = container;
    Q_EMIT containerChanged();
    apply();
}

void TabOrder::setFirst(QQuickItem *item)
{
    if (m_first == item)
        return;
    m_first = item;
    Q_EMIT firstChanged();
    apply();
}

void TabOrder::setLast(QQuickItem *item)
{
    if (m_last == item)
        return;
    m_last = item;
    Q_EMIT lastChanged();
    apply();
}

void TabOrder::apply()
{
    if (!m_container)
        return;
    const QList<QQuickItem *> children = m_container->childItems();
    // 0: the first item; 1: cards by index; 2: anything else; 3: the last item.
    struct Place
    {
        int group;
        qint64 index;
        QQuickItem *item;
    };
    QList<Place> wanted;
    wanted.reserve(children.size());
    for (qsizetype i = 0; i < children.size(); ++i) {
        QQuickItem *child = children.at(i);
        if (child == m_first) {
            wanted.append({0, 0, child});
            continue;
        }
        if (child == m_last) {
            wanted.append({3, 0, child});
            continue;
        }
        bool isCard = false;
        // A child whose index property converts to a number counts as a card; any other child
        // keeps its current position i as its key.
        const qint64 index = child->property("index").toLongLong(&isCard);
        wanted.append(isCard ? Place{1, index, child} : Place{2, i, child});
    }
    // The sort is stable, so cards that share an index keep their current relative order.
    std::stable_sort(wanted.begin(), wanted.end(), [](const Place &a, const Place &b) {
        return a.group != b.group ? a.group < b.group : a.index < b.index;
    });
    bool inOrder = true;
    for (qsizetype i = 0; i < children.size() && inOrder; ++i)
        inOrder = children.at(i) == wanted.at(i).item;
    if (inOrder)
        return;
    // Each item is stacked right after its predecessor, leaving the children in wanted's order.
    // Example: card 2, header, card 1, with header as first, become header, card 1, card 2.
    for (qsizetype i = 1; i < wanted.size(); ++i)
        wanted.at(i).item->stackAfter(wanted.at(i - 1).item);
}
