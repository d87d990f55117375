// The playable character built from code: a person of box-shaped meshes
// joined by a mesh tree, and the full animation set the player actor plays
// (its animation numbers and state ids), with key frames made from poses,
// speeds, the state-change graph and the animation commands.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "level/ids.h"
#include "level/level_data.h"

constexpr uint16_t CharacterModelId = TypePlayer;
constexpr int32_t CharacterMeshCount = 15;
constexpr int32_t CharacterAnimationCount = 148;  // numbers 0..147

// The character's own animation numbers; those the player code names are
// PlayerAnim's (level/ids.h).
// The codes in rows, as the table they are.
// clang-format off
enum CharacterAnim : int32_t {
    AnimStart = 0, AnimRun = 1, AnimWalk = 2, AnimStandToRun = 3, AnimRunStop = 4,
    AnimWalkStop = 5, AnimTurnRight = 6, AnimTurnLeft = 7, AnimFastTurn = 8, AnimHopBack = 9,
    AnimWalkBack = 10, AnimStepRight = 12, AnimStepLeft = 13, AnimJumpPrep = 14, AnimRunJump = 15,
    AnimJumpFlight = 16, AnimStandJump = 17, AnimBackTakeoff = 18, AnimBackFlight = 19,
    AnimRightTakeoff = 20, AnimRightFlight = 21, AnimLeftTakeoff = 22, AnimLeftFlight = 23,
    AnimUpTakeoff = 24, AnimLand = 25, AnimReach = 27, AnimDiveJump = 29, AnimShimmyLeft = 31,
    AnimShimmyRight = 33, AnimClimbUp = 35, AnimClimbUpWalk = 36, AnimPickUp = 37,
    AnimSwitchDown = 38, AnimSwitchUp = 39, AnimUseKey = 40, AnimDeath = 41, AnimTread = 43,
    AnimSwim = 44, AnimGlide = 45, AnimWaterPickUp = 46, AnimSurfaceTread = 47,
    AnimSurfaceSwim = 48, AnimSurfaceBack = 49, AnimSurfaceLeft = 51, AnimSurfaceRight = 52,
    AnimClimbOut = 63, AnimWaterDeath = 64, AnimWaterSwitch = 65, AnimWaterKey = 66,
};
// clang-format on

// States only the character's own animations have.
enum CharacterState : int32_t {
    StateClimbLow = 56,
    StateClimbHigh = 57,
};

// Mesh order of the character's model (the mesh tree follows it).
enum CharacterPart : int32_t {
    PartHips,
    PartThighL,
    PartShinL,
    PartFootL,
    PartThighR,
    PartShinR,
    PartFootR,
    PartTorso,
    PartUpperArmR,
    PartForearmR,
    PartHandR,
    PartUpperArmL,
    PartForearmL,
    PartHandL,
    PartHead
};

struct CharacterOptions {
    // Texture tile for every face; -1 paints the faces with palette colours.
    int32_t tile = -1;
    // Palette entries used for skin, shirt, trousers, boots and hair; their
    // colours are written into the palette unless setPaletteColours is false.
    uint8_t skin = 240, shirt = 241, trousers = 242, boots = 243, hair = 244;
    bool setPaletteColours = true;
    // Sound id of a footstep (animation command 5); the level's sound map
    // decides whether it exists.
    int16_t footstepSound = 0;
};

// Adds model 0 with its meshes, mesh tree, key frames and animations
// 0..147. The character's animations go to the front of the animation list
// (the player code names them by absolute number); animations already in the
// level move behind them and every reference to them is shifted. Returns
// false, leaving the level unchanged, when the level already has a model 0
// or the shifted indices would not fit their 16-bit fields.
bool addCharacter(LevelData& level, const CharacterOptions& options = {});

// One row of the animation table, for documentation and tests.
struct CharacterAnimationRow {
    int32_t number;
    int32_t state;
    std::string label;
    int32_t frames;     // 30-Hz frames
    int32_t frameRate;  // frames per stored key frame
    float speed;        // world units per frame at the first frame
    float acceleration;
    int32_t nextAnimation;
    int32_t nextFrame;                  // relative to the next animation's first frame
    std::vector<int32_t> wantedStates;  // states it can change into
};

std::vector<CharacterAnimationRow> characterAnimationRows();

// The table above as Markdown.
std::string characterAnimationTable();
