// Models of the demo's own creatures: the bird in the gallery and the hall's
// statue. Its doors, levers, key hole and launcher are the level kit's stock
// objects (tools/levelkit/stock.h).
#include "tools/mkdemo/demo.h"

namespace {

KeyFrame pose(const int16_t box[6], std::vector<KeyFrame::Angles> rotations) {
    KeyFrame k;
    for (int i = 0; i < 6; ++i) k.box[i] = box[i];
    k.rotations = std::move(rotations);
    return k;
}

BoxFaces textured(uint16_t texture) {
    BoxFaces f;
    f.texture = texture;
    return f;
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

void addDemoModels(LevelBuilder& kit, StockObjects& stock, const DemoTextures& t) {
    // The stock models first, in the order the level file has always held them.
    const int16_t stockTypes[] = {TypeDoor, TypeLever, TypeKeyHole, TypeLauncher, TypeProjectile};
    for (int16_t type : stockTypes) stock.prepare(type);
    for (const ModelSpec& m : {creatureModel(t), statueModel(t)}) kit.addModel(m);
}
