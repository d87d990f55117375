// The Worlds the step and save benchmarks run: a level loaded logic-only,
// its spare slots filled with projectiles and effects, half its objects on.
#pragma once
#include <deque>
#include <memory>
#include <string>

#include "entity/actor.h"
#include "entity/world.h"

// Null with message when the level does not load. Logic only unless withGpu
// (a GL context must then be current).
std::unique_ptr<World> loadWorld(const std::string& path, std::string& message, bool withGpu = false);

// Fills every free spare slot: projectiles and effects in turn, spread
// over the rooms, projectiles flying along the row of rooms.
void fillSpareSlots(World& w);

// Switches half the objects on, so their on-animations and timers run too;
// records holds the trigger records they were handed.
void switchObjectsOn(World& w, std::deque<TriggerAction>& records);
