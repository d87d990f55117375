/*
 * Puts ready-made objects into a level through a LevelBuilder, and shapes rooms and triggers to go
 * with them. The object methods all end in place, which makes sure the level has the type's model
 * or sprite, then those of the types it needs, then its sounds, and adds the item last. Its index
 * is what the trigger functions take, so objects are placed before their triggers are built. The
 * ledge functions work on a RoomGrid alone, while pool edits one room's grid and adds a second
 * room.
 */
#include "tools/levelkit/stock.h"

#include "level/loader.h"
#include "tools/levelkit/stock_parts.h"

namespace {

constexpr int32_t S = SectorSize;
constexpr int32_t LeafWidth = 512;  // each leaf of a swinging door: half the doorway

// What a stock type brings besides its own model or sprite: the stock types
// it needs (a launcher's dart and effects) and the sounds its animations or
// the engine play for it.
struct StockNeeds {
    int16_t type;
    std::vector<int16_t> with;
    std::vector<int32_t> sounds;
};

const std::vector<StockNeeds>& stockNeeds() {
    static const std::vector<StockNeeds> needs = {
        {TypeDoor, {}, {SoundDoor}},
        {TypeDoorLeafLeft, {}, {SoundDoor}},
        {TypeDoorLeafRight, {}, {SoundDoor}},
        {TypeLever, {}, {SoundSwitch}},
        {TypeKeyHole, {}, {SoundSwitch}},
        {TypeLauncher, {TypeProjectile, TypeLaunchFlash, TypeImpact}, {SoundLaunch}},
    };
    return needs;
}

// One colour of a material's ramp in the kit's palette: a plain face.
BoxFaces plain(Material m, uint8_t shade) {
    BoxFaces f;
    f.coloured = true;
    // For a coloured face the texture field holds a palette index: wood at shade 16 is 65 + 16 =
    // 81. The shade has to stay within 0..31 or it runs into the next material's ramp.
    f.texture = static_cast<uint16_t>(rampStart(m) + shade);
    return f;
}

BoxFaces textured(uint16_t texture) {
    BoxFaces f;
    f.texture = texture;
    return f;
}

// The side of the doorway a leaf is hinged at, from the door's heading
// (quarter turns): the door's right hand side, as the character's is +x
// facing +z.
std::pair<int32_t, int32_t> rightOf(uint16_t angle) {
    // The top two bits are the whole quarter turns, rounded down: 0x4000 gives 1, a door facing
    // +x, whose right is -z.
    switch (angle >> 14) {
        case 1: return {0, -1};
        case 2: return {-1, 0};
        case 3: return {0, 1};
        default: return {1, 0};
    }
}

TriggerActionSpec item(int32_t index) { return {ActionItem, static_cast<uint16_t>(index), 0}; }

// Timer 0 is what callers pass for a switch that is not timed.
TriggerSpec trigger(uint8_t type, uint8_t timer, std::vector<TriggerActionSpec> actions) {
    TriggerSpec t;
    t.type = type;
    t.timer = timer;
    t.actions = std::move(actions);
    return t;
}

}  // namespace

StockLook::StockLook()
    : stone(plain(Material::Stone, 18)), wood(plain(Material::Wood, 16)), metal(plain(Material::Metal, 20)) {}

StockLook texturedLook(uint16_t stone, uint16_t wood, uint16_t metal) {
    StockLook look;
    look.stone = textured(stone);
    look.wood = textured(wood);
    look.metal = textured(metal);
    return look;
}

// The builder is held by reference and has to outlive this object; the look is the object's own
// copy.
StockObjects::StockObjects(LevelBuilder& kit, StockLook look) : kit(kit), look(look) {}

