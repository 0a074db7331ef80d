/*
 * Keeps the tracker's school-life settings equal to the store's: once now, then again on each
 * changed signal.
 */
#include "app/TrackerFollowsSchoolLife.h"

#include "model/SchoolLifeStore.h"
#include "tracking/LiveTracker.h"

void trackerFollowsSchoolLife(LiveTracker &tracker, SchoolLifeStore &schoolLife)
{
    tracker.setSchoolLife(schoolLife.settings());
    QObject::connect(&schoolLife, &SchoolLifeStore::changed, &tracker,
                     [&tracker, &schoolLife] { tracker.setSchoolLife(schoolLife.settings()); });
}
