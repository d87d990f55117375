/*
 * Builds three small levels in memory for the robustness tests, which run them directly or save
 * them to a file first. Each builder starts from the same textured kit, adds rooms, then items
 * that name those rooms, then triggers that hold the item indexes. The finished level goes through
 * addCharacter last, since that works on the built LevelData and not on the kit. Tests reach into
 * the results by index and coordinate, so the order of rooms and items is part of what these
 * functions promise.
 */
#include "tests/reliability/levels.h"

#include "entity/actor.h"
#include "level/ids.h"
#include "tools/levelkit/builder.h"
#include "tools/levelkit/character.h"

namespace {

// For item and camera indexes inside braced trigger lists, where an implicit narrowing from
// int32_t would not compile. Values past 65535 would wrap.
uint16_t u16(int32_t v) { return static_cast<uint16_t>(v); }

// A model with an off (state 0) and an on (state 1) animation of one box,
// the shape the object actors switch between; the on animation plays sound
// id 7 on its first frame.
ModelSpec twoStateModel(uint32_t id, float speed = 0) {
    ModelSpec m;
    m.id = id;
    m.meshes = {boxMesh({-128, -256, -128}, {128, 0, 128})};
    AnimationSpec off;
    off.state = 0;
    off.frames = {KeyFrame{}, KeyFrame{}};
    off.frameRate = 2;
    off.speed = speed;
    off.nextAnimation = 0;
    // Asked for state 1 anywhere in frames 0 to 3, it goes to animation 1 at frame 0; otherwise
    // nextAnimation repeats this one.
    off.stateChanges = {{1, {{0, 3, 1, 0}}}};
    // The copy carries over frames, rate and speed, so a model given a speed moves in both states.
    AnimationSpec on = off;
    on.state = 1;
    on.nextAnimation = 1;
    on.stateChanges = {{0, {{0, 3, 0, 0}}}};
    on.commands = {5, 0, 7};
    // The three words above make one command, hence 1 and not 3.
    on.commandCount = 1;
    m.animations = {off, on};
    return m;
}

LevelBuilder texturedKit() {
    LevelBuilder kit;
    kit.setPalette(kitPalette());
    int32_t tile = kit.addTile(materialTile({Material::Stone, Material::Brick}));
    // In a fresh kit these two become object textures 0 and 1, the pair objectsLevel animates.
    kit.addObjectTexture(cellTexture(static_cast<uint16_t>(tile), 0));
    kit.addObjectTexture(cellTexture(static_cast<uint16_t>(tile), 1));
    return kit;
}

}  // namespace

