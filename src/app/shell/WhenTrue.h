#pragma once

#include <QMetaProperty>
#include <QObject>

#include <functional>

// Runs an action once a boolean property of an object (say, a QML window's)
// holds: at once when it already does, else the first time its change signal
// finds it true. The watch lives as long as the object and ends with the action.
class WhenTrue : public QObject
{
    Q_OBJECT

public:
    // Returns false (and runs nothing) when `object` has no such property with
    // a change signal.
    static bool run(QObject *object, const char *property, std::function<void()> action);

private:
    WhenTrue(QObject *object, QMetaProperty property, std::function<void()> action);

    Q_SLOT void check();

    QMetaProperty m_property;
    std::function<void()> m_action;
};
