#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Keeps the children of a list view's content in reading order: the header,
// the cards by their model index, then the footer. The keyboard's Tab walks
// children in the order they were added, and a view adds a card whenever it
// scrolls into range, above as well as below the others; without this, Tab
// would jump from a card to one far away, or from the header past the cards.
//
// Call apply() whenever the order can have changed: a card made or given a
// new index, the header or footer made.
class TabOrder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *container READ container WRITE setContainer NOTIFY containerChanged)
    Q_PROPERTY(QQuickItem *first READ first WRITE setFirst NOTIFY firstChanged)
    Q_PROPERTY(QQuickItem *last READ last WRITE setLast NOTIFY lastChanged)

public:
    explicit TabOrder(QObject *parent = nullptr);

    QQuickItem *container() const { return m_container; }
    void setContainer(QQuickItem *container);
    QQuickItem *first() const { return m_first; }
    void setFirst(QQuickItem *item);
    QQuickItem *last() const { return m_last; }
    void setLast(QQuickItem *item);

    // Restacks the container's children where they are out of order; children
    // without an "index" stay, in their order, between the cards and `last`.
    Q_INVOKABLE void apply();

Q_SIGNALS:
    void containerChanged();
    void firstChanged();
    void lastChanged();

private:
    QPointer<QQuickItem> m_container;
    QPointer<QQuickItem> m_first;
    QPointer<QQuickItem> m_last;
};