LevelData objectsLevel() {
    LevelBuilder kit = texturedKit();
    RoomGrid a = boxGrid(0, 0, 8, 8, 0, -12);
    a.at(3, 3).floor = -1;  // a step up
    a.at(2, 5).floorSlope = Slope{2, 1};
    // The hall must stay room 0 and the side room 1: a test moves the player over the side room
    // and expects room 1.
    int32_t hall = kit.addRoom(a);
    int32_t side = kit.addRoom(boxGrid(7 * 1024, 0, 6, 8, 0, -10));
    // Heights count in steps of 256 with y down, so the pool runs from the hall's floor at 0 to
    // 2048.
    RoomGrid w = boxGrid(4 * 1024, 4 * 1024, 4, 4, 8, 0);  // under the hall's far corner
    w.flags = RoomFlagWater;
    int32_t pool = kit.addRoom(w);
    kit.connect(hall, side);
    kit.connect(hall, pool);
    kit.addLight(hall, 2048, -1024, 2048, 6000, 8192);

    for (uint32_t type : {6u, 9u, 35u, 38u, 40u, 55u, 57u}) kit.addModel(twoStateModel(type));
    kit.addModel(twoStateModel(TypeProjectile, 60));  // the launcher's shot
    SpriteTexture sprite = spriteTexture(0, 0, 0, 16, 16, -32, -64, 32, 0);
    for (int32_t seq : {TypeSplash, TypeLaunchFlash, TypeImpact})
        kit.addSpriteSequence(seq, {sprite, sprite, sprite});
    kit.addRoomSprite(hall, 1200, -200, 1200, 0);
    kit.addAnimatedTextures({0, 1});
    int32_t mesh = kit.addMesh(pyramidMesh(100, 0, -200));
    const int16_t box[6] = {-100, 100, -200, 0, -100, 100};
    kit.addStaticMesh(20, mesh, box);
    kit.placeStatic(side, 11 * 1024, 0, 6 * 1024, 0, 20);
    kit.addSound(0, toneWave({11025, 8, 1}, 440, 0.05), 30000);
    // Has to keep the id 7 that twoStateModel's command plays.
    kit.addSound(7, {toneWave({22050, 16, 2}, 660, 0.03), toneWave({44100, 16, 1}, 330, 0.02)}, 65535, 16000);

    // Added first because tests change the player as items[0]. Sectors are 1024 wide, so 1536
    // falls in sector 1 on both axes, the one with the launcher trigger below.
    kit.addItem(TypePlayer, hall, 1536, 0, 1536, 0);
    int32_t sw = kit.addItem(55, hall, 3 * 1024 + 512, 0, 1536);
    int32_t door = kit.addItem(57, hall, 6 * 1024 + 512, 0, 1536);
    int32_t launcher = kit.addItem(TypeLauncher, side, 10 * 1024, 0, 4096, 16384);
    kit.addItem(6, side, 9 * 1024, 0, 6 * 1024);
    kit.addItem(TypeFrozen, hall, 1536, 0, 6 * 1024);
    kit.addItem(TypeGatedObject, pool, 5 * 1024 + 512, 7 * 256, 5 * 1024 + 512);
    int32_t spot = kit.addCamera(4096, -2048, 4096, hall);

    kit.setTrigger(hall, 2, 1, {TriggerPlain, 0, false, {{ActionItem, u16(sw)}, {ActionItem, u16(door)}}});
    kit.setTrigger(hall, 1, 3,
                   {TriggerPlain, 2, true, {{ActionCamera, u16(spot), 3}, {ActionItem, u16(launcher)}}});
    kit.setTrigger(hall, 1, 1,
                   {TriggerPlain, 0, false, {{ActionItem, u16(launcher)}}});  // where the player starts
    kit.setTrigger(hall, 4, 4, {TriggerStanding, 5, false, {{ActionItem, u16(launcher)}, {ActionFlag, 1}}});

    // The blocks the engine skips still hold records, so damage there is tried too.
    kit.level.soundSources = {1, std::vector<uint8_t>(16, 1)};
    // Count and bytes go together: 2 boxes in 40 bytes make 20 bytes each.
    kit.level.boxes = {2, std::vector<uint8_t>(40, 2)};
    kit.level.zones.assign(24, 3);
    kit.level.overlaps = {4, 5, 6};
    kit.level.cinematicFrames = {1, std::vector<uint8_t>(16, 7)};
    kit.level.demoData = {8, 9, 10};
    LevelData level = kit.build();
    addCharacter(level);
    return level;
}

LevelData hallLevel() {
    LevelBuilder kit = texturedKit();
    // portalCycle copies this room and places portal corners by its size: x from 1024 to 5120
    // between the side walls, and y up to -3072, which is -12 * 256.
    RoomGrid g = boxGrid(0, 0, 6, 10, 0, -12);
    g.at(2, 4).floor = -2;
    int32_t room = kit.addRoom(g);
    kit.addItem(TypePlayer, room, 3 * 1024 + 512, 0, 1536, 0);
    LevelData level = kit.build();
    addCharacter(level);
    return level;
}

LevelData launcherLevel(int32_t launcherX) {
    LevelBuilder kit = texturedKit();
    int32_t hall = kit.addRoom(boxGrid(0, 0, 6, 6, 0, -12));
    kit.addModel(twoStateModel(TypeLauncher));
    kit.addModel(twoStateModel(TypeProjectile, 60));
    SpriteTexture sprite = spriteTexture(0, 0, 0, 16, 16, -32, -64, 32, 0);
    for (int32_t seq : {TypeLaunchFlash, TypeImpact}) kit.addSpriteSequence(seq, {sprite, sprite, sprite});
    kit.addItem(TypePlayer, hall, 1536, 0, 1536, 0);
    // launcherX is not held to the hall, which ends at 6144: a test passes 30 * 1024 to put the
    // launcher outside every room while it still names this one.
    int32_t launcher = kit.addItem(TypeLauncher, hall, launcherX, 0, 3072, 16384);
    // Under the player: switches the launcher on for a second at a time.
    kit.setTrigger(hall, 1, 1, {TriggerPlain, 1, false, {{ActionItem, u16(launcher)}}});
    LevelData level = kit.build();
    addCharacter(level);
    return level;
}
