#include "entity/world.h"

#include "entity/actor.h"
#include "render/geometry.h"
#include "render/shader_program.h"
#include "render/texture.h"

World* world = nullptr;

World::World() = default;
World::~World() = default;

void World::updateActors() {}

int32_t World::spawnItem(int16_t, int16_t, int32_t, int32_t, int32_t, int16_t, int16_t) {
    return -1;
}

Actor* World::setActor(int32_t, std::unique_ptr<Actor>) { return nullptr; }

void World::removeActor(int32_t) {}

std::unique_ptr<World> buildWorld(Reader& reader, const WorldOptions& options, LevelError& error) {
    auto w = std::make_unique<World>();
    if (!loadLevel(w->level, reader, error)) return nullptr;
    w->worldTime = 0.0f;
    if (options.withGpu) {
        w->geometry = buildGeometry(*w);
        buildAtlas(*w);
        std::string message;
        if (!buildShaders(*w, message)) {
            error = {"", message, 0};
            return nullptr;
        }
    }
    return w;
}
