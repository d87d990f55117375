/*
 * Builds two models, passes the level through reload and checks where the second one's data lands
 * in the shared tables. The spec counts animations and frames from the model's own start; the
 * loaded records count meshes and animations through the level and frames through the model.
 */
#include "tests/levelkit/kit_io.h"

namespace {

TEST(Model, AnimationsFramesAndStateChangesAreNumberedThroughTheModel) {
    LevelBuilder kit;
    kit.addObjectTexture(cellTexture(0, 0));
    kit.addRoom(boxGrid(0, 0, 3, 3, 0, -8));
    // A model before ours, so every index must be offset.
    ModelSpec other;
    other.id = 5;
    other.meshes = {boxMesh({0, 0, 0}, {8, 8, 8})};
    other.animations = {AnimationSpec{}};
    kit.addModel(other);

    ModelSpec m;
    m.id = 0x10007;
    m.meshes = {boxMesh({-50, -100, -50}, {50, 0, 50}), boxMesh({-20, -40, -20}, {20, 0, 20})};
    m.joints = {{2, 0, -100, 0}};
    AnimationSpec idle;
    idle.state = 2;
    idle.frameRate = 2;
    KeyFrame k;
    k.offset[1] = -10;
    k.rotations = {{0, 256, 0}, {1023, 0, 5}};
    idle.frames = {k, k, k};  // frames 0..4 at 2 per key
    idle.nextAnimation = 0;
    // During frames 2 to 4, state 3 leads to animation 1 of this model at its frame 1. Loaded,
    // these become animation 2, as one lies before the model, and frame 6, which is 5 + 1.
    idle.stateChanges = {{3, {{2, 4, 1, 1}}}};
    idle.commands = {5, 0, 173};  // a sound command: opcode, frame, sound id
    idle.commandCount = 1;
    AnimationSpec walk;
    walk.state = 3;
    walk.speed = 12.5f;
    walk.frames = {KeyFrame{}, KeyFrame{}};
    walk.nextAnimation = 0;
    walk.nextFrame = 3;
    m.animations = {idle, walk};
    int32_t model = kit.addModel(m);
    kit.addItem(7, 0, 1500, 0, 1500);

    LevelData l;
    ASSERT_TRUE(reload(kit.build(), l));
    const Model& md = l.models.at(static_cast<size_t>(model));
    EXPECT_EQ(md.meshCount, 2);
    EXPECT_EQ(md.firstMesh, 1);
    EXPECT_EQ(md.animation, 1);
    EXPECT_EQ(l.items[0].modelIndex, model + 1);  // the id compares on 16 bits
    ASSERT_EQ(l.meshTree.size(), md.meshTree + 4);
    EXPECT_EQ(l.meshTree[md.meshTree + 2], -100);

    const Animation& a = l.animations[1];
    const Animation& w = l.animations[2];
    EXPECT_EQ(a.firstFrame, 0);
    EXPECT_EQ(a.lastFrame, 4);
    // Frames number on from idle, which ends at (3 - 1) * 2 = 4, so walk's two keys take 5 and 6.
    EXPECT_EQ(w.firstFrame, 5);
    EXPECT_EQ(w.lastFrame, 6);
    EXPECT_EQ(w.nextAnimation, 1);
    EXPECT_EQ(w.nextFrame, 3);             // frame 3 of the idle animation
    EXPECT_EQ(w.speed, 12 << 16 | 32768);  // 12 + 32768 / 65535
    ASSERT_EQ(a.stateChangeCount, 1);
    const StateChange& sc = l.stateChanges[a.firstStateChange];
    EXPECT_EQ(sc.state, 3);
    const AnimRange& r = l.animRanges[sc.firstRange];
    EXPECT_EQ(r.low, 2);
    EXPECT_EQ(r.high, 4);
    EXPECT_EQ(r.nextAnimation, 2);
    EXPECT_EQ(r.nextFrame, 6);
    EXPECT_EQ(l.animCommands[a.firstCommand + 2], 173);

    // Key frames: box, offset, one unread word, then two words per mesh.
    size_t f = a.frameOffset / 2 + (10 + 2 * 2);  // the second key frame
    // Six box words come first, so the offset is words 6 to 8 and its y is word 7.
    EXPECT_EQ(static_cast<int16_t>(l.frameData[f + 7]), -10);
    // Two words hold three 10-bit angles, low word first: x from bit 20, y from bit 10, z from bit
    // 0.
    uint32_t mesh1 = l.frameData[f + 12] | static_cast<uint32_t>(l.frameData[f + 13]) << 16;
    EXPECT_EQ(mesh1 >> 20 & 0x3FF, 1023u);
    EXPECT_EQ(mesh1 & 0x3FF, 5u);
    uint32_t mesh0 = l.frameData[f + 10] | static_cast<uint32_t>(l.frameData[f + 11]) << 16;
    EXPECT_EQ(mesh0 >> 10 & 0x3FF, 256u);
}

}  // namespace
