/*
 * Builds a World in a fixed order: level, GPU objects when asked for, actors, camera. Each stage
 * reads what the earlier ones left in the World, and a failure in the first two returns null and
 * frees the half-built World.
 */
#include "app/world_builder.h"

#include "app/actor_factory.h"
#include "camera/camera.h"
#include "level/validate.h"
#include "player/player_actor.h"
#include "render/geometry.h"
#include "render/shader_program.h"
#include "render/texture.h"

namespace {

// The camera comes last, bound to the player when there is one.
void createCamera(World& w) {
    Actor* owner = nullptr;
    ViewPivot pivot;
    if (PlayerActor* p = w.player) {
        owner = p;
        // Holds a plain pointer to the player, who must outlive the camera's use of it. The pivot
        // is asked for anew at each call, so it follows the player.
        pivot = [p] {
            vec3 v;
            p->getViewPivot(v);
            return v;
        };
    }
    auto camera = std::make_unique<Camera>(&w, owner, std::move(pivot));
    w.activeCamera = camera.get();
    w.camera = std::move(camera);
}

}  // namespace

// In this order: geometry, atlas, shaders.
bool buildGpuObjects(World& w, ShaderLanguage language, std::string& message) {
    // The shaders are built against the geometry, so it must be in place first.
    w.geometry = handOver(buildGeometry(w.level));
    w.atlas = handOver(buildAtlas(w.level));
    w.shaders = buildShaders(*w.geometry, message, language);
    return w.shaders.defaultProgram != nullptr;
}

void createActors(World& world) {
    placeItemsInTheirRooms(world.level);
    for (size_t i = 0; i < world.level.items.size(); ++i) {
        int32_t index = static_cast<int32_t>(i);
        // Cleared first, so that no old pointer is left while the new actor is made.
        world.level.items[i].actor = nullptr;
        world.setActor(index, makeActorForItem(world, index));
    }
}

std::unique_ptr<World> buildWorld(Reader& reader, const WorldOptions& options, LevelError& error) {
    auto w = std::make_unique<World>();
    if (!loadLevel(w->level, reader, error)) return nullptr;
    w->worldTime = 0.0f;
    // Cleared before createActors, as createCamera takes a null player to mean a camera without an
    // owner.
    w->player = nullptr;
    std::string message;
    if (options.withGpu && !buildGpuObjects(*w, options.shaderLanguage, message)) {
        error = {"", message, 0};
        return nullptr;
    }
    createActors(*w);
    createCamera(*w);
    return w;
}
