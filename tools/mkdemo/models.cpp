// Models of the demo's objects. Two-state objects (doors, switches, the key
// hole, the launcher) share one animation layout: off, switching on, on,
// switching off, with state 0 for off and 1 for on, so a trigger that flips
// their activation bits finds the state change it asks for.
#include "tools/mkdemo/demo.h"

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

BoxFaces textured(uint16_t texture) {
    BoxFaces f;
    f.texture = texture;
    return f;
}

// A slab filling a doorway of one sector, 2048 high, that slides up into the
// lintel when on.
ModelSpec doorModel(const DemoTextures& t) {
    ModelSpec m;
    m.id = TypeDoor;
    m.meshes = {boxMesh({-512, -2048, -48}, {512, 0, 48}, textured(t.wood))};
    const int16_t box[6] = {-512, 512, -2048, 0, -48, 48};
    m.animations = toggleAnimations(pose(box, {}), pose(box, {}, -1920), 40, SoundDoor);
    return m;
}

// A post with a lever. The player pulls it standing 384 units ahead of the
// Item, facing the Item's way, so the post stands a little further on. The
// box holds the post and the handle at both ends of its swing (its top
// reaches 418 to 762 ahead), and starts just beyond where the player stands:
// the player bumps into the lever and has to step round it.
ModelSpec switchModel(const DemoTextures& t) {
    ModelSpec m;
    m.id = TypeSwitch;
    m.meshes = {boxMesh({-96, -640, 600}, {96, 0, 700}, textured(t.metal)),
                boxMesh({-20, -300, -20}, {20, 0, 20}, textured(t.wood))};
    m.joints = {{0, 0, -560, 590}};
    const int16_t box[6] = {-96, 96, -900, 0, 400, 780};
    // 10-bit angles: about 35 degrees towards the player, then away.
    m.animations = toggleAnimations(pose(box, {{}, {100, 0, 0}}), pose(box, {{}, {924, 0, 0}}), 12,
                                    SoundSwitch);
    return m;
}

// A plate with a slot; turning the key rolls the plate's face.
ModelSpec keyHoleModel(const DemoTextures& t) {
    ModelSpec m;
    m.id = TypeKeyHole;
    m.meshes = {boxMesh({-128, -768, 600}, {128, 0, 680}, textured(t.stone)),
                boxMesh({-24, -80, -30}, {24, 80, 0}, textured(t.metal))};
    m.joints = {{0, 0, -520, 600}};
    const int16_t box[6] = {-128, 128, -768, 0, 560, 680};
    m.animations = toggleAnimations(pose(box, {{}, {}}), pose(box, {{}, {0, 0, 256}}), 20, SoundSwitch);
    return m;
}

// A block in the wall with a muzzle; it twitches when it fires.
ModelSpec launcherModel(const DemoTextures& t) {
    ModelSpec m;
    m.id = TypeLauncher;
    m.meshes = {boxMesh({-128, -640, -128}, {0, -384, 128}, textured(t.metal))};
    const int16_t box[6] = {-128, 0, -640, -384, -128, 128};
    m.animations = toggleAnimations(pose(box, {{}}), pose(box, {{}}, -16), 4, -1);
    return m;
}

// The dart: a thin rod flying along its heading at 60 units a frame.
ModelSpec dartModel(const DemoTextures& t) {
    ModelSpec m;
    m.id = TypeProjectile;
    m.meshes = {boxMesh({-8, -8, -96}, {8, 8, 96}, textured(t.metal))};
    AnimationSpec fly;
    fly.speed = 60;
    const int16_t box[6] = {-8, 8, -8, 8, -96, 96};
    fly.frames = {pose(box, {{}})};
    m.animations = {fly};
    return m;
}

// A bird that hovers and flaps: body, two wings. Now and then its flap
// makes the random effect sound.
ModelSpec creatureModel(const DemoTextures& t) {
    ModelSpec m;
    m.id = TypeCreature;
    m.meshes = {boxMesh({-80, -80, -160}, {80, 60, 160}, textured(t.brick)),
                boxMesh({-360, -10, -80}, {0, 10, 80}, textured(t.wood)),
                boxMesh({0, -10, -80}, {360, 10, 80}, textured(t.wood))};
    m.joints = {{2, -80, -40, 0}, {1, 80, -40, 0}};
    AnimationSpec flap;
    flap.frameRate = 4;
    const int16_t box[6] = {-440, 440, -1300, -900, -160, 160};
    for (int k = 0; k < 5; ++k) {
        uint16_t up = static_cast<uint16_t>(k % 2 == 0 ? 80 : 1024 - 80);
        KeyFrame f = pose(box, {{}, {0, 0, up}, {0, 0, static_cast<uint16_t>(1024 - up)}});
        f.offset[1] = static_cast<int16_t>(k % 2 == 0 ? -1100 : -1040);
        flap.frames.push_back(f);
    }
    // opcode 6 (effect) at frame 8 with effect 3: the random sound, 3 times in 10.
    flap.commands = {6, 8, 3};
    flap.commandCount = 1;
    m.animations = {flap};
    return m;
}

// A statue that never moves.
ModelSpec statueModel(const DemoTextures& t) {
    ModelSpec m;
    m.id = TypeFrozen;
    m.meshes = {boxMesh({-200, -200, -200}, {200, 0, 200}, textured(t.stone)),
                pyramidMesh(140, 0, -900, textured(t.metal))};
    m.joints = {{0, 0, -200, 0}};
    AnimationSpec still;
    const int16_t box[6] = {-200, 200, -1100, 0, -200, 200};
    still.frames = {pose(box, {{}, {}})};
    m.animations = {still};
    return m;
}

}  // namespace

void addDemoModels(LevelBuilder& kit, const DemoTextures& t) {
    for (const ModelSpec& m : {doorModel(t), switchModel(t), keyHoleModel(t), launcherModel(t),
                               dartModel(t), creatureModel(t), statueModel(t)})
        kit.addModel(m);
}
