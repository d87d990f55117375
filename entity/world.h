// The World holds a running level: the level data, the GPU objects built from
// it, one actor per placed Item, the player and the camera, and the clock.
// It is assembled above the actor modules (app/world_builder.h), which know
// every actor class; here it only keeps and steps what it is given.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "level/level_data.h"

class Actor;
class Fields;
class GeometryBuilder;
class PlayerActor;
class ShaderProgram;
class Texture;

// An owning pointer to an object of a module above this one (the renderer's
// GPU objects): the module that makes it hands over its deleter with it, so
// the World can destroy what it does not see.
struct ForeignDelete {
    void (*destroy)(const void*) = nullptr;
    void operator()(const void* object) const { destroy(object); }
};
template <typename T>
using ForeignPtr = std::unique_ptr<T, ForeignDelete>;

// Hands an object over as a ForeignPtr; instantiated where T is complete.
template <typename T>
ForeignPtr<T> handOver(std::unique_ptr<T> object) {
    return ForeignPtr<T>(object.release(), ForeignDelete{[](const void* p) {
                             std::unique_ptr<const T>(static_cast<const T*>(p));
                         }});
}

// The three shader programs, named for what each draws.
struct ShaderSet {
    ForeignPtr<ShaderProgram> defaultProgram;         // rooms, static meshes and models
    ForeignPtr<ShaderProgram> causticsProgram;        // the same in water rooms
    ForeignPtr<ShaderProgram> spriteProgram;          // camera-facing sprites
    ForeignPtr<ShaderProgram> roomProgram;            // room faces: full light, no lighting vectors
    ForeignPtr<ShaderProgram> roomCausticsProgram;    // the same in water rooms
    ForeignPtr<ShaderProgram> linearProgram;          // lit as the reference pictures were drawn
    ForeignPtr<ShaderProgram> linearCausticsProgram;  // the same in water rooms
    // All of them in the order they are built and set up each frame.
    std::array<ShaderProgram*, 7> all() const {
        return {defaultProgram.get(),      causticsProgram.get(), roomProgram.get(),
                roomCausticsProgram.get(), linearProgram.get(),   linearCausticsProgram.get(),
                spriteProgram.get()};
    }
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    LevelData level;
    Actor* activeCamera = nullptr;  // where camera actions of triggers go
    ShaderSet shaders;
    ForeignPtr<Texture> atlas;
    ForeignPtr<GeometryBuilder> geometry;
    PlayerActor* player = nullptr;
    std::unique_ptr<Actor> camera;  // the Camera, made last; updated after every Item
    float worldTime = 0.0f;
    // The Item the eye has come too near to draw solid (the camera's owner in
    // a tight corner), written by the camera each update: drawn with this
    // opacity, and not at all at 0. -1: none.
    int32_t fadedItem = -1;
    float fadedOpacity = 1.0f;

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

    // Names the World's own state for a save, both ways: every Item slot but
    // its actor (the caller saves the actors), the trigger flags and the
    // world clock. A read fails when the level's Item array has another
    // size, or when an Item of the level file has changed its type (nothing
    // in play does that).
    void persistFields(Fields& fields);

private:
    std::vector<std::unique_ptr<Actor>> actors;   // one per Item slot
    std::vector<std::unique_ptr<Actor>> retired;  // removed during the running update
};
