#include "AccessibleStates.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace {

// Set while the factory asks Qt for its own interface, so that it is not
// asked again for the same object.
thread_local bool t_creatingInner = false;

bool itemEnabled(const QObject *object)
{
    const auto *item = qobject_cast<const QQuickItem *>(object);
    return item == nullptr || item->isEnabled();
}

// A popup's item is a child (as a QObject) of the popup; the popup says
// whether it blocks what is behind it.
bool inModalPopup(const QObject *object)
{
    for (const QObject *o = object ? object->parent() : nullptr; o != nullptr; o = o->parent()) {
        const QVariant modal = o->property("modal");
        if (modal.isValid())
            return modal.toBool();
    }
    return false;
}

// Qt's own interface for an item, with the state and the actions corrected.
// Everything else is passed through; navigation goes through
// QAccessible::queryAccessibleInterface, so neighbours are corrected too.
class CorrectedItem : public QAccessibleInterface, public QAccessibleActionInterface, public QAccessibleValueInterface
{
public:
    explicit CorrectedItem(QAccessibleInterface *inner)
        : m_inner(inner)
        , m_innerId(QAccessible::uniqueId(inner))
        , m_object(inner->object())
    {
    }
    ~CorrectedItem() override
    {
        // Qt's cache owns the inner interface under its own id.
        QAccessible::deleteAccessibleInterface(m_innerId);
    }

    bool isValid() const override { return m_inner->isValid(); }
    // Asked of this interface while Qt's cache is torn down at exit, when the
    // inner one may already be deleted: the object is kept here.
    QObject *object() const override { return m_object; }
    QWindow *window() const override { return m_inner->window(); }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        return m_inner->relations(match);
    }
    QAccessibleInterface *focusChild() const override { return m_inner->focusChild(); }
    QAccessibleInterface *childAt(int x, int y) const override { return m_inner->childAt(x, y); }
    QAccessibleInterface *parent() const override { return m_inner->parent(); }
    QAccessibleInterface *child(int index) const override { return m_inner->child(index); }
    int childCount() const override { return m_inner->childCount(); }
    int indexOfChild(const QAccessibleInterface *child) const override { return m_inner->indexOfChild(child); }
    QString text(QAccessible::Text t) const override { return m_inner->text(t); }
    void setText(QAccessible::Text t, const QString &text) override { m_inner->setText(t, text); }
    QRect rect() const override { return m_inner->rect(); }
    QAccessible::Role role() const override { return m_inner->role(); }
    QColor foregroundColor() const override { return m_inner->foregroundColor(); }
    QColor backgroundColor() const override { return m_inner->backgroundColor(); }

    QAccessible::State state() const override
    {
        QAccessible::State state = m_inner->state();
        if (!itemEnabled(object())) {
            state.disabled = true;
            state.focusable = false;
        }
        if (m_inner->role() == QAccessible::Dialog && inModalPopup(object()))
            state.modal = true;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return m_inner->actionInterface() ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
        // Qt 6.4 gives a progress bar no value: it is read, never set, from
        // the item's value, minimumValue and maximumValue. A slider's value it
        // reads from properties a Controls slider does not have (a range of
        // 0..0), and a value set through it would skip the slider's `moved`,
        // the only way a move reaches the app.
        if (type == QAccessible::ValueInterface
            && ((m_inner->valueInterface() == nullptr && m_inner->role() == QAccessible::ProgressBar)
                || isControlsSlider()))
            return static_cast<QAccessibleValueInterface *>(this);
        return m_inner->interface_cast(type);
    }

    QVariant currentValue() const override { return object()->property("value"); }
    void setCurrentValue(const QVariant &value) override
    {
        if (!isControlsSlider() || !itemEnabled(object()))
            return;
        const double from = object()->property("from").toDouble();
        const double to = object()->property("to").toDouble();
        const double step = object()->property("stepSize").toDouble();
        double wanted = std::clamp(value.toDouble(), std::min(from, to), std::max(from, to));
        if (step > 0)
            wanted = from + std::round((wanted - from) / step) * step;
        if (wanted == object()->property("value").toDouble())
            return;
        // As a drag does: the value moves, then the slider says it was moved.
        object()->setProperty("value", wanted);
        QMetaObject::invokeMethod(object(), "moved");
    }
    QVariant maximumValue() const override { return rangeEnd("maximumValue", "to"); }
    QVariant minimumValue() const override { return rangeEnd("minimumValue", "from"); }
    QVariant minimumStepSize() const override
    {
        return isControlsSlider() ? object()->property("stepSize") : QVariant(0);
    }

    QStringList actionNames() const override { return m_inner->actionInterface()->actionNames(); }
    QString localizedActionName(const QString &name) const override
    {
        return m_inner->actionInterface()->localizedActionName(name);
    }
    QString localizedActionDescription(const QString &name) const override
    {
        return m_inner->actionInterface()->localizedActionDescription(name);
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        return m_inner->actionInterface()->keyBindingsForAction(name);
    }
    void doAction(const QString &name) override
    {
        // A disabled control answers no one: not the mouse, not the keyboard,
        // not a screen reader.
        if (itemEnabled(object()))
            m_inner->actionInterface()->doAction(name);
    }

private:
    bool isControlsSlider() const
    {
        return m_inner->role() == QAccessible::Slider && object()->property("from").isValid()
            && object()->property("to").isValid();
    }
    QVariant rangeEnd(const char *quickName, const char *controlsName) const
    {
        return object()->property(isControlsSlider() ? controlsName : quickName);
    }

    QAccessibleInterface *m_inner;
    QAccessible::Id m_innerId;
    QPointer<QObject> m_object;
};

QAccessibleInterface *correctedItems(const QString &, QObject *object)
{
    if (t_creatingInner || qobject_cast<QQuickItem *>(object) == nullptr)
        return nullptr;
    t_creatingInner = true;
    QAccessibleInterface *inner = QAccessible::queryAccessibleInterface(object);
    t_creatingInner = false;
    return inner ? new CorrectedItem(inner) : nullptr;
}

} // namespace

void AccessibleStates::install(QQmlEngine &engine)
{
    // Qt Quick installs its own factory when QtQuick is first imported, and
    // the factory installed last is asked first: import it now, then add ours.
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nQtObject {}", QUrl());
    delete component.create();
    QAccessible::installFactory(&correctedItems);
}