// Repeated calls for a type add nothing, because the first one leaves the level with a model or
// sequence of that id. A type that has neither stock models nor stock sprites passes through
// without effect.
void StockObjects::prepare(int16_t type) {
    if (modelIndexForType(kit.level, type) != 0) return;  // the level draws it already
    std::vector<ModelSpec> models = stockModels(type, look);
    for (const ModelSpec& m : models) kit.addModel(m);
    // Tile 0 is only a probe here, to learn whether the type has sprites before a tile is spent on
    // them.
    if (!models.empty() || stockSprites(type, 0).empty()) return;
    // One tile holds the cells of all the stock sprites, so it is added for the first sprite type
    // and its index reused. A level with only modelled objects never gets it.
    if (spriteTile < 0) spriteTile = kit.addTile(stockSpriteTile());
    kit.addSpriteSequence(type, stockSprites(type, static_cast<uint16_t>(spriteTile)));
}

int32_t StockObjects::place(int16_t type, int32_t room, int32_t x, int32_t y, int32_t z, uint16_t angle) {
    prepare(type);
    // A type missing from the table, such as the crate, brings only its own model or sprite.
    for (const StockNeeds& n : stockNeeds()) {
        if (n.type != type) continue;
        // Needs are not followed further: prepare adds no sounds, so a sound that belongs to a
        // needed type is listed with the type being placed, as the launcher does.
        for (int16_t t : n.with) prepare(t);
        // An entry of -1 in the sound map means the id is unused; a sound the level already maps
        // is kept.
        for (int32_t id : n.sounds)
            if (kit.level.soundMap[static_cast<size_t>(id)] == -1)
                kit.addSound(id, stockSound(id), StockSoundVolume);
    }
    return kit.addItem(type, room, x, y, z, angle);
}

int32_t StockObjects::door(int32_t room, int32_t x, int32_t y, int32_t z, uint16_t angle) {
    return place(TypeDoor, room, x, y, z, angle);
}

DoorLeaves StockObjects::swingingDoor(int32_t room, int32_t x, int32_t y, int32_t z, uint16_t angle) {
    // The hinges go half a sector to each side of the centre. At angle 0 the left Item lands at x
    // - 512 and the right at x + 512, and each leaf's mesh reaches 512 back towards the centre, so
    // they meet at x.
    auto [rx, rz] = rightOf(angle);
    DoorLeaves leaves;
    leaves.left = place(TypeDoorLeafLeft, room, x - rx * LeafWidth, y, z - rz * LeafWidth, angle);
    leaves.right = place(TypeDoorLeafRight, room, x + rx * LeafWidth, y, z + rz * LeafWidth, angle);
    return leaves;
}

int32_t StockObjects::lever(int32_t room, int32_t x, int32_t y, int32_t z, uint16_t angle) {
    return place(TypeLever, room, x, y, z, angle);
}

int32_t StockObjects::keyHole(int32_t room, int32_t x, int32_t y, int32_t z, uint16_t angle) {
    return place(TypeKeyHole, room, x, y, z, angle);
}

int32_t StockObjects::dartLauncher(int32_t room, int32_t x, int32_t y, int32_t z, uint16_t angle) {
    return place(TypeLauncher, room, x, y, z, angle);
}

int32_t StockObjects::crate(int32_t room, int32_t x, int32_t y, int32_t z, uint16_t angle) {
    return place(TypeCrate, room, x, y, z, angle);
}

int32_t StockObjects::gem(int32_t room, int32_t x, int32_t y, int32_t z) {
    return place(TypeGem, room, x, y, z, 0);
}

int32_t StockObjects::key(int32_t room, int32_t x, int32_t y, int32_t z) {
    return place(TypeKey, room, x, y, z, 0);
}

int32_t StockObjects::health(int32_t room, int32_t x, int32_t y, int32_t z) {
    return place(TypeHealth, room, x, y, z, 0);
}

