/*
 * run reads the property once. It either acts at once or leaves a WhenTrue, a child of the watched
 * object, connected to the property's notify signal. check runs the action on the first true
 * reading and then deletes the watch.
 */
#include "WhenTrue.h"

#include <QMetaMethod>

#include <utility>

bool WhenTrue::run(QObject *object, const char *property, std::function<void()> action)
{
    if (!object)
        return false;
    // A null object or unknown property returns false without running the action.
    const int index = object->metaObject()->indexOfProperty(property);
    if (index < 0)
        return false;
    const QMetaProperty watched = object->metaObject()->property(index);
    if (watched.read(object).toBool()) {
        action();
        return true;
    }
    if (!watched.hasNotifySignal())
        return false;
    auto *watch = new WhenTrue(object, watched, std::move(action));
    // The notify signal is known only as a QMetaMethod at run time, so the slot must be one as
    // well for this connect overload.
    const QMetaMethod slot = watch->metaObject()->method(watch->metaObject()->indexOfSlot("check()"));
    QObject::connect(object, watched.notifySignal(), watch, slot);
    return true;
}

WhenTrue::WhenTrue(QObject *object, QMetaProperty property, std::function<void()> action)
    : QObject(object)
    , m_property(property)
    , m_action(std::move(action))
{
}

void WhenTrue::check()
{
    // An empty action means it has already run; a later signal before deletion does nothing.
    if (!m_action || !m_property.read(parent()).toBool())
        return;
    // Once only, even if the action itself changes the property again.
    const std::function<void()> action = std::exchange(m_action, {});
    // Deferred, since this runs inside a slot the signal is still delivering.
    deleteLater();
    action();
}
