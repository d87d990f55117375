#include "entity/world.h"

World* world = nullptr;

void World::updateActors() {}

std::unique_ptr<World> buildWorld(Reader& reader, const WorldOptions&, LevelError& error) {
    auto w = std::make_unique<World>();
    if (!loadLevel(w->level, reader, error)) return nullptr;
    w->worldTime = 0.0f;
    return w;
}
