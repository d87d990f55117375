// The demo level: a route of rooms along +z down the middle column
// (x = 2560), so a straight run visits them in order, with the other
// features to the sides. docs/demo-level.md has the map.
#include <cmath>

#include "tools/levelkit/character.h"
#include "tools/levelkit/texture.h"
#include "tools/mkdemo/demo.h"

namespace {

constexpr int32_t S = 1024;  // one sector
constexpr int32_t RouteX = 2 * S + S / 2;

// Where each room's grid starts along z; a room overlaps the next by its two
// edge rows, which connect() opens into a doorway.
constexpr int32_t HallZ = 0, SwitchZ = 8 * S, DartZ = 12 * S, GalleryZ = 23 * S, PoolZ = 28 * S,
                  WaterZ = PoolZ + 2 * S, KeyZ = 38 * S, ChasmZ = 43 * S, EndZ = 50 * S, VaultZ = 55 * S;
constexpr int32_t TowerX = 7 * S;

// The water's surface lies a drop of 1024 below the pool room's floor; the
// ledge on the far side, and the rooms after it, one step of 256 above it.
constexpr int8_t SurfaceFloor = 4, LedgeFloor = 3;
constexpr int32_t LedgeY = LedgeFloor * 256;

// The chasm: a pit 2048 deep across the room, and along its left wall a
// shelf 1024 above the walk, too low under its ceiling to stand on, to hang
// from and shimmy across.
constexpr int8_t ChasmPitFloor = LedgeFloor + 8, ShelfFloor = LedgeFloor - 4, ShelfCeiling = ShelfFloor - 2;

int32_t centre(int32_t sector) { return sector * S + S / 2; }

struct Textures {
    DemoTextures t;
    uint16_t water[4];
};

Textures addTextures(LevelBuilder& kit) {
    kit.setPalette(kitPalette());
    using M = Material;
    int32_t tile = kit.addTile(materialTile({M::Stone, M::Brick, M::Wood, M::Metal, M::Water, M::Water,
                                             M::Water, M::Water, M::Stone, M::Brick, M::Wood, M::Metal},
                                            7));
    auto cell = [&](int32_t c) {
        return static_cast<uint16_t>(kit.addObjectTexture(cellTexture(static_cast<uint16_t>(tile), c)));
    };
    Textures x{};
    x.t = {cell(0), cell(1), cell(2), cell(3), cell(4)};
    x.water[0] = x.t.water;
    for (int i = 1; i < 4; ++i) x.water[i] = cell(4 + i);
    kit.addAnimatedTextures({x.water[0], x.water[1], x.water[2], x.water[3]});
    return x;
}

// The sprite tile: 16 cells of 64 x 64; rows of flames, leaves, gems and
// splash rings, four frames each. Index 0 is see-through.
std::vector<uint8_t> spriteTile() {
    std::vector<uint8_t> tile(256 * 256, 0);
    auto put = [&](int32_t cell, auto&& shade) {
        int32_t u0 = (cell % 4) * 64, v0 = (cell / 4) * 64;
        for (int32_t v = 0; v < 64; ++v)
            for (int32_t u = 0; u < 64; ++u) {
                double x = (u - 31.5) / 32.0, y = (v - 31.5) / 32.0;
                int32_t s = shade(x, y);
                if (s >= 0) tile[static_cast<size_t>((v0 + v) * 256 + u0 + u)] = static_cast<uint8_t>(s);
            }
    };
    uint8_t fire = rampStart(Material::Brick), leaf = rampStart(Material::Water),
            gem = rampStart(Material::Metal), wood = rampStart(Material::Wood);
    for (int f = 0; f < 4; ++f) {
        double sway = 0.15 * std::sin(f * 1.6);
        put(f, [&](double x, double y) {  // a flame: a teardrop pointing up
            double w = 0.55 * std::sqrt(std::max(0.0, (y + 0.9 - 0.1 * f) / 1.8));
            double d = std::fabs(x - sway * (1 - y)) / std::max(w, 0.01);
            if (y < -0.9 + 0.1 * f || y > 0.9 || d > 1) return -1;
            return fire + 31 - static_cast<int32_t>(d * 16) - (y > 0.5 ? 8 : 0);
        });
        put(4 + f, [&](double x, double y) {  // leaves fanning from the bottom
            double a = std::atan2(x, 1 - y), r = std::hypot(x, 1 - y);
            double blade = std::fabs(std::sin(a * 5 + f * 0.2));
            if (r > 1.8 || blade > 0.35 + 0.2 * r) return y > 0.8 && std::fabs(x) < 0.2 ? wood + 12 : -1;
            return leaf + 8 + static_cast<int32_t>(r * 10);
        });
        put(8 + f, [&](double x, double y) {  // a gem turning: a diamond narrowing and widening
            double w = 0.25 + 0.5 * std::fabs(std::cos(f * 0.785));
            double d = std::fabs(x) / w + std::fabs(y) / 0.8;
            if (d > 1) return -1;
            return gem + 31 - static_cast<int32_t>(d * 20) + (x > 0 ? 0 : -4);
        });
        put(12 + f, [&](double x, double y) {  // a widening ring of spray
            double r = std::hypot(x, y), radius = 0.25 + 0.22 * f;
            if (std::fabs(r - radius) > 0.12) return -1;
            return leaf + 31 - f * 4;
        });
    }
    return tile;
}

struct Sprites {
    std::vector<uint16_t> flames, leaves;
};

Sprites addSprites(LevelBuilder& kit) {
    auto tile = static_cast<uint16_t>(kit.addTile(spriteTile()));
    auto sprite = [&](int32_t cell, int16_t half, int16_t height) {
        return spriteTexture(tile, static_cast<uint8_t>((cell % 4) * 64),
                             static_cast<uint8_t>((cell / 4) * 64), 64, 64, static_cast<int16_t>(-half),
                             static_cast<int16_t>(-height), half, 0);
    };
    auto sequence = [&](int32_t id, std::vector<int32_t> cells, int16_t half, int16_t height) {
        std::vector<SpriteTexture> list;
        for (int32_t c : cells) list.push_back(sprite(c, half, height));
        kit.addSpriteSequence(id, list);
    };
    // Pick-ups turn on the spot; each type gets its own size or order.
    sequence(TypeGem, {8, 9, 10, 11}, 128, 256);
    sequence(pickup(85), {9, 10, 11, 8}, 128, 256);
    sequence(pickup(86), {8, 10}, 160, 320);
    sequence(pickup(87), {11, 10, 9, 8}, 128, 256);
    sequence(pickup(89), {8, 9, 10, 11, 10, 9}, 96, 192);
    sequence(pickup(90), {10, 11}, 128, 256);
    sequence(pickup(91), {8, 11}, 192, 256);
    sequence(TypeKey, {9, 11}, 128, 200);
    // Effects: the splash, the launcher's flash and the dart's impact.
    sequence(TypeSplash, {12, 13, 14, 15}, 384, 512);
    sequence(TypeLaunchFlash, {0, 1, 2, 3}, 128, 256);
    sequence(TypeImpact, {12, 13, 14, 15}, 96, 160);
    Sprites s;
    for (int f = 0; f < 4; ++f)
        s.flames.push_back(static_cast<uint16_t>(kit.addSpriteTexture(sprite(f, 96, 256))));
    for (int f = 0; f < 2; ++f)
        s.leaves.push_back(static_cast<uint16_t>(kit.addSpriteTexture(sprite(4 + f, 320, 640))));
    return s;
}

RoomGrid room(int32_t x, int32_t z, uint16_t xs, uint16_t zs, int8_t floor, int8_t ceiling,
              const DemoTextures& t, uint16_t wall, uint16_t light) {
    RoomGrid g = boxGrid(x, z, xs, zs, floor, ceiling);
    g.floorTexture = t.stone;
    g.ceilingTexture = t.stone;
    g.wallTexture = wall;
    g.light = light;
    g.ambient = 2000;
    return g;
}

TriggerSpec plainTrigger(std::vector<TriggerActionSpec> actions) {
    TriggerSpec t;
    t.actions = std::move(actions);
    return t;
}

struct Rooms {
    int32_t hall, switchRoom, darts, gallery, pool, water, keyRoom, chasm, end, vault, shaft, tower;
};

// The hall: the start, with steps, ledges, slopes and the things to look at;
// the top of its stairs, two climbs up, keeps a secret.
RoomGrid hallGrid(const DemoTextures& t) {
    RoomGrid g = room(0, HallZ, 9, 10, 0, -14, t, t.brick, 1400);
    struct Height {
        int32_t sx, sz;
        int8_t floor;
        Slope slope;
    };
    const Height heights[] = {
        {5, 1, -2, {}},     {6, 1, -6, {}},     {7, 1, -3, {}},  // ledges 512, 1536 and 768 up
        {5, 3, -1, {1, 0}}, {7, 3, -3, {3, 0}},                  // a walkable slope, a steep one
        {4, 5, -1, {}},     {5, 5, -2, {}},     {6, 5, -3, {}}, {7, 5, -4, {}},  // stairs of 256
        {7, 6, -4, {}},     {4, 7, -4, {}},     {5, 7, -4, {}}, {6, 7, -4, {}},
        {7, 7, -4, {}},  // a ledge 1024 up to jump for and shimmy along
        {4, 8, -6, {}},     {5, 8, -6, {}},     {6, 8, -6, {}}, {7, 8, -6, {}},
    };
    for (const Height& h : heights) {
        g.at(h.sx, h.sz).floor = h.floor;
        g.at(h.sx, h.sz).floorSlope = h.slope;
        g.at(h.sx, h.sz).floorTexture = t.wood;
    }
    return g;
}

// The dart corridor: three launchers on its left wall fire across the way
// near the far edge of rows 3, 6 and 9, once a second while the player stands
// on that row. A dart fired as the player steps on the row meets one who runs
// straight on; one who stops and waits for it to pass gets through.
constexpr int32_t DartRows[] = {3, 6, 9};
constexpr int32_t DartLineInRow = 960;

// The pool: dry rows 1 and 2, a pit of five rows over the water, the far
// ledge 256 above the surface; beside the way in, a low edge (column 3, row
// 2) to climb out onto and back up, for a player who has to go back.
RoomGrid poolGrid(const DemoTextures& t) {
    RoomGrid g = room(0, PoolZ, 5, 12, 0, -14, t, t.stone, 1600);
    for (int32_t sx = 1; sx <= 3; ++sx)
        for (int32_t sz : {8, 9, 10}) g.at(sx, sz).floor = LedgeFloor;
    g.at(3, 2).floor = LedgeFloor;
    return g;
}

// The chasm: rows 3 to 5 a pit; the shelf along column 1 from row 2 to row
// 6; climbing steps out of the pit in column 3, 512 apart, up to row 6.
RoomGrid chasmGrid(const DemoTextures& t) {
    RoomGrid g = room(0, ChasmZ, 5, 9, LedgeFloor, -8, t, t.brick, 1500);
    for (int32_t sx = 1; sx <= 3; ++sx)
        for (int32_t sz = 3; sz <= 5; ++sz) g.at(sx, sz).floor = ChasmPitFloor;
    for (int32_t sz = 2; sz <= 6; ++sz) {
        g.at(1, sz).floor = ShelfFloor;
        g.at(1, sz).ceiling = ShelfCeiling;
        g.at(1, sz).floorTexture = t.wood;
    }
    for (int32_t sz = 3; sz <= 5; ++sz) {
        g.at(3, sz).floor = static_cast<int8_t>(ChasmPitFloor - 2 * (sz - 2));
        g.at(3, sz).floorTexture = t.wood;
    }
    return g;
}

Rooms addRooms(LevelBuilder& kit, StockObjects& stock, const Textures& tex) {
    const DemoTextures& t = tex.t;
    Rooms r{};
    r.hall = kit.addRoom(hallGrid(t));
    r.switchRoom = kit.addRoom(room(0, SwitchZ, 5, 6, 0, -10, t, t.stone, 1800));
    r.darts = kit.addRoom(room(0, DartZ, 5, 13, 0, -10, t, t.metal, 2600));
    r.gallery = kit.addRoom(room(0, GalleryZ, 7, 7, 0, -14, t, t.brick, 2000));
    r.pool = kit.addRoom(poolGrid(t));
    // Rows 3-7 open onto the water; it is joined below with the other rooms.
    PoolSpec poolSpec;
    poolSpec.opening = {1, 3, 3, 7};
    poolSpec.surface = SurfaceFloor;
    poolSpec.floorTexture = poolSpec.wallTexture = t.water;
    poolSpec.light = 2400;
    poolSpec.connect = false;
    r.water = stock.pool(r.pool, poolSpec);
    r.keyRoom = kit.addRoom(room(0, KeyZ, 5, 7, LedgeFloor, -8, t, t.brick, 1500));
    r.chasm = kit.addRoom(chasmGrid(t));
    r.end = kit.addRoom(room(0, EndZ, 5, 7, LedgeFloor, -8, t, t.stone, 1300));
    r.vault = kit.addRoom(room(0, VaultZ, 5, 5, LedgeFloor, -6, t, t.metal, 600));
    // A skylight shaft above the top of the hall's stairs.
    r.shaft = kit.addRoom(room(5 * S, 6 * S, 4, 4, -14, -30, t, t.brick, 900));

    // A tower beside the hall: a shaft with ledges spiralling up its walls,
    // each 512 above the last, to climb from standing, the key at the top.
    RoomGrid towerGrid = room(TowerX, 0, 6, 6, 0, -26, t, t.stone, 1800);
    // The way in is at column 1, row 2, facing +x; the first ledge lies
    // straight ahead and the ring turns left twice up to the top at (1, 3).
    const std::vector<std::pair<int32_t, int32_t>> spiral = {{2, 2}, {3, 2}, {4, 2}, {4, 3}, {4, 4},
                                                             {3, 4}, {2, 4}, {1, 4}, {1, 3}};
    climbingSteps(towerGrid, spiral, t.wood);
    r.tower = kit.addRoom(towerGrid);

    for (auto [a, b] : {std::pair{r.hall, r.switchRoom},
                        {r.switchRoom, r.darts},
                        {r.darts, r.gallery},
                        {r.gallery, r.pool},
                        {r.pool, r.keyRoom},
                        {r.keyRoom, r.chasm},
                        {r.chasm, r.end},
                        {r.end, r.vault}})
        kit.connect(a, b, 2 * S, 3 * S);
    kit.connect(r.hall, r.tower, 2 * S, 3 * S);
    kit.connect(r.pool, r.water);
    kit.connect(r.shaft, r.hall);
    return r;
}

// Items. The player first, then the statue: the flag triggers name it as
// their first target, and it is never switched on.
void addItems(LevelBuilder& kit, StockObjects& stock, const Rooms& r) {
    kit.addItem(TypePlayer, r.hall, RouteX, 0, centre(1));
    kit.addItem(TypeFrozen, r.hall, centre(6), -1024, centre(4));
    const int16_t hallPickups[] = {pickup(85), pickup(86), pickup(87), pickup(89), pickup(90), pickup(91)};
    for (int32_t i = 0; i < 6; ++i) kit.addItem(hallPickups[i], r.hall, centre(3), 0, centre(2 + i));
    stock.gem(r.hall, RouteX, 0, centre(6));
    // The secret at the top of the hall's stairs: a gem and the chime of the flag.
    kit.addItem(pickup(89), r.hall, centre(6), -1536, centre(8) - 256);
    kit.setTrigger(r.hall, 6, 8, plainTrigger({{ActionFlag, 1, 0}}));
    // The key the key hole far on wants, at the top of the tower.
    stock.key(r.tower, TowerX + centre(1) + 256, -9 * 512, centre(3) + 256);

    int32_t lever = stock.lever(r.switchRoom, RouteX, 0, SwitchZ + centre(3));
    int32_t door = stock.door(r.switchRoom, RouteX, 0, DartZ + S - 1);
    for (int32_t sz : {2, 3}) kit.setTrigger(r.switchRoom, 2, sz, leverTrigger(lever, {door}));

    for (int32_t row : DartRows) {
        int32_t launcher = stock.dartLauncher(r.darts, S + 128, 0, DartZ + row * S + DartLineInRow, 16384);
        for (int32_t sx = 1; sx <= 3; ++sx) kit.setTrigger(r.darts, sx, row, launcherTrigger(launcher, 1));
    }

    int32_t bird = kit.addItem(TypeCreature, r.gallery, centre(4), 0, GalleryZ + centre(3));
    kit.addCamera(centre(5), -2600, GalleryZ + centre(5), r.gallery);
    for (int32_t sz : {1, 2})
        kit.setTrigger(
            r.gallery, 2, sz,
            plainTrigger({{ActionCamera, 0, 2}, {ActionCameraTarget, static_cast<uint16_t>(bird), 0}}));

    // Where a running drop sinks to.
    kit.addItem(pickup(86), r.water, RouteX, (SurfaceFloor + 8) * 256, WaterZ + 2 * S + 64);

    int32_t keyHole = stock.keyHole(r.keyRoom, RouteX, LedgeY, KeyZ + centre(4));
    int32_t keyDoor = stock.door(r.keyRoom, RouteX, LedgeY, ChasmZ + S - 1);
    for (int32_t sz : {3, 4}) kit.setTrigger(r.keyRoom, 2, sz, keyTrigger(keyHole, {keyDoor}));
    stock.health(r.keyRoom, centre(1), LedgeY, KeyZ + centre(2));

    // Across the chasm: a gem at the bottom of the pit for one who falls in.
    kit.addItem(pickup(87), r.chasm, centre(2), ChasmPitFloor * 256, ChasmZ + centre(4));

    int32_t timedLever = stock.lever(r.end, RouteX, LedgeY, EndZ + centre(3));
    int32_t vaultDoor = stock.door(r.end, RouteX, LedgeY, VaultZ + S - 1);
    kit.setTrigger(r.end, 2, 3, leverTrigger(timedLever, {vaultDoor}, 5));
    kit.setTrigger(r.end, 2, 2, leverTrigger(timedLever, {vaultDoor}, 5));
    kit.setGoal(kit.addItem(pickup(90), r.vault, RouteX, LedgeY, VaultZ + centre(2)));
}

// Statics, room sprites and lights.
void decorate(LevelBuilder& kit, const Rooms& r, const Sprites& sprites) {
    for (int32_t sz : {2, 5, 8}) kit.placeStatic(r.hall, centre(1) - 256, 0, centre(sz), 0, 1);
    kit.placeStatic(r.hall, centre(4), 0, centre(2), 0, 2);
    kit.placeStatic(r.gallery, centre(5), 0, GalleryZ + centre(2), 8192, 2);
    kit.placeStatic(r.gallery, centre(5), -512, GalleryZ + centre(2), 0, 2);
    kit.placeStatic(r.vault, centre(1), LedgeY, VaultZ + centre(3), 0, 2);
    for (int32_t sz : {3, 6})
        kit.addRoomSprite(r.hall, S + 160, -1500, centre(sz), sprites.flames[static_cast<size_t>(sz % 4)]);
    kit.addRoomSprite(r.hall, centre(7), -1024, centre(6), sprites.leaves[0]);
    kit.addRoomSprite(r.gallery, centre(1), 0, GalleryZ + centre(4), sprites.leaves[1]);
    kit.addRoomSprite(r.gallery, centre(5), 0, GalleryZ + centre(4), sprites.leaves[0]);
    for (int32_t row : DartRows)
        kit.addRoomSprite(r.darts, 4 * S - 160, -1400, DartZ + centre(row), sprites.flames[1]);
    kit.addRoomSprite(r.keyRoom, S + 160, -1600, KeyZ + centre(3), sprites.flames[2]);
    kit.addRoomSprite(r.chasm, 4 * S - 160, -1400, ChasmZ + centre(4), sprites.flames[0]);
    kit.addRoomSprite(r.end, 4 * S - 160, -1600, EndZ + centre(4), sprites.flames[3]);

    kit.addLight(r.hall, centre(2), -2048, centre(3), 7000, 9000);
    kit.addLight(r.hall, centre(6), -2600, centre(7), 6000, 7000);
    kit.addLight(r.switchRoom, RouteX, -1536, SwitchZ + centre(3), 6500, 6000);
    for (int32_t row : {3, 8}) kit.addLight(r.darts, RouteX, -1536, DartZ + centre(row), 5000, 5000);
    kit.addLight(r.gallery, centre(3), -2800, GalleryZ + centre(3), 7000, 8000);
    kit.addLight(r.pool, RouteX, -2000, PoolZ + centre(5), 6000, 8000);
    kit.addLight(r.water, RouteX, 1000, WaterZ + centre(3), 5000, 6000);
    kit.addLight(r.keyRoom, RouteX, -1800, KeyZ + centre(3), 6000, 6000);
    kit.addLight(r.chasm, RouteX, -1200, ChasmZ + centre(4), 6500, 7000);
    kit.addLight(r.end, RouteX, -1800, EndZ + centre(3), 6000, 6000);
    kit.addLight(r.vault, RouteX, -1500, VaultZ + centre(2), 7500, 5000);
    kit.addLight(r.tower, 10 * S, -4000, 2 * S + S / 2, 7000, 9000);
    kit.addRoomSprite(r.tower, 8 * S + S / 2, -5120 - 256, S + S / 2, sprites.flames[0]);
    kit.addLight(r.shaft, centre(6) + S / 2, -5000, centre(7) + S / 2, 6000, 6000);
}

}  // namespace

