#pragma once

#include "platform/desktop/FreedesktopLiveActivityCenter.h"

class LiveTracker;

// The live status's lookup of what comes next, read from the day the tracker
// follows at the moment of the lookup. The tracker must outlive the lookup.
FreedesktopLiveActivityCenter::FollowingItemLookup followingItemOfTrackedDay(const LiveTracker &tracker);