// Opening sectors index the upper room's grid directly and have to lie inside it, with sx0 <= sx1
// and sz0 <= sz1.
int32_t StockObjects::pool(int32_t room, const PoolSpec& p) {
    const SectorRect& o = p.opening;
    RoomGrid water;
    {
        // The upper grid is reached before addRoom, which may move it.
        RoomGrid& upper = kit.grid(room);
        for (int32_t sx = o.sx0; sx <= o.sx1; ++sx)
            for (int32_t sz = o.sz0; sz <= o.sz1; ++sz) upper.at(sx, sz).floor = p.surface;
        // The grid starts one sector before the opening, and + 3 is the inclusive count plus a
        // wall on both sides. An opening of sx 2..3, sz 2..2 gives 4 by 3 sectors from sector (1,
        // 1). With surface 4 and depth 8 the floor is 12 and the ceiling 4, level with the lowered
        // floor above.
        water = boxGrid(upper.x + (o.sx0 - 1) * S, upper.z + (o.sz0 - 1) * S,
                        static_cast<uint16_t>(o.sx1 - o.sx0 + 3), static_cast<uint16_t>(o.sz1 - o.sz0 + 3),
                        static_cast<int8_t>(p.surface + p.depth), p.surface);
        water.floorTexture = p.floorTexture >= 0 ? static_cast<uint16_t>(p.floorTexture) : upper.floorTexture;
        water.ceilingTexture = upper.ceilingTexture;
        water.wallTexture = p.wallTexture >= 0 ? static_cast<uint16_t>(p.wallTexture) : upper.wallTexture;
        water.light = p.light >= 0 ? static_cast<uint16_t>(p.light) : upper.light;
        water.ambient = upper.ambient;
        water.flags = RoomFlagWater;
    }
    int32_t index = kit.addRoom(water);
    // No item of this type is placed, so the splash has to be prepared by hand.
    prepare(TypeSplash);
    if (p.connect) kit.connect(room, index);
    return index;
}

void raiseLedge(RoomGrid& grid, const SectorRect& area, Ledge height, int32_t texture) {
    for (int32_t sx = area.sx0; sx <= area.sx1; ++sx)
        for (int32_t sz = area.sz0; sz <= area.sz1; ++sz) {
            GridSector& s = grid.at(sx, sz);
            // Floor bytes count downwards, so subtracting raises: Grab takes 0 to -4, which is
            // 1024 up. Each sector moves from its own floor, so uneven ground stays uneven.
            s.floor = static_cast<int8_t>(s.floor - static_cast<int8_t>(height));
            if (texture >= 0) s.floorTexture = texture;
        }
}

int8_t climbingSteps(RoomGrid& grid, const std::vector<std::pair<int32_t, int32_t>>& path, int32_t texture) {
    if (path.empty()) return 0;
    // Only the first sector's floor counts; the later ones are set from the running height
    // whatever theirs was. Starting from 0, three sectors become -2, -4 and -6, and -6 is
    // returned.
    int8_t top = grid.at(path[0].first, path[0].second).floor;
    for (auto [sx, sz] : path) {
        top = static_cast<int8_t>(top - static_cast<int8_t>(Ledge::Climb));
        grid.at(sx, sz).floor = top;
        if (texture >= 0) grid.at(sx, sz).floorTexture = texture;
    }
    return top;
}

TriggerSpec leverTrigger(int32_t lever, const std::vector<int32_t>& targets, uint8_t seconds) {
    // The lever leads the list and appears once, unlike the key hole in keyTrigger.
    std::vector<TriggerActionSpec> actions = {item(lever)};
    for (int32_t t : targets) actions.push_back(item(t));
    return trigger(TriggerSwitch, seconds, actions);
}

TriggerSpec keyTrigger(int32_t keyHole, const std::vector<int32_t>& targets) {
    // The first word names the key hole for the check; the key's use skips
    // it, so the key hole is named once more to be switched itself.
    std::vector<TriggerActionSpec> actions = {item(keyHole), item(keyHole)};
    for (int32_t t : targets) actions.push_back(item(t));
    return trigger(TriggerKey, 0, actions);
}

TriggerSpec launcherTrigger(int32_t launcher, uint8_t seconds) {
    return trigger(TriggerPlain, seconds, {item(launcher)});
}
