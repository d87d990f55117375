// The character's records as the engine reads them back from a level file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/math.h"
#include "entity/keyframe.h"
#include "level/fixed_point.h"
#include "level/loader.h"
#include "tests/character/character_level.h"
#include "tools/levelkit/character.h"
#include "tools/levelkit/writer.h"

namespace {

bool loadBack(const LevelData& built, LevelData& loaded, LevelError& error) {
    std::vector<uint8_t> bytes = writeLevel(built);
    Reader r = memoryReader(bytes.data(), static_cast<int32_t>(bytes.size()));
    return loadLevel(loaded, r, error);
}

const Model* characterModel(const LevelData& l) {
    for (const Model& m : l.models)
        if ((m.id & 0xFFFF) == 0) return &m;
    return nullptr;
}

TEST(CharacterData, LoadsBackThroughTheLevelFile) {
    LevelData built = characterLevel();
    LevelData loaded;
    LevelError error;
    ASSERT_TRUE(loadBack(built, loaded, error)) << error.block << ": " << error.detail;
    const Model* m = characterModel(loaded);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->meshCount, CharacterMeshCount);
    EXPECT_EQ(m->animation, 0);
    EXPECT_GT(loaded.items[0].modelIndex, 0);
    ASSERT_GE(loaded.animations.size(), 148u);
    EXPECT_EQ(loaded.animations.size(), built.animations.size());
    EXPECT_EQ(loaded.stateChanges.size(), built.stateChanges.size());
    EXPECT_EQ(loaded.animRanges.size(), built.animRanges.size());
    EXPECT_EQ(loaded.frameData, built.frameData);
    EXPECT_EQ(loaded.meshTree, built.meshTree);
    // Every stored key frame lies inside FrameData.
    for (size_t a = 0; a < loaded.animations.size(); ++a) {
        int32_t keys = keyFrameCount(loaded.animations[a]);
        EXPECT_NE(characterKeyFrame(loaded, static_cast<int32_t>(a), keys - 1), nullptr) << a;
    }
}

// A level that already has an animated model keeps it working: its
// animations move behind the character's and every link follows them.
TEST(CharacterData, ExistingAnimationsMoveBehindTheCharacter) {
    LevelData l = characterLevel();
    LevelData base;
    base.tileCount = 0;
    base.rooms = l.rooms;
    base.floorData = {0};
    base.soundMap.fill(-1);
    base.frameData.assign(10, 0);
    Animation a0, a1;
    a0.state = 4;
    a0.lastFrame = 9;
    a0.nextAnimation = 1;
    a0.nextFrame = 10;
    a0.stateChangeCount = 1;
    a0.commandCount = 1;
    a1.state = 5;
    a1.firstFrame = 10;
    a1.lastFrame = 10;
    base.animations = {a0, a1};
    base.stateChanges = {{5, 1, 0}};
    base.animRanges = {{0, 9, 1, 10}};
    base.animCommands = {5, 3, 99};
    base.models = {{35, 0, 0, 0, 0, 1}};
    ASSERT_TRUE(addCharacter(base));

    const uint16_t n = CharacterAnimationCount;
    ASSERT_EQ(base.animations.size(), n + 2u);
    const Model& door = base.models[0];
    EXPECT_EQ(door.animation, n + 1);
    const Animation& moved = base.animations[n];
    EXPECT_EQ(moved.state, 4);
    EXPECT_EQ(moved.nextAnimation, n + 1);
    const StateChange& sc = base.stateChanges[moved.firstStateChange];
    EXPECT_EQ(sc.state, 5);
    EXPECT_EQ(base.animRanges[sc.firstRange].nextAnimation, n + 1);
    EXPECT_EQ(base.animCommands[moved.firstCommand], 5);
    EXPECT_EQ(base.animCommands[moved.firstCommand + 2], 99);
    EXPECT_EQ(moved.frameOffset, 0u);  // key frames already there stay put

    LevelData loaded;
    LevelError error;
    EXPECT_TRUE(loadBack(base, loaded, error)) << error.block << ": " << error.detail;

    // A second character has no place: the level stays as it was.
    std::vector<uint8_t> before = writeLevel(base);
    EXPECT_FALSE(addCharacter(base));
    EXPECT_EQ(writeLevel(base), before);
}

