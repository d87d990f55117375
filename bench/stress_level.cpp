#include "bench/stress_level.h"

#include <algorithm>
#include <cstring>

#include "level/fixed_point.h"
#include "level/floor.h"
#include "tools/levelkit/character.h"

const int16_t StressItemTypes[8] = {55, 57, 6, 10, 35, 9, 118, 40};

namespace {

constexpr int32_t RoomSectors = 8;  // sectors along each side of a room
constexpr int32_t GridStep = 512;   // floor and ceiling vertices every half sector
constexpr int32_t RoomHeight = 4096;
constexpr int32_t ModelMeshes = 8;
constexpr int32_t ObjectTextures = 64;
constexpr int32_t KeyFrames = 30;

Animation animation(uint16_t state, uint16_t first, uint16_t last, uint16_t next, uint16_t nextFrame) {
    Animation a;
    a.frameRate = 1;
    a.state = state;
    a.firstFrame = first;
    a.lastFrame = last;
    a.nextAnimation = next;
    a.nextFrame = nextFrame;
    return a;
}

// Off (state 0) and on (state 1) loops that switch into each other, a walk
// cycle of two animations with a sound, and the projectile's flight.
void addAnimations(LevelData& l) {
    Animation off = animation(0, 0, 9, 0, 0);
    Animation on = animation(1, 10, 19, 1, 10);
    Animation walkA = animation(5, 0, 9, 3, 10);
    Animation walkB = animation(6, 10, 19, 2, 0);
    Animation fly = animation(0, 0, 0, 4, 0);
    fly.speed = floatToFixed(60.0f);
    off.firstStateChange = 0, off.stateChangeCount = 1;
    on.firstStateChange = 1, on.stateChangeCount = 1;
    l.stateChanges = {{1, 1, 0}, {0, 1, 1}};
    l.animRanges = {{0, 9, 1, 10}, {10, 19, 0, 0}};
    walkB.firstCommand = 0, walkB.commandCount = 1;
    l.animCommands = {5, 15, 10};
    l.animations = {off, on, walkA, walkB, fly};

    // Key frames: a growing box, an offset, and a rotation per mesh.
    const int32_t words = 10 + 2 * ModelMeshes;
    l.frameData.assign(static_cast<size_t>(KeyFrames) * words, 0);
    for (int32_t k = 0; k < KeyFrames; ++k) {
        uint16_t* f = l.frameData.data() + static_cast<size_t>(k) * words;
        int16_t e = static_cast<int16_t>(200 + 4 * k);
        int16_t box[6] = {static_cast<int16_t>(-e), e, static_cast<int16_t>(-2 * e), 0,
                          static_cast<int16_t>(-e), e};
        for (int i = 0; i < 6; ++i) f[i] = static_cast<uint16_t>(box[i]);
        for (int m = 0; m < ModelMeshes; ++m) {
            f[10 + 2 * m] = static_cast<uint16_t>(k * 37 + m);
            f[11 + 2 * m] = static_cast<uint16_t>(k * 91 + m * 7);
        }
    }
}

// One mesh record: a ring of vertices with normals, textured quads and
// triangles, and a few coloured faces.
void addMesh(LevelData& l, int32_t index) {
    auto& md = l.meshData;
    if (md.size() % 2) md.push_back(0);  // records start on a 4-byte boundary
    l.meshOffsets.push_back(static_cast<uint32_t>(2 * md.size()));
    const int16_t n = 24;
    int16_t centre[5] = {0, -256, 0, 384, 0};
    for (int16_t w : centre) md.push_back(static_cast<uint16_t>(w));
    md.push_back(static_cast<uint16_t>(n));
    for (int16_t v = 0; v < n; ++v) {
        md.push_back(static_cast<uint16_t>((v % 6) * 80 - 200));
        md.push_back(static_cast<uint16_t>(-(v / 6) * 128));
        md.push_back(static_cast<uint16_t>(((v + index) % 5) * 60 - 150));
    }
    md.push_back(static_cast<uint16_t>(n));  // normals
    for (int16_t v = 0; v < n; ++v) {
        md.push_back(0);
        md.push_back(static_cast<uint16_t>(-16384));
        md.push_back(0);
    }
    auto faces = [&](int count, int corners, uint16_t textureLimit) {
        md.push_back(static_cast<uint16_t>(count));
        for (int f = 0; f < count; ++f) {
            for (int k = 0; k < corners; ++k) md.push_back(static_cast<uint16_t>((f + k) % n));
            md.push_back(static_cast<uint16_t>((f + index) % textureLimit));
        }
    };
    faces(18, 4, ObjectTextures);
    faces(8, 3, ObjectTextures);
    faces(2, 4, 256);
    faces(2, 3, 256);
}

void addTextures(LevelData& l, int32_t tiles) {
    l.tileCount = static_cast<uint32_t>(tiles);
    l.tiles.resize(static_cast<size_t>(tiles) * TileSize);
    for (size_t i = 0; i < l.tiles.size(); ++i) l.tiles[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    for (int32_t t = 0; t < ObjectTextures; ++t) {
        ObjectTexture o;
        o.tile = static_cast<uint16_t>(tiles > 0 ? t % tiles : 0);
        uint16_t u = static_cast<uint16_t>((t % 4) * 64 << 8),
                 v = static_cast<uint16_t>((t / 4 % 4) * 64 << 8);
        o.corners[0] = {u, v};
        o.corners[1] = {static_cast<uint16_t>(u + (63 << 8)), v};
        o.corners[2] = {static_cast<uint16_t>(u + (63 << 8)), static_cast<uint16_t>(v + (63 << 8))};
        o.corners[3] = {u, static_cast<uint16_t>(v + (63 << 8))};
        l.objectTextures.push_back(o);
    }
    // Two animated groups of four textures each.
    l.animTextureData = {2, 3, 0, 1, 2, 3, 3, 4, 5, 6, 7};
    SpriteTexture s;
    s.width = 64 << 8;
    s.height = 64 << 8;
    s.left = -128, s.top = -256, s.right = 128, s.bottom = 0;
    l.spriteTextures.assign(16, s);
    l.spriteSequences = {{153, 5, 0}, {160, 5, 5}, {164, 3, 10}};
    for (int32_t i = 0; i < 256; ++i)
        l.palette[i] = {static_cast<uint8_t>(i >> 2), static_cast<uint8_t>((i * 3) & 63),
                        static_cast<uint8_t>((255 - i) >> 2)};
}

// Rooms lie on a grid ten wide, joined in a snake: along a row, then up
// into the next row at its end. So a room's neighbours across its other
// walls are near in space but reached only the long way round, as in a maze.
constexpr int32_t GridWidth = 10;
constexpr int32_t RoomSpan = RoomSectors * 1024;

void gridCell(int32_t index, int32_t& column, int32_t& row) {
    row = index / GridWidth;
    column = index % GridWidth;
    if (row % 2) column = GridWidth - 1 - column;
}

// The opening in the wall towards the next room of the snake, one cell
// away in (dx, dz), in room coordinates.
Portal portal(uint16_t to, int32_t dx, int32_t dz) {
    Portal p;
    p.adjoiningRoom = to;
    const int16_t span = RoomSpan, top = -RoomHeight;
    PortalVertex corners[4];
    if (dx != 0) {
        int16_t x = dx > 0 ? span : 0;
        p.normal = {static_cast<int16_t>(-dx), 0, 0};
        PortalVertex c[4] = {{x, 0, 0}, {x, top, 0}, {x, top, span}, {x, 0, span}};
        std::copy(c, c + 4, corners);
    } else {
        int16_t z = dz > 0 ? span : 0;
        p.normal = {0, 0, static_cast<int16_t>(-dz)};
        PortalVertex c[4] = {{span, 0, z}, {span, top, z}, {0, top, z}, {0, 0, z}};
        std::copy(c, c + 4, corners);
    }
    // The corners wind one way as seen from the side the portal faces, so the
    // same opening is listed in reverse from the room on its other side.
    bool reverse = dx > 0 || dz > 0;
    for (int k = 0; k < 4; ++k) p.vertices[k] = corners[reverse ? 3 - k : k];
    return p;
}

void addPortalTo(Room& r, int32_t index, int32_t other) {
    int32_t c0, r0, c1, r1;
    gridCell(index, c0, r0);
    gridCell(other, c1, r1);
    r.portals.push_back(portal(static_cast<uint16_t>(other), c1 - c0, r1 - r0));
}

// A room of 8 x 8 sectors: floor and ceiling grids of quads, a band of
// triangles, sprites, lights and static meshes, and portals to its
// neighbours in the row.
Room room(int32_t index, int32_t count, uint16_t floorList, int32_t staticMeshes) {
    Room r;
    int32_t column, row;
    gridCell(index, column, row);
    r.info = {column * RoomSpan, row * RoomSpan, 0, -RoomHeight};
    const int32_t side = RoomSectors * 1024 / GridStep + 1;
    for (int32_t layer = 0; layer < 2; ++layer)
        for (int32_t i = 0; i < side; ++i)
            for (int32_t j = 0; j < side; ++j)
                r.vertices.push_back(
                    {static_cast<int16_t>(i * GridStep), static_cast<int16_t>(layer ? -RoomHeight : 0),
                     static_cast<int16_t>(j * GridStep), static_cast<uint16_t>((i * 97 + j * 31) % 8192)});
    for (int32_t layer = 0; layer < 2; ++layer)
        for (int32_t i = 0; i + 1 < side; ++i)
            for (int32_t j = 0; j + 1 < side; ++j) {
                auto at = [&](int32_t a, int32_t b) {
                    return static_cast<uint16_t>(layer * side * side + a * side + b);
                };
                r.quads.push_back({{at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)},
                                   static_cast<uint16_t>((i + j) % ObjectTextures)});
            }
    for (uint16_t t = 0; t < 32; ++t)
        r.triangles.push_back({{t, static_cast<uint16_t>(t + 1), static_cast<uint16_t>(t + side)},
                               static_cast<uint16_t>(t % ObjectTextures)});
    for (uint16_t s = 0; s < 8; ++s)
        r.sprites.push_back({static_cast<uint16_t>(s * 9), static_cast<uint16_t>(s % 16)});
    if (index > 0) addPortalTo(r, index, index - 1);
    if (index + 1 < count) addPortalTo(r, index, index + 1);
    r.xSectors = r.zSectors = RoomSectors;
    r.sectors.assign(RoomSectors * RoomSectors, Sector{0, 0, NoRoom, 0, NoRoom, -16});
    r.sectors[3 * RoomSectors + 3].floorIndex = floorList;
    r.ambient = 2000;
    for (int32_t k = 0; k < 4; ++k)
        r.lights.push_back({r.info.x + 1024 + 2048 * k, -2048, r.info.z + 4096, 4000, 6000});
    for (int32_t k = 0; k < 6; ++k)
        r.statics.push_back({r.info.x + 512 + 1024 * k, 0, r.info.z + 7168, static_cast<uint16_t>(k << 14),
                             4000, static_cast<uint16_t>((index * 6 + k) % staticMeshes)});
    return r;
}

void addSounds(LevelData& l) {
    l.soundMap.fill(-1);
    for (int id : {10, 37, 151, 173}) l.soundMap[id] = 0;
    l.soundInfos = {{0, 40000, 0, 2 << 2}};
    for (int k = 0; k < 2; ++k) {
        l.sampleOffsets.push_back(static_cast<uint32_t>(l.sampleData.size()));
        std::vector<uint8_t> wave = waveFile(22050 * 3 / 2, 22050, 1);
        l.sampleData.insert(l.sampleData.end(), wave.begin(), wave.end());
    }
}

}  // namespace

