// The World holds a running level: the level data, the GPU objects built from
// it, one actor per placed Item, the player and the camera, and the clock.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/reader.h"
#include "level/level_data.h"
#include "level/loader.h"

class Actor;
class Camera;
class GeometryBuilder;
class PlayerActor;
class ShaderProgram;
class Texture;

struct WorldOptions {
    bool withGpu = true;  // false: logic only (tests, the headless runner without pictures)
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    LevelData level;
    Camera* activeCamera = nullptr;
    std::unique_ptr<ShaderProgram> shaders[3];  // default, caustics, sprite
    std::unique_ptr<Texture> atlas;
    std::unique_ptr<GeometryBuilder> geometry;
    PlayerActor* player = nullptr;
    std::unique_ptr<Camera> camera;  // made last by buildWorld; updated after every Item
    float worldTime = 0.0f;

    // One step: every Item's actor in index order, then the camera. The slot
    // is read afresh for each index, so an Item placed in a higher slot during
    // the step is updated in the same step. An actor that removes itself
    // during its update is destroyed right after its update returns.
    void updateActors();

    // Places a new Item in the first free slot at or after the first spare
    // one; -1 when none is free. The caller gives it its actor.
    int32_t spawnItem(int16_t type, int16_t room, int32_t x, int32_t y, int32_t z, int16_t angle,
                      int16_t intensity);
    // Gives Item index its actor (the World owns it); returns it, or null when
    // the index lies outside the Item array (the actor is then dropped).
    Actor* setActor(int32_t index, std::unique_ptr<Actor> actor);
    // Frees Item index (type -1, no actor). Its actor is kept alive until the
    // update now running has returned (or the World goes), so an actor may
    // remove itself as the last thing its update does.
    void removeActor(int32_t index);

    // Sizes the actor table to the Item array and creates every Item's actor
    // by type, in index order. buildWorld calls it; tests that assemble a
    // LevelData in code call it after filling `level`.
    void createActors();

private:
    std::vector<std::unique_ptr<Actor>> actors;   // one per Item slot
    std::vector<std::unique_ptr<Actor>> retired;  // removed during the running update
};

// Builds a World from a Reader at the start of a level file; null with error
// filled when the file is damaged or the GPU objects cannot be built (then
// error.block is empty and error.detail is the whole message).
std::unique_ptr<World> buildWorld(Reader& reader, const WorldOptions& options, LevelError& error);

extern World* world;  // the single running World; null until built
