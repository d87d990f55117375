// Stock objects: the doors, levers, keys, pick-ups, launchers and scenery a
// level is made of, each placed with one call that brings its model (or
// sprite), its animations, states and sounds; the triggers that switch them;
// and the room pieces the character can use: a pool of water under an
// opening, ledges and a wall of ledges to climb. docs/levelkit.md shows them
// in a level and lists what each one does.
#pragma once
#include <cstdint>
#include <vector>

#include "level/ids.h"
#include "tools/levelkit/builder.h"

// Sound ids the stock objects' animations play; a level that maps none of
// its own gets the kit's.
enum StockSound : int32_t {
    SoundSwitch = 11,  // a lever pulled, a key turned
    SoundDoor = 12,    // a door moving
};

// What the stock models are painted with: three kinds of face. The default
// is plain colours of the kit's palette (docs/levelkit.md, Textures), so no
// texture is needed; texturedLook paints them with the level's own.
struct StockLook {
    BoxFaces stone, wood, metal;
    StockLook();
};
StockLook texturedLook(uint16_t stone, uint16_t wood, uint16_t metal);

// The two leaves of a swinging door.
struct DoorLeaves {
    int32_t left = -1, right = -1;
};

// A rectangle of a room's sectors, corners included.
struct SectorRect {
    int32_t sx0 = 0, sz0 = 0, sx1 = 0, sz1 = 0;
};

// A pool: the water room under an opening in a room's floor.
struct PoolSpec {
    SectorRect opening;  // sectors of the room that open onto the water
    int8_t surface = 4;  // the water's surface as a floor byte: 4 lies 1024 below a floor of 0
    int8_t depth = 8;    // of the water, in units of 256
    // The water room's look; -1 takes the upper room's.
    int32_t floorTexture = -1, wallTexture = -1, light = -1;
    // False leaves LevelBuilder::connect(room, water) to the caller, for a
    // level that must keep its portals in an order of its own.
    bool connect = true;
};

// Heights the character can climb onto from the floor in front, in units of
// 256: a step it walks up, the two climbs from standing, and a ledge to jump
// for and grab (docs/character.md has the heights each move reaches).
enum class Ledge : int8_t {
    Step = 1,
    Climb = 2,      // 512: action and forward against it
    HighClimb = 3,  // 768: the same
    Grab = 4,       // 1024: a jump from standing or a run, holding action
};

class StockObjects {
public:
    // The objects go into kit. Each call adds the model, sprite and sounds
    // of its kind the first time the level lacks them, painted with look.
    explicit StockObjects(LevelBuilder& kit, StockLook look = {});

    // Adds the model (or sprite sequence) of a stock type now, if the level
    // has none of that id: for a level that fixes the order of its records.
    // The models of the dart launcher's dart (TypeProjectile) and the
    // effects (TypeLaunchFlash, TypeImpact, TypeSplash) count as stock too.
    void prepare(int16_t type);

    // A slab filling a doorway one sector wide and 2048 high, sliding 1920 up
    // when on. Put it centred on the opening, just inside one of the rooms
    // (one unit before the plane between them), facing along the way
    // through. Solid until it has risen 768.
    int32_t door(int32_t room, int32_t x, int32_t y, int32_t z, uint16_t angle = 0);
    // Two leaves, hinged at the sides of a doorway one sector wide centred
    // on (x, z), that swing a quarter turn away from the side the door faces
    // from. Each is solid along its width; open, they stand against the sides.
    DoorLeaves swingingDoor(int32_t room, int32_t x, int32_t y, int32_t z, uint16_t angle = 0);
    // A lever on a post. Place the Item where the player is to stand to pull
    // it, facing it: the player is put 384 further on, and the post stands
    // 600 to 700 ahead of the Item, so it is solid just beyond the player.
    int32_t lever(int32_t room, int32_t x, int32_t y, int32_t z, uint16_t angle = 0);
    // A plate with a slot, placed like the lever (the plate 440 to 520
    // ahead, solid from 400); turning the key rolls its face.
    int32_t keyHole(int32_t room, int32_t x, int32_t y, int32_t z, uint16_t angle = 0);
    // A block for a wall that fires a dart each time it is switched on: the
    // Item on the wall's face, facing into the room; the block hangs 384 to
    // 640 above the Item, the dart flies at 60 units a frame.
    int32_t dartLauncher(int32_t room, int32_t x, int32_t y, int32_t z, uint16_t angle = 0);
    // A wooden crate 512 wide and high, solid; nothing switches it.
    int32_t crate(int32_t room, int32_t x, int32_t y, int32_t z, uint16_t angle = 0);
    // Pick-ups: turning sprites the player collects with action.
    int32_t gem(int32_t room, int32_t x, int32_t y, int32_t z);
    int32_t key(int32_t room, int32_t x, int32_t y, int32_t z);  // the key of the stock key hole
    int32_t health(int32_t room, int32_t x, int32_t y, int32_t z);

    // A water room under the opening of room's floor, its surface and
    // opening joined by portals; returns the water room. The room's floor
    // over the opening goes down to the surface; the water room fills the
    // opening with a ring of wall round it. Adds the splash effect.
    int32_t pool(int32_t room, const PoolSpec& pool);

private:
    int32_t place(int16_t type, int32_t room, int32_t x, int32_t y, int32_t z, uint16_t angle);
    LevelBuilder& kit;
    StockLook look;
    int32_t spriteTile = -1;  // the stock sprites' tile, once one is needed
};

// Raises the sectors of the rectangle by a ledge height above their floor,
// with the texture given (-1 keeps theirs).
void raiseLedge(RoomGrid& grid, const SectorRect& area, Ledge height, int32_t texture = -1);

// A wall to climb: each sector of the path 512 above the one before it (the
// first 512 above its own floor), so the character climbs them one after
// another from standing. The path turns where the next sector is beside
// the last. Returns the floor byte of the top.
int8_t climbingSteps(RoomGrid& grid, const std::vector<std::pair<int32_t, int32_t>>& path,
                     int32_t texture = -1);

// Triggers that switch stock objects. Pulling the lever switches it and
// the targets; with seconds, they switch back after that time (a timed door).
TriggerSpec leverTrigger(int32_t lever, const std::vector<int32_t>& targets, uint8_t seconds = 0);
// Using the key at the key hole turns it and switches the targets.
TriggerSpec keyTrigger(int32_t keyHole, const std::vector<int32_t>& targets);
// Stepping on the sector fires the launcher, again every `seconds` while one stays on it.
TriggerSpec launcherTrigger(int32_t launcher, uint8_t seconds = 1);