std::vector<uint8_t> waveFile(int32_t frames, int32_t rate, int32_t channels) {
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    std::vector<uint8_t> out(44 + dataBytes);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(out.data() + at, &v, 2); };
    std::memcpy(out.data(), "RIFF", 4);
    put32(4, 36 + dataBytes);
    std::memcpy(out.data() + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, static_cast<uint16_t>(channels));
    put32(24, static_cast<uint32_t>(rate));
    put32(28, static_cast<uint32_t>(rate * channels * 2));
    put16(32, static_cast<uint16_t>(channels * 2));
    put16(34, 16);
    std::memcpy(out.data() + 36, "data", 4);
    put32(40, dataBytes);
    for (int32_t i = 0; i < frames * channels; ++i)
        put16(44 + 2 * static_cast<size_t>(i), static_cast<uint16_t>((i * 37) % 8000 - 4000));
    return out;
}

LevelData stressLevel(const StressShape& shape) {
    LevelData l;
    l.version = 0x20;
    addTextures(l, shape.tiles);
    addAnimations(l);
    for (int32_t m = 0; m < shape.meshes; ++m) addMesh(l, m);

    // Models: each object type owns eight meshes of its own (or shares the
    // first ones when there are too few) and a mesh tree of push/pop joints.
    const int16_t modelTypes[] = {55, 57, 6, 10, 35, 9, 118, 40, 39};
    for (size_t k = 0; k < sizeof modelTypes / sizeof modelTypes[0]; ++k) {
        Model m;
        m.id = static_cast<uint32_t>(modelTypes[k]);
        m.meshCount = ModelMeshes;
        m.firstMesh = static_cast<uint16_t>((k * ModelMeshes) % (shape.meshes - ModelMeshes + 1));
        m.meshTree = static_cast<uint32_t>(l.meshTree.size());
        for (int32_t j = 1; j < ModelMeshes; ++j) {
            int32_t joint[4] = {j % 3, 0, -128 * j, 0};
            l.meshTree.insert(l.meshTree.end(), joint, joint + 4);
        }
        m.animation = modelTypes[k] == 6 || modelTypes[k] == 10 ? 2 : modelTypes[k] == 39 ? 4 : 0;
        l.models.push_back(m);
    }
    const int32_t staticMeshes = 200;
    for (int32_t s = 0; s < staticMeshes; ++s) {
        StaticMesh st;
        st.id = static_cast<uint32_t>(s);
        st.mesh = static_cast<uint16_t>(s % shape.meshes);
        int16_t box[6] = {-256, 256, -512, 0, -256, 256};
        std::memcpy(st.visibilityBox, box, sizeof box);
        std::memcpy(st.collisionBox, box, sizeof box);
        l.staticMeshes.push_back(st);
    }

    // One floor-data list shared by a sector of every room: a floor slope,
    // then a trigger naming the first item.
    l.floorData = {0,      FloorSlope,
                   0x0102, static_cast<uint16_t>(FloorTrigger | FloorEndBit),
                   0x3E00, static_cast<uint16_t>(FloorEndBit | 0)};
    for (int32_t r = 0; r < shape.rooms; ++r) l.rooms.push_back(room(r, shape.rooms, 1, staticMeshes));

    for (int32_t c = 0; c < 16; ++c)
        l.cameraSpots.push_back({l.rooms[c % shape.rooms].info.x + 4096, -1024,
                                 l.rooms[c % shape.rooms].info.z + 4096,
                                 static_cast<int16_t>(c % shape.rooms), 0});
    l.boxes.count = 16;
    l.boxes.bytes.assign(16 * 20, 0);
    l.zones.assign(16 * 12, 0);
    l.overlaps = {0, 1, 2, 3};

    for (int32_t i = 0; i < shape.items; ++i) {
        Item it;
        it.type = StressItemTypes[i % 8];
        it.room = static_cast<int16_t>(i % shape.rooms);
        int32_t slot = i / shape.rooms;
        const RoomInfo& at = l.rooms[it.room].info;
        it.x = at.x + 1024 + (slot % 6) * 1024;
        it.y = 0;
        it.z = at.z + 1024 + (slot / 6 % 6) * 1024;
        it.angle = static_cast<uint16_t>(i * 16384);
        it.intensity = 4096;
        l.items.push_back(it);
    }
    if (shape.withPlayer && addCharacter(l)) {
        // The player stands halfway along a row in the middle of the grid,
        // facing the way the snake runs there.
        Item player;
        player.type = static_cast<int16_t>(CharacterModelId);
        player.room = static_cast<int16_t>(std::min(shape.rooms - 1, shape.rooms / 2 + GridWidth / 2));
        int32_t column, row;
        gridCell(player.room, column, row);
        player.x = l.rooms[player.room].info.x + 4096 + 512;
        player.z = l.rooms[player.room].info.z + 4096 + 512;
        player.angle = row % 2 ? 49152 : 16384;  // west on odd rows, east on even ones
        player.intensity = -1;
        l.items.push_back(player);
    }
    l.itemCount = static_cast<uint32_t>(l.items.size());
    l.items.resize(l.itemCount + SpareItemSlots);
    l.itemCapacity = static_cast<uint32_t>(l.items.size());
    addSounds(l);
    return l;
}
