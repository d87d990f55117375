// Chooses and makes the actor of an Item from its type: the one table that
// knows every actor class, so it sits above all of them.
#pragma once
#include <cstdint>
#include <memory>

class Actor;
class World;

// The actor for Item index of world by its type (compared as signed 16 bits);
// null for types that are only drawn.
std::unique_ptr<Actor> makeActorForItem(World& world, int32_t index);
