// Feeds arbitrary bytes through the whole game logic: the tail of the input
// is a stream of control states, the rest a level file. A level that
// validates is built into a World without a GL context, the geometry is
// built on the CPU side, and a few hundred update steps run with the
// controls the input gives; after each, the camera sets up its view and the
// rooms a picture would show are walked through the portals (everything of
// drawing but the GL calls). Nothing may crash, leak, recurse without end,
// leave the player or any Item outside the rooms, or lose track of a spare
// item slot.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/world_builder.h"
#include "camera/camera.h"
#include "core/frame_state.h"
#include "core/input_state.h"
#include "entity/actor.h"
#include "entity/world.h"
#include "player/player_actor.h"
#include "render/geometry.h"
#include "render/room_walk.h"
#include "sound/mixer.h"

namespace {

constexpr size_t MaxSteps = 300;

// One byte a step: which of the player's controls are held.
constexpr KeyCode ControlKeys[8] = {KeyW, KeyS, KeyA, KeyD, KeySpace, KeyShift, KeyE, MouseRight};

void holdControls(uint8_t bits) {
    for (int i = 0; i < 8; ++i) InputState.down[ControlKeys[i]] = (bits >> i) & 1;
    InputState.mousePos = {static_cast<float>(bits * 5), static_cast<float>(bits % 7)};
}

// After every step: the player stands in a room at a finite position, every
// Item in use is in a room, and a spare slot has an actor exactly while it
// is taken.
void checkWorld(const World& w) {
    const auto rooms = static_cast<int32_t>(w.level.rooms.size());
    for (size_t i = 0; i < w.level.items.size(); ++i) {
        const Item& it = w.level.items[i];
        if (it.type == -1) {
            if (it.actor) __builtin_trap();
            continue;
        }
        if (it.room < 0 || it.room >= rooms) __builtin_trap();
        if (i >= w.level.itemCount && !it.actor) __builtin_trap();
    }
    if (channelTable.count < 0 || channelTable.count > maxChannels) __builtin_trap();
    const PlayerActor* p = w.player;
    if (!p) return;
    const Item& item = w.level.items[static_cast<size_t>(p->itemIndex)];
    if (item.room < 0 || item.room >= rooms) __builtin_trap();
    if (!std::isfinite(p->position.x) || !std::isfinite(p->position.y) || !std::isfinite(p->position.z))
        __builtin_trap();
}

// The CPU side of one picture: the view, the room walk from the camera's
// room, and the box tests of every Item in a room it reached.
void walkPicture(World& w) {
    Camera* camera = worldCamera(w);
    if (!camera) return;
    camera->setupView();
    std::vector<bool> seen(w.level.rooms.size(), false);
    RoomWalk walk(w.level, [&seen](int32_t room, const Frustum& through) {
        seen[static_cast<size_t>(room)] = true;
        through.isBoxVisible(through.eye - vec3{512, 512, 512}, through.eye + vec3{512, 512, 512});
    });
    int32_t visits = walk.run(camera->frustum, camera->getRoom());
    if (visits > RoomWalkMaxVisits) __builtin_trap();
    for (const Item& it : w.level.items) {
        if (it.type == -1 || !seen[static_cast<size_t>(it.room)]) continue;
        vec3 p{static_cast<float>(it.x), static_cast<float>(it.y), static_cast<float>(it.z)};
        camera->frustum.isBoxVisible(p - vec3{256, 256, 256}, p + vec3{256, 256, 256});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > INT32_MAX) return 0;
    // The first byte says how many of the last bytes are controls (0..300).
    size_t steps = data[0] * MaxSteps / 255;
    if (steps > size - 1) steps = size - 1;
    const uint8_t* level = data + 1;
    size_t levelSize = size - 1 - steps;
    const uint8_t* controls = level + levelSize;

    Reader reader = memoryReader(level, static_cast<int32_t>(levelSize));
    LevelError error;
    std::unique_ptr<World> w = buildWorld(reader, WorldOptions{false}, error);
    if (!w) {
        if (error.detail.empty()) __builtin_trap();  // a failure says why
        return 0;
    }

    GeometryBuilder geometry;
    GeometryArrays arrays;
    geometry.build(w->level, arrays);

    resetInputState();
    windowWidth = 1280;
    windowHeight = 720;
    for (size_t i = 0; i < steps; ++i) {
        holdControls(controls[i]);
        frameStep = 1.0f / 30.0f;
        w->worldTime += frameStep;
        w->updateActors();
        checkWorld(*w);
        walkPicture(*w);
    }

    w.reset();
    freeChannels();
    resetInputState();
    return 0;
}