// The animation numbers the player code starts directly, with the state each
// must carry for the handlers to do what they want with it.
TEST(CharacterData, NamedAnimationsCarryTheStatesThePlayerExpects) {
    LevelData l = characterLevel();
    struct Case {
        int32_t anim, state;
        const char* why;
    } cases[] = {
        {AnimBlocked, StateStand, "blocked on the ground: stand"},
        {AnimStand, StateStand, "stand; a climb starts from this stand or the blocked one"},
        {AnimJumpToLedge, StateJumpUp, "jump to a high ledge: a jump up, so the air handler grabs"},
        {AnimLetGo, StateJumpUp, "let go: falls with the arms up and can grab again"},
        {AnimBounce, StateFall, "bounce off a wall: an air state the air handler keeps"},
        {AnimFall, StateFall, "fall"},
        {AnimClimbLow, StateClimbLow, "climb 512: its own state, out of reach of the turn-around"},
        {AnimClimbHigh, StateClimbHigh, "climb 768: likewise"},
        {AnimRunIntoWallFirstHalf, StateStand, "run into a wall, first half"},
        {AnimRunIntoWallSecondHalf, StateStand, "run into a wall, second half"},
        {AnimRunStepUpFirstHalf, StateRun, "run step up"},
        {AnimRunStepUpSecondHalf, StateRun, "run step up"},
        {AnimWalkStepUpFirstHalf, StateWalk, "walk step up"},
        {AnimWalkStepUpSecondHalf, StateWalk, "walk step up"},
        {AnimWalkStepDownSecondHalf, StateWalk, "walk step down"},
        {AnimWalkStepDownFirstHalf, StateWalk, "walk step down"},
        {AnimBackStepDownFirstHalf, StateWalkBack, "walk back step down"},
        {AnimBackStepDownSecondHalf, StateWalkBack, "walk back step down"},
        {AnimSlide, StateSlide, "slide forward"},
        {AnimSlideBack, StateSlideBack, "slide backward"},
        {AnimHang, StateHang, "hang"},
        {AnimEnterWater, StateGlide, "water entry: an underwater state, not an air state"},
        {AnimReachSurface, StateSurfaceTread, "reach the surface: a surface state"},
        {AnimSurfaceDive, StateDive, "dive from the surface: leaves the surface footing"},
        {AnimTurnAround, StateTurnAround, "turn-around: blocked without changing animation"},
        {AnimTurnAroundEnd, StateTurnAround, "turn-around, second half"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(l.animations[c.anim].state, c.state) << "animation " << c.anim << ": " << c.why;
}

// Every range of the character leads to an animation of the wanted state, so
// a granted change shows up as that state in the same update. Two changes
// lead elsewhere on purpose: climbing out of the water (asked for as the
// stand, it plays its own state) and finding water under the feet (asked for
// as the tread, it plays the water entry).
TEST(CharacterData, EveryRangeLeadsToTheWantedState) {
    LevelData l = characterLevel();
    for (int32_t a = 0; a < CharacterAnimationCount; ++a) {
        const Animation& anim = l.animations[a];
        for (int32_t i = 0; i < anim.stateChangeCount; ++i) {
            const StateChange& sc = l.stateChanges[anim.firstStateChange + i];
            for (int32_t k = 0; k < sc.rangeCount; ++k) {
                const AnimRange& r = l.animRanges[sc.firstRange + k];
                int32_t got = l.animations[r.nextAnimation].state;
                bool climbOut = sc.state == StateStand && got == StateClimbOutOfWater;
                bool intoWater = sc.state == StateTreadWater && r.nextAnimation == AnimEnterWater;
                EXPECT_TRUE(got == sc.state || climbOut || intoWater)
                    << "animation " << a << " wants " << sc.state << " gets " << got;
                EXPECT_LE(r.low, r.high);
                EXPECT_GE(r.low, anim.firstFrame);
                EXPECT_LE(r.high, anim.lastFrame);
            }
        }
    }
}

// Joint positions from the stored mesh tree and packed angles, the way the
// renderer walks them, must lie inside the key frame's box.
TEST(CharacterData, KeyFrameBoxesHoldTheJoints) {
    LevelData l = characterLevel();
    const Model* m = characterModel(l);
    ASSERT_NE(m, nullptr);
    for (int32_t a = 0; a < CharacterAnimationCount; ++a)
        for (int32_t k = 0; k < keyFrameCount(l.animations[a]); ++k) {
            const uint16_t* f = characterKeyFrame(l, a, k);
            ASSERT_NE(f, nullptr);
            BoundingBox box = keyFrameBox(f);
            mat4 mtx = identity();
            mtx.translate(keyFrameOffset(f));
            std::vector<mat4> stack;
            for (int32_t i = 0; i < m->meshCount; ++i) {
                if (i > 0) {
                    const int32_t* j = &l.meshTree[m->meshTree + 4 * (i - 1)];
                    if (j[0] & 1) {
                        ASSERT_FALSE(stack.empty());
                        mtx = stack.back();
                        stack.pop_back();
                    }
                    if (j[0] & 2) stack.push_back(mtx);
                    mtx.translate(
                        {static_cast<float>(j[1]), static_cast<float>(j[2]), static_cast<float>(j[3])});
                }
                vec3 angles = keyFrameAngles(f, i);
                mtx.rotateY(angles.y);
                mtx.rotateX(angles.x);
                mtx.rotateZ(angles.z);
                vec3 p = transformPoint(mtx, {0, 0, 0});
                const float slack = 2.0f;
                EXPECT_TRUE(p.x >= box.min.x - slack && p.x <= box.max.x + slack &&
                            p.y >= box.min.y - slack && p.y <= box.max.y + slack &&
                            p.z >= box.min.z - slack && p.z <= box.max.z + slack)
                    << "animation " << a << " key " << k << " joint " << i << " at (" << p.x << ", " << p.y
                    << ", " << p.z << ")";
            }
        }
}

// Standing: feet at 0 and the head about 768 up. In the air the box's bottom
// stays at the feet, which the collision in the air relies on.
TEST(CharacterData, BoxesArePersonSized) {
    LevelData l = characterLevel();
    const uint16_t* stand = characterKeyFrame(l, 103, 0);
    EXPECT_EQ(static_cast<int16_t>(stand[3]), 0);
    EXPECT_NEAR(static_cast<int16_t>(stand[2]), -768, 16);
    for (int32_t a : {16, 19, 21, 23, 27, 28, 34}) {
        const uint16_t* f = characterKeyFrame(l, a, 0);
        EXPECT_NEAR(static_cast<int16_t>(f[3]), 0, 64) << a;
        EXPECT_LT(static_cast<int16_t>(f[2]), -600) << a;
    }
}

TEST(CharacterData, SpeedsMakeABelievableGait) {
    LevelData l = characterLevel();
    struct Case {
        int32_t anim;
        float low, high;
    } cases[] = {
        {2, 10, 14},   // walk
        {1, 30, 40},   // run
        {10, 4, 12},   // walk back
        {9, 10, 24},   // hop back
        {12, 5, 12},   // step right
        {13, 5, 12},   // step left
        {31, 4, 12},   // shimmy
        {48, 10, 20},  // swim at the surface
        {70, 20, 45},  // slide
        {103, 0, 0},   // stand
        {96, 0, 0},    // hang
    };
    for (const Case& c : cases) {
        float v = fixedToFloat(l.animations[c.anim].speed);
        EXPECT_GE(v, c.low) << c.anim;
        EXPECT_LE(v, c.high) << c.anim;
    }
    // Starting to run accelerates to the running speed by the end.
    const Animation& start = l.animations[3];
    float frames = static_cast<float>(start.lastFrame - start.firstFrame + 1);
    float end = fixedToFloat(start.speed) + frames * fixedToFloat(start.acceleration);
    EXPECT_NEAR(end, fixedToFloat(l.animations[1].speed), 0.5f);
}

// Each mesh is a closed box: 24 corners with outward normals, and six sides
// whose corners run clockwise seen from outside (the side the renderer
// draws), painted with palette colours that are not black.
TEST(CharacterData, MeshesAreBoxesFacingOutward) {
    LevelData l = characterLevel();
    const Model* m = characterModel(l);
    ASSERT_NE(m, nullptr);
    for (int32_t i = 0; i < m->meshCount; ++i) {
        const uint16_t* w = &l.meshData[l.meshOffsets[m->firstMesh + i] / 2];
        auto s = [&](size_t k) { return static_cast<float>(static_cast<int16_t>(w[k])); };
        ASSERT_EQ(w[5], 24);
        const size_t verts = 6, normals = verts + 72 + 1;
        ASSERT_EQ(w[verts + 72], 24);
        size_t q = normals + 72;
        EXPECT_EQ(w[q], 0);      // no textured quads
        EXPECT_EQ(w[q + 1], 0);  // no textured triangles
        ASSERT_EQ(w[q + 2], 6);
        vec3 centre{s(0), s(1), s(2)};
        for (int f = 0; f < 6; ++f) {
            const uint16_t* quad = &w[q + 3 + 5 * f];
            vec3 c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = {s(verts + 3 * quad[k]), s(verts + 3 * quad[k] + 1), s(verts + 3 * quad[k] + 2)};
            vec3 n{s(normals + 3 * quad[0]), s(normals + 3 * quad[0] + 1), s(normals + 3 * quad[0] + 2)};
            vec3 mid = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
            EXPECT_GT(dot(n, mid - centre), 0) << "mesh " << i << " side " << f;
            EXPECT_LT(dot(cross(c[1] - c[0], c[2] - c[0]), n), 0) << "mesh " << i << " side " << f;
            const PaletteEntry& p = l.palette[quad[4] & 0xFF];
            EXPECT_GT(p.red + p.green + p.blue, 0);
        }
        EXPECT_EQ(w[q + 3 + 30], 0);  // no coloured triangles
    }
}

TEST(CharacterData, TextureTilePaintsEveryFace) {
    LevelData l = characterLevel();
    LevelData t;
    t.rooms = l.rooms;
    t.tileCount = 1;
    t.tiles.assign(TileSize, 7);
    t.soundMap.fill(-1);
    CharacterOptions o;
    o.tile = 0;
    ASSERT_TRUE(addCharacter(t, o));
    ASSERT_EQ(t.objectTextures.size(), 1u);
    const Model* m = characterModel(t);
    for (int32_t i = 0; i < m->meshCount; ++i) {
        const uint16_t* w = &t.meshData[t.meshOffsets[m->firstMesh + i] / 2];
        size_t q = 6 + 72 + 1 + 72;
        EXPECT_EQ(w[q], 6);
        for (int f = 0; f < 6; ++f) EXPECT_EQ(w[q + 1 + 5 * f + 4], 0);
        EXPECT_EQ(w[q + 31], 0);
        EXPECT_EQ(w[q + 32], 0);
    }
    LevelData loaded;
    LevelError error;
    EXPECT_TRUE(loadBack(t, loaded, error)) << error.block << ": " << error.detail;
}

}  // namespace
