// LevelBuilder: makes a whole LevelData from calls that say what a level
// holds (rooms, openings between them, meshes, textures, models, items,
// sounds) instead of its records. Indices returned by the add calls are the
// indices of the records in the built level. build() generates the room
// geometry and floor data and returns a level that saveLevel can write and
// loadLevel will accept.
//
// A call naming a room or a sector the level does not have stops the program
// with one line naming the call ("levelkit: connect(0, 7): there is no room
// 7; the rooms are 0 to 2") and exit code 1, before anything is written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "level/level_data.h"
#include "tools/levelkit/floordata.h"
#include "tools/levelkit/mesh.h"
#include "tools/levelkit/room.h"
#include "tools/levelkit/texture.h"
#include "tools/levelkit/wave.h"

// One key frame of a model: its box, the root offset and one rotation per
// mesh, each angle in units of 2 pi / 1024 (0..1023).
struct KeyFrame {
    int16_t box[6] = {-128, 128, -512, 0, -128, 128};  // min x, max x, min y, max y, min z, max z
    int16_t offset[3] = {};
    struct Angles {
        uint16_t x = 0, y = 0, z = 0;
    };
    std::vector<Angles> rotations;  // one per mesh; missing ones are 0
};

// A state change to another animation while the frame lies in [low, high].
// Frames count from the animation's own start; nextAnimation indexes the
// model's own animations, nextFrame counts from that animation's start.
struct RangeSpec {
    int16_t low = 0, high = 0;
    uint16_t nextAnimation = 0, nextFrame = 0;
};

struct StateChangeSpec {
    uint16_t state = 0;
    std::vector<RangeSpec> ranges;
};

struct AnimationSpec {
    uint16_t state = 0;
    uint8_t frameRate = 1;  // 30-Hz frames per key frame
    float speed = 0;        // world units per 30-Hz frame
    float acceleration = 0;
    std::vector<KeyFrame> frames;  // at least one
    uint16_t nextAnimation = 0;    // the model's own index
    uint16_t nextFrame = 0;        // relative to that animation's start
    std::vector<StateChangeSpec> stateChanges;
    std::vector<int16_t> commands;  // opcode words with their operands
    uint16_t commandCount = 0;      // number of commands in `commands`
};

struct Joint {
    int32_t flags = 0;            // 1: return to the saved transform first; 2: save the current one
    int32_t x = 0, y = 0, z = 0;  // offset from the parent
};

struct ModelSpec {
    uint32_t id = 0;
    std::vector<MeshDesc> meshes;           // at least one
    std::vector<Joint> joints;              // one per mesh after the first
    std::vector<AnimationSpec> animations;  // at least one
};

class LevelBuilder {
public:
    LevelBuilder();

    // Rooms and the openings between them.
    int32_t addRoom(const RoomGrid& grid);
    RoomGrid& grid(int32_t room);
    // Opens every place where rooms a and b touch: side by side (their
    // edge columns or rows overlap, the opening on the plane between their
    // insides) and one above the other (a's floor at b's ceiling height over
    // the sectors both cover). Each side gets a portal with its normal into
    // its own room; the sectors get handovers or rooms below and above.
    // Returns the number of portals made (0: the rooms do not touch).
    int32_t connect(int32_t a, int32_t b);
    // As connect, side by side only, limited to world positions from..to
    // along the shared plane (a doorway).
    int32_t connect(int32_t a, int32_t b, int32_t from, int32_t to);
    void setTrigger(int32_t room, int32_t sx, int32_t sz, const TriggerSpec& trigger);
    void addLight(int32_t room, int32_t x, int32_t y, int32_t z, uint16_t intensity, uint32_t range);
    void addRoomSprite(int32_t room, int32_t x, int32_t y, int32_t z, uint16_t spriteTexture,
                       uint16_t light = 0);

    // Textures.
    int32_t addTile(const std::vector<uint8_t>& tile);  // 65536 palette indices
    void setPalette(const std::array<PaletteEntry, 256>& palette) { level.palette = palette; }
    int32_t addObjectTexture(const ObjectTexture& texture);
    int32_t addSpriteTexture(const SpriteTexture& texture);
    int32_t addSpriteSequence(int32_t id, const std::vector<SpriteTexture>& sprites);
    // One animated-texture group: the ObjectTexture indices are its frames.
    void addAnimatedTextures(const std::vector<uint16_t>& textures);

    // Meshes, static meshes and models.
    int32_t addMesh(const MeshDesc& mesh);  // index into MeshOffsets
    int32_t addStaticMesh(uint32_t id, int32_t mesh, const int16_t box[6]);
    void placeStatic(int32_t room, int32_t x, int32_t y, int32_t z, uint16_t rotation, uint32_t id);
    int32_t addModel(const ModelSpec& model);  // index into models

    // Placed things.
    int32_t addItem(int16_t type, int32_t room, int32_t x, int32_t y, int32_t z, uint16_t angle = 0,
                    uint16_t flags = 0, int16_t intensity = -1);
    int32_t addCamera(int32_t x, int32_t y, int32_t z, int32_t room);
    // Collecting this pick-up Item ends the level (docs/levelkit.md, A goal).
    void setGoal(int32_t item) { level.goalItem = item; }

    // Sounds: one sound id plays one of its samples (variants chosen at random).
    int32_t addSound(int32_t id, const std::vector<uint8_t>& wave, uint16_t volume, uint16_t chance = 0);
    int32_t addSound(int32_t id, const std::vector<std::vector<uint8_t>>& variants, uint16_t volume,
                     uint16_t chance = 0);

    // The level as it stands; the builder may be built again after more calls.
    LevelData build() const;

    // Direct access for what the calls above do not cover.
    LevelData level;

private:
    struct PendingSprite {
        int32_t x, y, z;
        uint16_t texture, light;
    };
    void needRoom(const std::string& call, int32_t room) const;
    void needSector(const std::string& call, int32_t room, int32_t sx, int32_t sz) const;
    int32_t connectSide(int32_t a, int32_t b, int axis, int32_t from, int32_t to);
    int32_t connectVertical(int32_t upper, int32_t lower, const std::string& call);
    std::vector<RoomGrid> grids;
    std::vector<std::vector<Portal>> portals;
    std::vector<std::vector<RoomLight>> lights;
    std::vector<std::vector<RoomStaticMesh>> statics;
    std::vector<std::vector<PendingSprite>> sprites;
};
