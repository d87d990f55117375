// Writes small levels that use every kind of record into a folder, as the
// starting points for fuzzing the loader.
#include <cstdio>
#include <string>
#include <vector>

#include "level/ids.h"
#include "tools/levelkit/builder.h"
#include "tools/levelkit/writer.h"

namespace {

// The shared start of every seed: two object textures, enough for the animated pair 0 and 1 in
// modelsAndSounds.
LevelBuilder base() {
    LevelBuilder kit;
    kit.addObjectTexture(cellTexture(0, 0));
    kit.addObjectTexture(cellTexture(0, 1));
    return kit;
}

LevelData oneRoom() {
    LevelBuilder kit = base();
    RoomGrid g = boxGrid(0, 0, 4, 3, 0, -8);
    // The slopes go into the grid before addRoom receives it.
    g.at(1, 1).floorSlope = Slope{2, 0};
    g.at(2, 1).ceilingSlope = Slope{0, -2};
    int32_t room = kit.addRoom(g);
    kit.addItem(TypePlayer, room, 1500, 0, 1500);
    kit.addCamera(1500, -512, 1500, room);
    // The first two actions name item 0 and camera 0, the only ones this level adds.
    kit.setTrigger(room, 2, 1, {1, 3, true, {{ActionItem, 0}, {ActionCamera, 0, 4}, {ActionFlag, 2}}});
    return kit.build();
}

LevelData linkedRooms() {
    LevelBuilder kit = base();
    int32_t a = kit.addRoom(boxGrid(0, 0, 4, 4, 0, -8));
    // Room a spans x 0 to 4096 at 1024 per sector, so b, starting at 2048, overlaps it by two
    // sectors.
    int32_t b = kit.addRoom(boxGrid(2048, 0, 4, 4, 1, -6));
    // The -8 here equals the -8 that ends a's height range, so the two rooms meet there.
    int32_t c = kit.addRoom(boxGrid(0, 0, 4, 4, -8, -16));  // above a
    kit.connect(a, b);
    kit.connect(c, a);
    kit.addLight(a, 1024, -1024, 1024, 5000, 3000);
    kit.addItem(TypePlayer, b, 3000, 256, 2000);
    return kit.build();
}

LevelData modelsAndSounds() {
    LevelBuilder kit = base();
    int32_t room = kit.addRoom(boxGrid(0, 0, 3, 3, 0, -8));
    ModelSpec m;
    m.id = 0;
    m.meshes = {boxMesh({-64, -256, -64}, {64, 0, 64}),
                boxMesh({-32, -64, -32}, {32, 0, 32}, {true, 170, false, 2000})};
    // One joint for two meshes: the first mesh is the root and needs none.
    m.joints = {{2, 0, -256, 0}};
    AnimationSpec idle;
    idle.state = 1;
    idle.frames = {KeyFrame{}, KeyFrame{}};
    // State 2 is reached from frames 0 to 1 by going to animation 1 at frame 0, which is move in
    // the list below.
    idle.stateChanges = {{2, {{0, 1, 1, 0}}}};
    idle.commands = {5, 1, 7};
    // Counts commands, not words: the three values above form one command.
    idle.commandCount = 1;
    // The copy keeps idle's key frames and commands; clearing the state changes leaves move
    // without any of its own.
    AnimationSpec move = idle;
    move.state = 2;
    move.speed = 8;
    move.stateChanges.clear();
    m.animations = {idle, move};
    kit.addModel(m);
    // This mesh belongs to no model; its index goes to static mesh 20, which placeStatic then
    // names by that id.
    int32_t mesh = kit.addMesh(pyramidMesh(100, 0, -200));
    const int16_t box[6] = {-100, 100, -200, 0, -100, 100};
    kit.addStaticMesh(20, mesh, box);
    kit.placeStatic(room, 1500, 0, 1500, 0, 20);
    SpriteTexture sprite = spriteTexture(0, 0, 0, 16, 16, -32, -64, 32, 0);
    kit.addSpriteSequence(160, {sprite, sprite});
    kit.addRoomSprite(room, 1200, -200, 1200, 0);
    kit.addAnimatedTextures({0, 1});
    kit.addItem(TypePlayer, room, 1500, 0, 1500);
    // The type equals the id of the sprite sequence added above, which gives the level an Item
    // without a model of its own.
    kit.addItem(160, room, 1200, 0, 1600);
    kit.addSound(7, toneWave({11025, 8, 1}, 440, 0.02), 50000);
    // Two samples under one sound, differing in rate and channel count, where sound 7 has a single
    // one.
    kit.addSound(8, {toneWave({22050, 16, 2}, 660, 0.02), toneWave({44100, 16, 1}, 330, 0.01)}, 65535, 16000);
    return kit.build();
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : ".";
    struct Seed {
        const char* name;
        LevelData level;
    } seeds[] = {{"one_room.phd", oneRoom()},
                 {"linked_rooms.phd", linkedRooms()},
                 {"models_sounds.phd", modelsAndSounds()}};
    // All levels are already built by now; the first failed write ends the run with 1 and leaves
    // earlier files in place.
    for (const auto& s : seeds) {
        std::string path = folder + "/" + s.name;
        if (!saveLevel(s.level, path)) {
            std::fprintf(stderr, "kestrune-fuzz-seeds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
