#include "entity/world.h"

#include "camera/camera.h"
#include "entity/actor.h"
#include "entity/factory.h"
#include "player/player_actor.h"
#include "render/geometry.h"
#include "render/shader_program.h"
#include "render/texture.h"

World* world = nullptr;

World::World() = default;

World::~World() {
    // Actors first: they point into the level, which goes last.
    actors.clear();
    retired.clear();
}

void World::createActors() {
    actors.clear();
    actors.resize(level.items.size());
    for (size_t i = 0; i < level.items.size(); ++i) {
        level.items[i].actor = nullptr;
        setActor(static_cast<int32_t>(i), makeActorForItem(*this, static_cast<int32_t>(i)));
    }
}

void World::updateActors() {
    for (size_t i = 0; i < level.items.size(); ++i) {
        Actor* actor = level.items[i].actor;
        if (!actor) continue;
        actor->update();
        retired.clear();
    }
    if (camera) camera->update();
}

int32_t World::spawnItem(int16_t type, int16_t room, int32_t x, int32_t y, int32_t z,
                         int16_t angle, int16_t intensity) {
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
        it.modelIndex = static_cast<int16_t>(modelIndexForType(level, type));
        it.actor = nullptr;
        return static_cast<int32_t>(i);
    }
    return -1;
}

Actor* World::setActor(int32_t index, std::unique_ptr<Actor> actor) {
    if (index < 0 || static_cast<size_t>(index) >= level.items.size()) return nullptr;
    if (actors.size() < level.items.size()) actors.resize(level.items.size());
    if (actors[index]) retired.push_back(std::move(actors[index]));
    actors[index] = std::move(actor);
    level.items[index].actor = actors[index].get();
    return actors[index].get();
}

void World::removeActor(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= level.items.size()) return;
    Item& it = level.items[index];
    it.type = -1;
    it.actor = nullptr;
    if (static_cast<size_t>(index) < actors.size() && actors[index])
        retired.push_back(std::move(actors[index]));
}

std::unique_ptr<World> buildWorld(Reader& reader, const WorldOptions& options, LevelError& error) {
    auto w = std::make_unique<World>();
    if (!loadLevel(w->level, reader, error)) return nullptr;
    w->worldTime = 0.0f;
    w->player = nullptr;
    if (options.withGpu) {
        // GPU objects, in this order: geometry, atlas, shaders.
        w->geometry = buildGeometry(*w);
        buildAtlas(*w);
        std::string message;
        if (!buildShaders(*w, message)) {
            error = {"", message, 0};
            return nullptr;
        }
    }
    w->createActors();
    // The camera comes last, bound to the player when there is one.
    Actor* owner = nullptr;
    ViewPivot pivot;
    if (PlayerActor* p = w->player) {
        owner = p;
        pivot = [p] {
            vec3 v;
            p->getViewPivot(v);
            return v;
        };
    }
    w->camera = std::make_unique<Camera>(w.get(), owner, std::move(pivot));
    w->activeCamera = w->camera.get();
    return w;
}
