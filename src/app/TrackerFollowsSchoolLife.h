#pragma once

class LiveTracker;
class SchoolLifeStore;

// The tracker works with the school-life settings as stored: now, and again
// after every change the store announces. Wire it before anything else that
// listens to the store, so those see the tracker already up to date.
void trackerFollowsSchoolLife(LiveTracker &tracker, SchoolLifeStore &schoolLife);
