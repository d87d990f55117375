// Models of the stock objects. Two-state objects (doors, levers, the key
// hole, the launcher) share one animation layout: off, switching on, on,
// switching off, with state 0 for off and 1 for on, so a trigger that flips
// their activation bits finds the state change it asks for.
#include "tools/levelkit/stock_parts.h"

namespace {

KeyFrame pose(const int16_t box[6], std::vector<KeyFrame::Angles> rotations, int16_t dy = 0) {
    KeyFrame k;
    for (int i = 0; i < 6; ++i) k.box[i] = box[i];
    k.box[2] = static_cast<int16_t>(k.box[2] + dy);
    k.box[3] = static_cast<int16_t>(k.box[3] + dy);
    k.offset[1] = dy;
    k.rotations = std::move(rotations);
    return k;
}

// A sound command at a frame of one of the model's animations; frames are
// numbered through the model's animations as the builder numbers them.
std::vector<int16_t> soundAt(int32_t absoluteFrame, int32_t sound) {
    return {5, static_cast<int16_t>(absoluteFrame), static_cast<int16_t>(sound)};
}

int32_t framesOf(const AnimationSpec& a) {
    return static_cast<int32_t>((a.frames.size() - 1) * a.frameRate + 1);
}

// off -> on takes `rate` frames; a sound plays as each move starts.
std::vector<AnimationSpec> toggleAnimations(const KeyFrame& off, const KeyFrame& on, uint8_t rate,
                                            int32_t sound) {
    std::vector<AnimationSpec> a(4);
    a[0].state = 0;
    a[0].frames = {off};
    a[0].nextAnimation = 0;
    a[0].stateChanges = {{1, {{0, 0, 1, 0}}}};
    a[1].state = 1;
    a[1].frameRate = rate;
    a[1].frames = {off, on};
    a[1].nextAnimation = 2;
    a[2].state = 1;
    a[2].frames = {on};
    a[2].nextAnimation = 2;
    a[2].stateChanges = {{0, {{0, 0, 3, 0}}}};
    a[3].state = 0;
    a[3].frameRate = rate;
    a[3].frames = {on, off};
    a[3].nextAnimation = 0;
    if (sound >= 0) {
        int32_t first1 = framesOf(a[0]);
        int32_t first3 = first1 + framesOf(a[1]) + framesOf(a[2]);
        a[1].commands = soundAt(first1 + 1, sound);
        a[1].commandCount = 1;
        a[3].commands = soundAt(first3 + 1, sound);
        a[3].commandCount = 1;
    }
    return a;
}

// A slab filling a doorway of one sector, 2048 high, that slides up into the
// lintel when on.
ModelSpec doorModel(const StockLook& look) {
    ModelSpec m;
    m.id = static_cast<uint32_t>(TypeDoor);
    m.meshes = {boxMesh({-512, -2048, -48}, {512, 0, 48}, look.wood)};
    const int16_t box[6] = {-512, 512, -2048, 0, -48, 48};
    m.animations = toggleAnimations(pose(box, {}), pose(box, {}, -1920), 40, SoundDoor);
    return m;
}

// One leaf of a swinging door: 512 wide from its hinge at the Item, turning
// a quarter turn to stand along +z, away from a player coming from -z. The
// left leaf reaches +x from its hinge and turns back (768 of 1024), the
// right reaches -x and turns on (256). Each box follows its leaf.
ModelSpec leafModel(int16_t type, const StockLook& look) {
    bool left = type == TypeDoorLeafLeft;
    int16_t near = left ? 0 : -512, far = left ? 512 : 0;
    ModelSpec m;
    m.id = static_cast<uint32_t>(type);
    m.meshes = {boxMesh({near, -2048, -40}, {far, 0, 40}, look.wood)};
    const int16_t shut[6] = {near, far, -2048, 0, -40, 40};
    const int16_t open[6] = {-40, 40, -2048, 0, 0, 512};
    uint16_t turn = left ? 768 : 256;
    m.animations = toggleAnimations(pose(shut, {{}}), pose(open, {{0, turn, 0}}), 30, SoundDoor);
    return m;
}

// A post with a lever. The player pulls it standing 384 units ahead of the
// Item, facing the Item's way, so the post stands a little further on. The
// box holds the post and the handle at both ends of its swing (its top
// reaches 418 to 762 ahead), and starts just beyond where the player stands:
// the player bumps into the lever and has to step round it.
ModelSpec leverModel(const StockLook& look) {
    ModelSpec m;
    m.id = static_cast<uint32_t>(TypeLever);
    m.meshes = {boxMesh({-96, -640, 600}, {96, 0, 700}, look.metal),
                boxMesh({-20, -300, -20}, {20, 0, 20}, look.wood)};
    m.joints = {{0, 0, -560, 590}};
    const int16_t box[6] = {-96, 96, -900, 0, 400, 780};
    // 10-bit angles: about 35 degrees towards the player, then away.
    m.animations = toggleAnimations(pose(box, {{}, {100, 0, 0}}), pose(box, {{}, {924, 0, 0}}), 12,
                                    SoundSwitch);
    return m;
}

// A plate with a slot; turning the key rolls the plate's face. The player
// turns it standing 384 ahead of the Item, like a lever, and the box begins
// where the lever's does, just beyond that: a player walking at the plate
// stops in the Item's own sector, where the key trigger lies.
ModelSpec keyHoleModel(const StockLook& look) {
    ModelSpec m;
    m.id = static_cast<uint32_t>(TypeKeyHole);
    m.meshes = {boxMesh({-128, -768, 440}, {128, 0, 520}, look.stone),
                boxMesh({-24, -80, -30}, {24, 80, 0}, look.metal)};
    m.joints = {{0, 0, -520, 440}};
    const int16_t box[6] = {-128, 128, -768, 0, 400, 520};
    m.animations = toggleAnimations(pose(box, {{}, {}}), pose(box, {{}, {0, 0, 256}}), 20, SoundSwitch);
    return m;
}

// A block in the wall with a muzzle; it twitches when it fires.
ModelSpec launcherModel(const StockLook& look) {
    ModelSpec m;
    m.id = static_cast<uint32_t>(TypeLauncher);
    m.meshes = {boxMesh({-128, -640, -128}, {0, -384, 128}, look.metal)};
    const int16_t box[6] = {-128, 0, -640, -384, -128, 128};
    m.animations = toggleAnimations(pose(box, {{}}), pose(box, {{}}, -16), 4, -1);
    return m;
}

// The dart: a thin rod flying along its heading at 60 units a frame.
ModelSpec dartModel(const StockLook& look) {
    ModelSpec m;
    m.id = static_cast<uint32_t>(TypeProjectile);
    m.meshes = {boxMesh({-8, -8, -96}, {8, 8, 96}, look.metal)};
    AnimationSpec fly;
    fly.speed = 60;
    const int16_t box[6] = {-8, 8, -8, 8, -96, 96};
    fly.frames = {pose(box, {{}})};
    m.animations = {fly};
    return m;
}

// A crate that stands still: one animation that never changes state.
ModelSpec crateModel(const StockLook& look) {
    ModelSpec m;
    m.id = static_cast<uint32_t>(TypeCrate);
    m.meshes = {boxMesh({-256, -512, -256}, {256, 0, 256}, look.wood)};
    AnimationSpec still;
    const int16_t box[6] = {-256, 256, -512, 0, -256, 256};
    still.frames = {pose(box, {{}})};
    m.animations = {still};
    return m;
}

}  // namespace

std::vector<ModelSpec> stockModels(int16_t type, const StockLook& look) {
    switch (type) {
        case TypeDoor: return {doorModel(look)};
        case TypeDoorLeafLeft:
        case TypeDoorLeafRight: return {leafModel(type, look)};
        case TypeLever: return {leverModel(look)};
        case TypeKeyHole: return {keyHoleModel(look)};
        case TypeLauncher: return {launcherModel(look)};
        case TypeProjectile: return {dartModel(look)};
        case TypeCrate: return {crateModel(look)};
        default: return {};
    }
}