LevelData demoLevel() {
    LevelBuilder kit;
    Textures tex = addTextures(kit);
    const DemoTextures& t = tex.t;
    Sprites sprites = addSprites(kit);
    StockObjects stock(kit, texturedLook(t.stone, t.wood, t.metal));
    addDemoModels(kit, stock, t);
    addDemoSounds(kit);

    // Static meshes: a pillar and a crate.
    BoxFaces stoneFaces;
    stoneFaces.texture = t.stone;
    BoxFaces woodFaces;
    woodFaces.texture = t.wood;
    const int16_t pillarBox[6] = {-160, 160, -3584, 0, -160, 160};
    const int16_t crateBox[6] = {-256, 256, -512, 0, -256, 256};
    kit.addStaticMesh(1, kit.addMesh(boxMesh({-160, -3584, -160}, {160, 0, 160}, stoneFaces)), pillarBox);
    kit.addStaticMesh(2, kit.addMesh(boxMesh({-256, -512, -256}, {256, 0, 256}, woodFaces)), crateBox);

    Rooms rooms = addRooms(kit, stock, tex);
    addItems(kit, stock, rooms);
    decorate(kit, rooms, sprites);

    LevelData level = kit.build();
    CharacterOptions who;
    who.footstepSound = SoundFootstep;
    addCharacter(level, who);
    addAnimationSound(level, AnimEnterWater, 1, SoundSplash);
    return level;
}
