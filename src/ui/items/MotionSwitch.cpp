/*
 * Holds the still flag, seeded from the environment at construction; setStill emits stillChanged
 * only on a real change.
 */
#include "MotionSwitch.h"

#include <QtGlobal>

MotionSwitch::MotionSwitch(QObject *parent)
    : QObject(parent)
    , m_still(stillFromEnvironment())
{
}

void MotionSwitch::setStill(bool still)
{
    if (m_still == still)
        return;
    m_still = still;
    Q_EMIT stillChanged();
}

bool MotionSwitch::stillFromEnvironment()
{
    static const bool still = qEnvironmentVariableIntValue("KORVALO_STILL_MOTION") == 1;
    return still;
}
