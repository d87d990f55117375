/*
 * Steps the actors and manages who owns them. The actors vector owns each one, while its Item
 * holds a plain pointer that the update loop follows. Replaced or removed actors move to the
 * retired list, so that one still running its update stays valid until it returns.
 */
#include "entity/world.h"

#include "entity/actor.h"
#include "level/loader.h"

World::World() = default;

World::~World() {
    // Actors first: they point into the level, which goes last.
    actors.clear();
    retired.clear();
}

void World::updateActors() {
    for (size_t i = 0; i < level.items.size(); ++i) {
        Actor* actor = level.items[i].actor;
        if (!actor) continue;
        actor->update();
        // Anything retired during the camera's update below waits for the next clearing here.
        retired.clear();
    }
    if (camera) camera->update();
}

int32_t World::spawnItem(int16_t type, int16_t room, int32_t x, int32_t y, int32_t z, int16_t angle,
                         int16_t intensity) {
    // Items of the level file are never reused, even when one has been freed.
    for (size_t i = level.itemCount; i < level.items.size(); ++i) {
        Item& it = level.items[i];
        if (it.type != -1) continue;
        it.type = type;
        it.room = room;
        it.x = x;
        it.y = y;
        it.z = z;
        it.angle = static_cast<uint16_t>(angle);
        it.intensity = intensity;
        it.flags = 0;
        // Looked up again for each new type, since a reused slot still holds the previous Item's
        // model.
        it.modelIndex = static_cast<int16_t>(modelIndexForType(level, type));
        it.actor = nullptr;
        return static_cast<int32_t>(i);
    }
    return -1;
}

Actor* World::setActor(int32_t index, std::unique_ptr<Actor> actor) {
    if (index < 0 || static_cast<size_t>(index) >= level.items.size()) return nullptr;
    if (actors.size() < level.items.size()) actors.resize(level.items.size());
    // The old actor may be the caller itself, so it is retired instead of destroyed by the
    // assignment below.
    if (actors[index]) retired.push_back(std::move(actors[index]));
    actors[index] = std::move(actor);
    level.items[index].actor = actors[index].get();
    return actors[index].get();
}

void World::removeActor(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= level.items.size()) return;
    Item& it = level.items[index];
    // Type -1 lets spawnItem take the slot again, but only among the spare ones.
    it.type = -1;
    it.actor = nullptr;
    if (static_cast<size_t>(index) < actors.size() && actors[index])
        retired.push_back(std::move(actors[index]));
}
