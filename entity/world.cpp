#include "entity/world.h"

#include "entity/actor.h"

World* world = nullptr;

World::World() = default;
World::~World() = default;

void World::updateActors() {}

int32_t World::spawnItem(int16_t, int16_t, int32_t, int32_t, int32_t, int16_t, int16_t) {
    return -1;
}

Actor* World::setActor(int32_t, std::unique_ptr<Actor>) { return nullptr; }

void World::removeActor(int32_t) {}

std::unique_ptr<World> buildWorld(Reader& reader, const WorldOptions&, LevelError& error) {
    auto w = std::make_unique<World>();
    if (!loadLevel(w->level, reader, error)) return nullptr;
    w->worldTime = 0.0f;
    return w;
}
