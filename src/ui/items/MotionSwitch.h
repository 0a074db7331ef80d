#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Whether the screens animate their changes. On unless the process starts with
// KORVALO_STILL_MOTION=1: then every change lands at once, so a test that
// checks where things end up need not wait out springs, slides and fades. A
// test that checks an animation itself turns it back on here.
class MotionSwitch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool still READ still WRITE setStill NOTIFY stillChanged)

public:
    explicit MotionSwitch(QObject *parent = nullptr);

    bool still() const { return m_still; }
    void setStill(bool still);

    // What the environment asks for, read once per process.
    static bool stillFromEnvironment();

Q_SIGNALS:
    void stillChanged();

private:
    bool m_still;
};
